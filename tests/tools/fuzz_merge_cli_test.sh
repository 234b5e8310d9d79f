#!/bin/bash
# `fuzz-long.sh merge` keeps committed corpora small: new inputs go in smallest first while
# the target's folder stays within FUZZ_MERGE_MAX_FILES files and FUZZ_MERGE_MAX_BYTES
# bytes, and the script says when it left inputs out. A stand-in fuzz program plays
# libFuzzer's merge (every input of the grown corpus counts as new coverage).
# Usage: fuzz_merge_cli_test.sh BUILD_DIR (unused)
set -u

SCRIPT="$(cd "$(dirname "$0")/../../fuzz" && pwd)/fuzz-long.sh"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
# shellcheck source=cli_lib.sh
source "$(dirname "$0")/cli_lib.sh"

# The stand-in: -merge=1 OUT IN... copies every file of IN into OUT under the name of its
# content's hash, as libFuzzer does.
make_build() {
    local build=$1
    mkdir -p "$build/fuzz" "$build/corpus/demo"
    cat >"$build/fuzz/fuzz_demo" <<'SH'
#!/bin/bash
dirs=()
for a in "$@"; do [[ $a == -* ]] || dirs+=("$a"); done
out=${dirs[0]}
for d in "${dirs[@]:1}"; do
    for f in "$d"/*; do
        [[ -f $f ]] || continue
        cp "$f" "$out/$(sha1sum "$f" | cut -c1-40)"
    done
done
SH
    chmod +x "$build/fuzz/fuzz_demo"
    # Grown inputs of 10, 20, ... 80 bytes.
    for i in 1 2 3 4 5 6 7 8; do
        head -c $((i * 10)) /dev/zero | tr '\0' "$i" >"$build/corpus/demo/grown$i"
    done
}

bytes_of() { find "$1" -type f -printf '%s\n' | awk '{ s += $1 } END { print s + 0 }'; }

# name | max files | max bytes | files committed before | files after | bytes after | capped?
cases=(
    "no cap reached|64|262144|1|9|365|no"
    "file cap|4|262144|1|4|65|yes"
    "byte cap|64|100|1|4|65|yes"
    "byte cap between sizes|64|120|1|5|105|yes"
    "already full|1|262144|1|1|5|yes"
    "both caps, files first|3|1000|1|3|35|yes"
)
n=0
for line in "${cases[@]}"; do
    IFS='|' read -r what max_files max_bytes _ want_files want_bytes want_capped <<<"$line"
    n=$((n + 1))
    build=$WORK/build$n
    corpora=$WORK/corpora$n
    make_build "$build"
    mkdir -p "$corpora/demo"
    printf 'seed!' >"$corpora/demo/seed.bin"  # 5 bytes, committed before
    FUZZ_CORPUS_DIR=$corpora FUZZ_MERGE_MAX_FILES=$max_files FUZZ_MERGE_MAX_BYTES=$max_bytes \
        bash "$SCRIPT" merge "$build" >"$WORK/out$n.txt" 2>&1
    status=$?
    [ "$status" -eq 0 ] || fail "$what: merge exited $status: $(cat "$WORK/out$n.txt")"
    files=$(find "$corpora/demo" -type f | wc -l)
    bytes=$(bytes_of "$corpora/demo")
    [ "$files" -eq "$want_files" ] || fail "$what: $files files, expected $want_files"
    [ "$bytes" -eq "$want_bytes" ] || fail "$what: $bytes bytes, expected $want_bytes"
    [ -f "$corpora/demo/seed.bin" ] || fail "$what: the committed input was lost"
    if [ "$want_capped" = yes ]; then
        grep -q "demo: capped: .* left out" "$WORK/out$n.txt" ||
            fail "$what: no cap message: $(cat "$WORK/out$n.txt")"
    else
        ! grep -q capped "$WORK/out$n.txt" || fail "$what: cap message without a cap"
    fi
    grep -q "demo: 1 -> $want_files inputs ($want_bytes bytes)" "$WORK/out$n.txt" ||
        fail "$what: summary line: $(cat "$WORK/out$n.txt")"
done

# The smallest new inputs are the ones kept.
build=$WORK/smallest
corpora=$WORK/smallest_corpora
make_build "$build"
mkdir -p "$corpora/demo"
FUZZ_CORPUS_DIR=$corpora FUZZ_MERGE_MAX_FILES=2 bash "$SCRIPT" merge "$build" >/dev/null 2>&1
sizes=$(find "$corpora/demo" -type f -printf '%s\n' | sort -n | tr '\n' ' ')
[ "$sizes" = "10 20 " ] || fail "kept sizes '$sizes', expected the two smallest (10 20)"

[ "$FAILS" -eq 0 ] && echo "fuzz merge: all cases passed"
exit "$FAILS"

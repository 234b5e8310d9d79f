#!/bin/bash
# yoxatlas from the outside: packing a folder of pictures (plain, turned, best), listing
# and splitting the result back into the same pictures, and the exit codes of failures.
# Usage: yoxatlas_cli_test.sh BUILD_DIR
set -u

HERE=$(cd "$(dirname "$0")" && pwd)
YOXATLAS="${YOXATLAS:-$1/tools/yoxatlas/yoxatlas}"
if [ ! -x "$YOXATLAS" ]; then
    echo "FAIL: no yoxatlas at $YOXATLAS"
    exit 1
fi
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
PNG="python3 $HERE/pngcheck.py"
ONE_LINE_ERRORS="1"
source "$HERE/cli_lib.sh"

# check_atlas ATLAS ORIGINALS_DIR: every image of the listed set is its original picture
# (turned when its size is the original's turned), inside the atlas, and no two images
# touch (one free pixel around each).
check_atlas() {
    local atlas=$1 src=$2
    "$YOXATLAS" list "$atlas.set" >"$WORK/list.txt" || { fail "list $atlas.set"; return; }
    $PNG atlas "$atlas" "$WORK/list.txt" "$src" 36 || fail "images of $atlas"
}

SRC="$WORK/src"
python3 "$HERE/make_pngs.py" "$SRC" 36

# Plain packing into 512 x 512 with the default rule.
cp -r "$SRC" "$WORK/mixed" && printf 'not a picture' >"$WORK/mixed/readme.txt"
expect_status 0 "$YOXATLAS" pack "$WORK/a.png" "$WORK/mixed" --size 512
grep -q "36 pictures in 512 x 512" "$WORK/out.txt" || fail "pack summary: $(cat "$WORK/out.txt")"
grep -q "readme.txt" "$WORK/err.txt" || fail "the skipped file is not named"
[ "$($PNG size "$WORK/a.png")" = "512 512" ] || fail "atlas size"
check_atlas "$WORK/a.png" "$SRC"
grep -q "^picture a.png$" "$WORK/list.txt" || fail "picture name in the set"
grep -q "^img_03 " "$WORK/list.txt" || fail "a picture in a sub-folder keeps its file name"

# Every rule by name, with turning allowed; and the best square.
for rule in short-side long-side area bottom-left contact 3; do
    expect_status 0 "$YOXATLAS" pack "$WORK/r.png" "$SRC" --size 400 --heuristic "$rule" --rotate
    check_atlas "$WORK/r.png" "$SRC"
done
expect_status 0 "$YOXATLAS" pack "$WORK/best.png" "$SRC" --best --size 512
check_atlas "$WORK/best.png" "$SRC"
read -r bw _ < <($PNG size "$WORK/best.png")
[ "$bw" -lt 512 ] || fail "--best kept the largest square ($bw)"
# Its square is the smallest that any rule holds: one pixel less fails with every rule.
for rule in 0 1 2 3 4; do
    expect_status 1 "$YOXATLAS" pack "$WORK/x.png" "$SRC" --size $((bw - 1)) --heuristic $rule
done

# Split gives back the original pictures.
expect_status 0 "$YOXATLAS" split "$WORK/a.png" "$WORK/split"
[ "$(ls "$WORK/split" | wc -l)" -eq 36 ] || fail "split wrote $(ls "$WORK/split" | wc -l) files"
$PNG samedir "$SRC" "$WORK/split" || fail "split gives other pictures"

# Help on standard output, exit 0.
for flag in --help -h; do
    expect_status 0 "$YOXATLAS" $flag
    grep -q '^usage: yoxatlas pack' "$WORK/out.txt" || fail "$flag shows no usage"
done

# Failures.
expect_status 2 "$YOXATLAS"
expect_status 2 "$YOXATLAS" frobnicate
expect_status 2 "$YOXATLAS" pack "$WORK/b.png"
expect_status 2 "$YOXATLAS" pack "$WORK/b.png" "$SRC" --size 0
expect_status 2 "$YOXATLAS" pack "$WORK/b.png" "$SRC" --size lots
expect_status 2 "$YOXATLAS" pack "$WORK/b.png" "$SRC" --heuristic nearest
expect_status 2 "$YOXATLAS" pack "$WORK/b.png" "$SRC" --wide
expect_status 2 "$YOXATLAS" list
expect_status 1 "$YOXATLAS" pack "$WORK/b.png" "$SRC" --size 32
[ -e "$WORK/b.png" ] && fail "a failed pack wrote its picture"
expect_status 1 "$YOXATLAS" pack "$WORK/b.png" "$WORK/nothere"
mkdir -p "$WORK/dup/x" && cp "$SRC/img_00.png" "$WORK/dup/" && cp "$SRC/img_01.png" "$WORK/dup/x/img_00.png"
expect_status 1 "$YOXATLAS" pack "$WORK/b.png" "$WORK/dup"
expect_status 1 "$YOXATLAS" list "$WORK/none.set"
printf '\x05\x00\x00\x00\x05\x00' >"$WORK/bad.set"
expect_status 1 "$YOXATLAS" list "$WORK/bad.set"
expect_status 1 "$YOXATLAS" split "$WORK/none.png" "$WORK/s2"
# A set whose image names would leave the output folder writes nothing outside it.
cp "$WORK/a.png" "$WORK/evil.png"
python3 - "$WORK/evil.png.set" <<'PY'
import struct, sys
def s(t):
    b = t.encode() + b"\0"
    return struct.pack("<ii", len(b), len(b)) + b
data = s("evil.png") + s("|") + struct.pack("<i", 2)
data += s("../escaped") + struct.pack("<iiii", 0, 4, 0, 4)
data += s("fine") + struct.pack("<iiii", 0, 4, 0, 4)
open(sys.argv[1], "wb").write(data)
PY
expect_status 1 "$YOXATLAS" split "$WORK/evil.png" "$WORK/s3"
[ -e "$WORK/escaped.png" ] && fail "split wrote outside its folder"
[ -e "$WORK/s3/fine.png" ] || fail "split skipped a good image"

if [ "$FAILS" -ne 0 ]; then
    echo "$FAILS failures"
    exit 1
fi
echo "yoxatlas: all checks passed"

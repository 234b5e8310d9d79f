#!/bin/bash
# yoxpack from the outside: build, list, cat and extract round trips on real files,
# and the exit codes of failures. Usage: yoxpack_cli_test.sh BUILD_DIR
set -u

HERE=$(cd "$(dirname "$0")" && pwd)
YOXPACK="${YOXPACK:-$1/tools/yoxpack/yoxpack}"
if [ ! -x "$YOXPACK" ]; then
    echo "FAIL: no yoxpack at $YOXPACK"
    exit 1
fi
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
source "$HERE/cli_lib.sh"

# Source tree: text, binary, empty, nested and a name with a space.
SRC="$WORK/src"
mkdir -p "$SRC/ui" "$SRC/lua" "$SRC/png" "$SRC/deep/er"
printf 'main window' >"$SRC/ui/main.ui"
printf 'print("hi")\n' >"$SRC/lua/a.lua"
head -c 70000 /dev/urandom >"$SRC/png/x.png"
: >"$SRC/empty.txt"
printf 'nested' >"$SRC/deep/er/n.txt"
printf 'spaced' >"$SRC/with space.txt"

# build and list
expect_status 0 "$YOXPACK" build "$WORK/p.YOX" "$SRC"
[ "$(head -c 4 "$WORK/p.YOX")" = ".map" ] || fail "package does not start with .map"
[ "$(od -An -tu2 -j4 -N2 "$WORK/p.YOX" | tr -d ' ')" = "1" ] || fail "first build counter is not 1"
expect_status 0 "$YOXPACK" list "$WORK/p.YOX"
EXPECTED_LIST=$(printf '6\tdeep/er/n.txt\n0\tempty.txt\n12\tlua/a.lua\n70000\tpng/x.png\n11\tui/main.ui\n6\twith space.txt')
[ "$(cat "$WORK/out.txt")" = "$EXPECTED_LIST" ] || fail "list gave: $(cat "$WORK/out.txt")"

# Rebuilding over the package continues its counter.
expect_status 0 "$YOXPACK" build "$WORK/p.YOX" "$SRC"
[ "$(od -An -tu2 -j4 -N2 "$WORK/p.YOX" | tr -d ' ')" = "2" ] || fail "rebuild counter is not 2"

# --compile-lua: ".lua" files stored as bytecode, every other file and the sources as
# they were; a script that does not compile is stored as source with a warning.
cp -r "$SRC" "$WORK/src_before"
expect_status 0 "$YOXPACK" build --compile-lua "$WORK/c.YOX" "$SRC"
diff -r "$SRC" "$WORK/src_before" >/dev/null || fail "--compile-lua changed the sources"
expect_status 0 "$YOXPACK" cat "$WORK/c.YOX" a.lua
[ "$(head -c 4 "$WORK/out.txt" | od -An -tx1 | tr -d ' ')" = "1b4c7561" ] ||
    fail "a.lua is not stored as bytecode"
expect_status 0 "$YOXPACK" cat "$WORK/c.YOX" main.ui
[ "$(cat "$WORK/out.txt")" = "main window" ] || fail "--compile-lua changed main.ui"
BROKEN="$WORK/broken"
mkdir -p "$BROKEN"
printf 'function (' >"$BROKEN/bad.lua"
expect_status 0 "$YOXPACK" build --compile-lua "$WORK/b.YOX" "$BROKEN"
grep -q "bad.lua" "$WORK/err.txt" || fail "no warning for a script that does not compile"
expect_status 0 "$YOXPACK" cat "$WORK/b.YOX" bad.lua
[ "$(cat "$WORK/out.txt")" = "function (" ] || fail "bad.lua not stored as source"
expect_status 2 "$YOXPACK" build --compile-lua "$WORK/c.YOX"

# cat: by file name, by trailing path, binary content intact
expect_status 0 "$YOXPACK" cat "$WORK/p.YOX" main.ui
[ "$(cat "$WORK/out.txt")" = "main window" ] || fail "cat main.ui"
expect_status 0 "$YOXPACK" cat "$WORK/p.YOX" er/n.txt
[ "$(cat "$WORK/out.txt")" = "nested" ] || fail "cat er/n.txt"
"$YOXPACK" cat "$WORK/p.YOX" png/x.png | cmp -s - "$SRC/png/x.png" || fail "cat of a binary entry"
expect_status 0 "$YOXPACK" cat "$WORK/p.YOX" empty.txt
[ -s "$WORK/out.txt" ] && fail "cat of an empty entry wrote bytes"

# extract round trip
expect_status 0 "$YOXPACK" extract "$WORK/p.YOX" "$WORK/out"
diff -r "$SRC" "$WORK/out" >/dev/null || fail "extracted tree differs from the source"

# A package inside its own source folder is not packed into itself.
cp -r "$SRC" "$WORK/self"
expect_status 0 "$YOXPACK" build "$WORK/self/self.YOX" "$WORK/self"
expect_status 0 "$YOXPACK" build "$WORK/self/self.YOX" "$WORK/self"
"$YOXPACK" list "$WORK/self/self.YOX" | grep -q 'self.YOX' && fail "package contains itself"

# An entry named "../evil.txt" (built byte by byte) stays inside the target folder.
{
    printf '.map\001\000\024\000\000\000\001\000\000\000\000\000'  # counter 1, dir 20, 1 entry
    printf '\165\146\171\174'                                     # "evil" ^ 0x10
    printf '\014\000\000\000\014\000\000\000../evil.txt\000'      # n = 12 twice, name
    printf '\020\000\000\000\004\000\000\000'                     # offset 16, size 4
} >"$WORK/evil.YOX"
mkdir -p "$WORK/x/inside"
expect_status 0 "$YOXPACK" extract "$WORK/evil.YOX" "$WORK/x/inside"
[ "$(cat "$WORK/x/inside/evil.txt" 2>/dev/null)" = "evil" ] || fail "evil entry not written inside"
[ -e "$WORK/x/evil.txt" ] && fail "an entry escaped the extraction folder"

# Failures: exit 1 with one line on standard error.
expect_status 1 "$YOXPACK" list "$WORK/missing.YOX"
expect_status 1 "$YOXPACK" cat "$WORK/p.YOX" nothing.txt
expect_status 1 "$YOXPACK" cat "$WORK/p.YOX" N.TXT
expect_status 1 "$YOXPACK" build "$WORK/q.YOX" "$WORK/no-such-dir"
expect_status 1 "$YOXPACK" build "$WORK/no/such/dir/q.YOX" "$SRC"
head -c 10 "$WORK/p.YOX" >"$WORK/short.YOX"
expect_status 1 "$YOXPACK" list "$WORK/short.YOX"
grep -q "header" "$WORK/err.txt" || fail "short package error does not name the header"
cp "$WORK/p.YOX" "$WORK/broken.YOX"
printf '\377\377\377\177' | dd of="$WORK/broken.YOX" bs=1 seek=10 conv=notrunc status=none
expect_status 1 "$YOXPACK" extract "$WORK/broken.YOX" "$WORK/never"
[ -e "$WORK/never" ] && fail "a broken package created the extraction folder"

# A failed build keeps the previous package.
cp "$WORK/p.YOX" "$WORK/keep.YOX"
mkdir -p "$WORK/unreadable"
printf 'x' >"$WORK/unreadable/f.txt"
chmod 000 "$WORK/unreadable/f.txt"
if ! cat "$WORK/unreadable/f.txt" >/dev/null 2>&1; then  # root reads anything
    expect_status 1 "$YOXPACK" build "$WORK/keep.YOX" "$WORK/unreadable"
    cmp -s "$WORK/keep.YOX" "$WORK/p.YOX" || fail "failed build changed the package"
fi

# Arguments: exit 2.
expect_status 2 "$YOXPACK"
expect_status 2 "$YOXPACK" frobnicate
expect_status 2 "$YOXPACK" list
expect_status 2 "$YOXPACK" build "$WORK/p.YOX"
expect_status 2 "$YOXPACK" cat "$WORK/p.YOX" a b
expect_status 0 "$YOXPACK" --help
grep -q "usage: yoxpack" "$WORK/out.txt" || fail "--help prints no usage"
expect_status 0 "$YOXPACK" -h

if [ "$FAILS" -ne 0 ]; then
    echo "$FAILS check(s) failed"
    exit 1
fi
echo "yoxpack CLI: all checks passed"

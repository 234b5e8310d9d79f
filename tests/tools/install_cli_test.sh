#!/bin/bash
# The installed programs: `cmake --install` into a temporary prefix, then the installed
# player runs a design with its script from a folder outside the build tree, and the
# installed yoxpack lists a package. Usage: install_cli_test.sh BUILD_DIR
set -u

BUILD="$(cd "$1" && pwd)"
WORK=$(mktemp -d)
trap 'chmod -R u+w "$WORK" 2>/dev/null; rm -rf "$WORK"' EXIT
DATA="$(cd "$(dirname "$0")/../lua/data" && pwd)"
FAILS=0
fail() {
    echo "FAIL: $*"
    FAILS=$((FAILS + 1))
}

cmake --install "$BUILD" --prefix "$WORK/prefix" >"$WORK/install.txt" 2>&1 ||
    { cat "$WORK/install.txt"; echo "FAIL: cmake --install"; exit 1; }
for program in yoxplayer yoxpack; do
    [ -x "$WORK/prefix/bin/$program" ] || fail "$program was not installed"
done

# A read-only program folder, as in /usr/bin: nothing may need to be written there.
chmod 0555 "$WORK/prefix/bin"
mkdir -p "$WORK/design"
cp "$DATA/traffic.ui" "$DATA/traffic.lua" "$WORK/design/"
cat >"$WORK/check.lua" <<'LUA'
local root = CYOXWindowMgr:Instance():GetRoot()
print("root " .. root:GetName() .. " children " .. root:GetChildCount())
function OnPlayerExit() print("exit") end
LUA
cd "$WORK" || exit 1
"$WORK/prefix/bin/yoxplayer" --headless --software --strict --ticks 3 --script check.lua \
    design/traffic.ui >out.txt 2>err.txt
status=$?
[ "$status" -eq 0 ] || fail "installed player exited $status: $(cat err.txt)"
[ "$(cat out.txt)" = "root Root children 4
exit" ] || fail "installed player printed '$(cat out.txt)'"
[ ! -s err.txt ] || fail "installed player wrote to standard error: $(cat err.txt)"

mkdir -p pkgsrc && printf 'hello' >pkgsrc/a.txt
"$WORK/prefix/bin/yoxpack" build p.YOX pkgsrc >/dev/null 2>&1 || fail "installed yoxpack build"
"$WORK/prefix/bin/yoxpack" list p.YOX | grep -q "a.txt" || fail "installed yoxpack list"

if [ "$FAILS" -ne 0 ]; then
    echo "$FAILS check(s) failed"
    exit 1
fi
echo "PASS"

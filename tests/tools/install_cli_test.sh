#!/bin/bash
# The installed programs: `cmake --install` into a temporary prefix, then the installed
# player runs a design with its script from a folder outside the build tree, and the
# installed yoxpack lists a package; the installed editor finds its data folders.
# Usage: install_cli_test.sh BUILD_DIR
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
for program in yoxplayer yoxpack yoxatlas; do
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

# The editor, when this build has it: program, data folders, translation, desktop entry and
# icon, and the installed program finds its data in the share folder.
SOURCE="$(cd "$(dirname "$0")/../.." && pwd)"
if [ -x "$BUILD/editor/app/orvotool" ]; then
    EDITOR="$WORK/prefix/bin/orvotool"
    SHARE="$WORK/prefix/share"
    [ -x "$EDITOR" ] || fail "orvotool was not installed"
    # "plugin" is installed as it stands in the source tree, "template" as the build
    # assembled it beside the editor (with its face and bitmap font made at build time).
    for pair in "$SOURCE/editor/plugin:plugin" "$BUILD/editor/app/template:template"; do
        from="${pair%:*}" folder="${pair##*:}"
        [ -d "$from" ] || continue
        for f in $(cd "$from" && find . -type f); do
            cmp -s "$from/$f" "$SHARE/orvotool/$folder/$f" ||
                fail "editor $folder file $f was not installed"
        done
    done
    for f in default.cfg lua/main.lua T1.fnt T1.png; do
        [ -s "$SHARE/orvotool/template/$f" ] || fail "template file $f was not installed"
    done
    [ -s "$SHARE/orvotool/translations/orvotool_zh_CN.qm" ] || fail "translation was not installed"
    entry="$SHARE/applications/org.orvotool.OrvoTool.desktop"
    icon="$SHARE/icons/hicolor/scalable/apps/org.orvotool.OrvoTool.svg"
    [ -f "$entry" ] || fail "desktop entry was not installed"
    grep -q '^Exec=orvotool ' "$entry" || fail "desktop entry does not start orvotool"
    grep -q '^Icon=org.orvotool.OrvoTool$' "$entry" || fail "desktop entry names another icon"
    if command -v desktop-file-validate >/dev/null; then
        desktop-file-validate "$entry" >validate.txt 2>&1 || fail "desktop entry: $(cat validate.txt)"
    fi
    grep -q '<svg' "$icon" 2>/dev/null || fail "icon was not installed as SVG"

    # Neither option needs a display.
    version=$(env -u DISPLAY -u WAYLAND_DISPLAY "$EDITOR" --version 2>&1)
    [[ "$version" =~ ^orvotool\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "orvotool --version printed '$version'"
    dirs=$(env -u DISPLAY -u WAYLAND_DISPLAY "$EDITOR" --data-dirs 2>&1)
    expected="plugin: $WORK/prefix/bin/../share/orvotool/plugin/
translations: $WORK/prefix/bin/../share/orvotool/translations/"
    [ "$dirs" = "$expected" ] || fail "installed orvotool uses '$dirs'"
fi

if [ "$FAILS" -ne 0 ]; then
    echo "$FAILS check(s) failed"
    exit 1
fi
echo "PASS"

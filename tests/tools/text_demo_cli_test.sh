#!/bin/bash
# The text demo as a user runs it: a design with a title, a wrapped Chinese and English
# paragraph and an edit box is built by a script, then run by the player in both drawing
# modes with timed input that clicks into the box and types "Hello, " and "你好世界!"
# (the Chinese as GB2312 bytes, as the input method delivers them), with a screenshot.
# Usage: text_demo_cli_test.sh BUILD_DIR
set -u
PLAYER="$1/player/yoxplayer"
HERE="$(cd "$(dirname "$0")" && pwd)/text_demo"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
FAILS=0
fail() {
    echo "FAIL: $*"
    FAILS=$((FAILS + 1))
}
[ -x "$PLAYER" ] || { echo "FAIL: no player at $PLAYER"; exit 1; }
cp "$HERE/make_design.lua" "$HERE/typing.input" "$HERE/check.lua" "$WORK/"
cd "$WORK" || exit 1
"$PLAYER" --headless --strict --ticks 1 --root "$WORK" --script "$WORK/make_design.lua" \
    >out.txt 2>err.txt || fail "building the design: $(cat err.txt)"
[ -s text_demo.ui ] || fail "no design written"
for mode in "" "--software"; do
    rm -f shot.png
    # shellcheck disable=SC2086
    "$PLAYER" --headless $mode --strict --ticks 25 --input typing.input --screenshot shot.png \
        --script "$WORK/check.lua" text_demo.ui >out.txt 2>err.txt ||
        fail "run $mode: $(cat err.txt)"
    grep -q "^input=Hello, 你好世界!$" out.txt || fail "run $mode: box holds: $(grep input= out.txt)"
    grep -q "^paragraph lines=3$" out.txt || fail "run $mode: $(grep lines= out.txt)"
    [ "$(head -c 8 shot.png | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] ||
        fail "run $mode: no PNG screenshot"
done
[ "$FAILS" -eq 0 ] && echo "text demo: all checks passed"
exit "$FAILS"

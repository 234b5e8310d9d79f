#!/bin/bash
# yoxplayer from the outside: its command line, exit statuses with their one-line
# messages, standard output and error, the virtual clock, the screen size of the
# positional form and --dump-tree. Usage: yoxplayer_cli_test.sh BUILD_DIR
set -u

PLAYER="${PLAYER:-$1/player/yoxplayer}"
if [ ! -x "$PLAYER" ]; then
    echo "FAIL: no yoxplayer at $PLAYER"
    exit 1
fi
PLAYER="$(cd "$(dirname "$PLAYER")" && pwd)/$(basename "$PLAYER")"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
FAILS=0
DATA="$(cd "$(dirname "$0")/../lua/data" && pwd)"
cd "$WORK" || exit 1

fail() {
    echo "FAIL: $*"
    FAILS=$((FAILS + 1))
}

# run CMD...: runs CMD with its output in out.txt and err.txt; the status in STATUS.
run() {
    "$@" >"$WORK/out.txt" 2>"$WORK/err.txt"
    STATUS=$?
}

# expect_error CODE TEXT CMD...: CMD exits with CODE and says one line of its own
# ("yoxplayer: ...") on standard error, containing TEXT; the engine's debug text may
# come before it.
expect_error() {
    local want=$1 text=$2
    shift 2
    run "$@"
    [ "$STATUS" -eq "$want" ] || fail "'$*' exited $STATUS, expected $want: $(cat err.txt)"
    local lines
    lines=$(grep -c "^yoxplayer: " err.txt)
    [ "$lines" -eq 1 ] || fail "'$*' wrote $lines lines of its own: $(cat err.txt)"
    grep "^yoxplayer: " err.txt | grep -qF -- "$text" ||
        fail "'$*' said '$(cat err.txt)', expected '$text'"
}

printf 'print("hello")\n' >hello.lua
printf 'function broken(\n' >syntax.lua
printf '1 lclickdown 10 10\n2 jump 3\n' >badevent.input
printf '1 keydown\n' >badargs.input
printf '# only a comment\n\n' >empty.input

# ---- Bad arguments and unreadable input: status 2 with one line.
expect_error 2 "unknown option --frobnicate" "$PLAYER" --headless --frobnicate
expect_error 2 "--ticks needs a number" "$PLAYER" --headless --ticks many
expect_error 2 "--ticks needs a number" "$PLAYER" --headless --ticks -3
expect_error 2 "--script needs a value" "$PLAYER" --headless --script
expect_error 2 "--headless takes no value" "$PLAYER" --headless=1
expect_error 2 "screen size must read WxH" "$PLAYER" --headless d.ui 320by480
expect_error 2 "LANDSCAPE must be 0 or 1" "$PLAYER" --headless d.ui 320x480 2
expect_error 2 "too many arguments" "$PLAYER" --headless d.ui 320x480 0 1 extra
expect_error 2 "cannot read the design missing.ui" "$PLAYER" --headless --ticks 1 missing.ui
expect_error 2 "cannot read the script nope.lua" "$PLAYER" --headless --ticks 1 --script nope.lua
expect_error 2 "the root nowhere is not a folder" "$PLAYER" --headless --ticks 1 --root nowhere
expect_error 2 "cannot read the start-up file x.cfg" "$PLAYER" --headless --ticks 1 --startup x.cfg
expect_error 2 "badevent.input:2: unknown event \"jump\"" \
    "$PLAYER" --headless --ticks 1 --input badevent.input
expect_error 2 "badargs.input:1: keydown takes 1 number" \
    "$PLAYER" --headless --ticks 1 --input badargs.input
printf 'not a design' >damaged.ui
expect_error 2 "cannot load the design" "$PLAYER" --headless --ticks 1 damaged.ui

run "$PLAYER" --help
[ "$STATUS" -eq 0 ] && grep -q "^usage: yoxplayer" out.txt || fail "--help: $STATUS $(cat out.txt)"

# ---- Without --headless the player needs a display for its window: none is a fatal error.
expect_error 1 "cannot open a window" \
    env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$PLAYER" --ticks 1 --script hello.lua

# ---- --screenshot writes the last frame as PNG, offscreen with OpenGL or the software
# context; a screenshot that cannot be written is a fatal error (1).
for mode in "" "--software"; do
    rm -f shot.png
    # shellcheck disable=SC2086  # an empty mode is no argument
    run "$PLAYER" --headless $mode --ticks 1 --screenshot shot.png
    [ "$STATUS" -eq 0 ] || fail "screenshot $mode exited $STATUS: $(cat err.txt)"
    [ "$(head -c 8 shot.png | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] ||
        fail "screenshot $mode is not a PNG file"
done
run "$PLAYER" --headless --ticks 1 --screenshot no/such/folder/shot.png
[ "$STATUS" -eq 1 ] || fail "an unwritable screenshot exited $STATUS"
grep -q "^yoxplayer: cannot write the screenshot" err.txt || fail "no message: $(cat err.txt)"

# ---- print goes to standard output; the engine's debug text goes to standard error only
# with --verbose or YOX_DEBUG set.
run "$PLAYER" --headless --ticks 0 --input empty.input --script hello.lua
[ "$STATUS" -eq 0 ] || fail "hello.lua exited $STATUS"
[ "$(cat out.txt)" = "hello" ] || fail "standard output was '$(cat out.txt)'"
[ ! -s err.txt ] || fail "debug text without --verbose: $(cat err.txt)"
for verbose in "--verbose" "YOX_DEBUG=1"; do
    if [ "$verbose" = "--verbose" ]; then
        run "$PLAYER" --verbose --headless --ticks 0 --script hello.lua
    else
        run env YOX_DEBUG=1 "$PLAYER" --headless --ticks 0 --script hello.lua
    fi
    [ "$(cat out.txt)" = "hello" ] || fail "$verbose: standard output was '$(cat out.txt)'"
    grep -q "DoFile:.*hello.lua" err.txt || fail "$verbose: no debug text for the loaded file"
done

# ---- A Lua error: status 0 without --strict, 3 with it; the message box is printed.
run "$PLAYER" --headless --ticks 1 --script syntax.lua
[ "$STATUS" -eq 0 ] || fail "a Lua error without --strict exited $STATUS"
grep -q "MessageBox \[DoFile\]" err.txt || fail "the DoFile message box was not printed"
run "$PLAYER" --headless --strict --ticks 1 --script syntax.lua
[ "$STATUS" -eq 3 ] || fail "a Lua error with --strict exited $STATUS"
grep -q "yoxplayer: Lua error: .*syntax.lua" err.txt || fail "no Lua error line: $(cat err.txt)"

# ---- The virtual clock and the frame hooks: --ticks 4 gives frames 1..4 and one exit.
cat >clock.lua <<'EOF'
function OnPlayerFrame(n)
    print("frame " .. n .. " engine " .. YOXAPI_timeGetTime() .. " clock " .. YOXAPI_timeGetSystemTime())
end
function OnPlayerExit() print("exit") end
EOF
run "$PLAYER" --headless --strict --ticks 4 --script clock.lua
expected="frame 1 engine 33 clock 66
frame 2 engine 66 clock 99
frame 3 engine 99 clock 132
frame 4 engine 132 clock 165
exit"
[ "$STATUS" -eq 0 ] && [ "$(cat out.txt)" = "$expected" ] ||
    fail "virtual clock: status $STATUS, output '$(cat out.txt)'"

# ---- Without --ticks the frames run in real time until an interrupt; the player then
# ends cleanly (OnPlayerExit, status 0).
# The interrupt comes once the first frame has run (the file "running" says so), so a
# slow start on a loaded machine is not mistaken for a player that runs no frames.
cat >realtime.lua <<'EOF'
frames = 0
function OnPlayerFrame(n)
    if frames == 0 then io.open("running", "w"):close() end
    frames = n
end
function OnPlayerExit() print(frames > 0 and "ran frames" or "no frames") end
EOF
"$PLAYER" --headless --script realtime.lua >"$WORK/out.txt" 2>"$WORK/err.txt" &
pid=$!
for _ in $(seq 600); do [ -e running ] && break; sleep 0.1; done
sleep 0.3
kill -INT "$pid"
wait "$pid"
STATUS=$?
[ "$STATUS" -eq 0 ] && [ "$(cat out.txt)" = "ran frames" ] ||
    fail "real time: status $STATUS, output '$(cat out.txt)'"

# ---- The positional form: screen size (landscape swaps it), root at the design's folder.
mkdir -p design
cp "$DATA/traffic.ui" "$DATA/traffic.lua" design/
cat >size.lua <<'EOF'
local cfg = YOXGetCfg()
print(cfg:GetInt("nScreenWidth") .. "x" .. cfg:GetInt("nScreenHeight") .. " " ..
      tostring(cfg:GetBool("landscape")) .. " " .. CYOXWindowMgr:Instance():GetRoot():GetName())
EOF
run "$PLAYER" --headless --ticks 0 --script size.lua design/traffic.ui 320x568 1 0
[ "$STATUS" -eq 0 ] && [ "$(cat out.txt)" = "568x320 true Root" ] ||
    fail "landscape 320x568: status $STATUS, output '$(cat out.txt)' $(cat err.txt)"
run "$PLAYER" --headless --ticks 0 --script size.lua design/traffic.ui 0x0
[ "$(cat out.txt)" = "320x480 false Root" ] ||
    fail "0x0 takes the design's size: output '$(cat out.txt)'"

# ---- --dump-tree writes the tree at exit; an unwritable file is a fatal error (1).
run "$PLAYER" --headless --ticks 1 --dump-tree tree.Txt design/traffic.ui
[ "$STATUS" -eq 0 ] || fail "dump-tree exited $STATUS"
printf '|__Root\t [LuaLogic:rootLogic]\n| |__button\t [LuaLogic:first] [LuaLogic:second]\n| |__dragger\t [LuaLogic:drag]\n| |__target\t [LuaLogic:drop]\n| |__scripted\t [LuaLogic:text]\n' >want.Txt
cmp -s tree.Txt want.Txt || fail "tree dump differs: $(cat -A tree.Txt)"
run "$PLAYER" --headless --ticks 1 --dump-tree no/such/folder/tree.Txt design/traffic.ui
[ "$STATUS" -eq 1 ] || fail "an unwritable dump exited $STATUS"
grep -q "cannot write the window tree" err.txt || fail "no message for the unwritable dump"

if [ "$FAILS" -ne 0 ]; then
    echo "$FAILS check(s) failed"
    exit 1
fi
echo "PASS"

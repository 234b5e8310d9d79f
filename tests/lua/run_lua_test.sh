#!/usr/bin/env bash
# Runs one Lua-level test through the player:
#
#   run_lua_test.sh PLAYER TEST.lua
#
# The files of data/ are copied into a fresh temporary root, then
#
#   PLAYER --headless --strict --ticks N --root ROOT [ARGS...] --script TEST.lua
#
# runs in ROOT. The test passes when the player exits with the expected status and the script
# printed the line "ok NAME" (NAME: the file name without ".lua") on standard output.
# Directives in the test file, one per line:
#   -- ticks: N                 frames to run (default 5)
#   -- args: ARGS...            more player arguments (@ROOT@ is the temporary root)
#   -- expect-status: N         expected exit status (default 0)
#   -- expect-stderr: TEXT      standard error must contain TEXT
#   -- expect-file: FILE REF    ROOT/FILE must equal data/REF byte for byte
set -u
absolute() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
player=$(absolute "$1")
test=$(absolute "$2")
name=$(basename "$test" .lua)
here=$(cd "$(dirname "$0")" && pwd)
root=$(mktemp -d "${TMPDIR:-/tmp}/yox_lua_XXXXXX")
trap 'rm -rf "$root"' EXIT
cp -R "$here/data/." "$root/"

directive() {  # the value of the first "-- NAME:" line, if any
    sed -n "s/^-- $1: *//p" "$test" | head -n 1
}
ticks=$(directive ticks)
ticks=${ticks:-5}
args=$(directive args)
args=${args//@ROOT@/$root}
expectStatus=$(directive expect-status)
expectStatus=${expectStatus:-0}

# The player runs in the root, so scripts reach its files by relative names.
# shellcheck disable=SC2086  # the arguments are split on purpose
(cd "$root" && exec "$player" --headless --strict --ticks "$ticks" --root "$root" $args \
    --script "$test") >"$root/.stdout" 2>"$root/.stderr"
status=$?

echo "---- standard output"
cat "$root/.stdout"
echo "---- standard error"
cat "$root/.stderr"
echo "----"

failed=0
if [ "$status" -ne "$expectStatus" ]; then
    echo "FAIL: exit status $status, expected $expectStatus"
    failed=1
fi
if ! grep -qx "ok $name" "$root/.stdout"; then
    echo "FAIL: the script did not print \"ok $name\""
    failed=1
fi
while IFS= read -r text; do
    if ! grep -qF -- "$text" "$root/.stderr"; then
        echo "FAIL: standard error lacks \"$text\""
        failed=1
    fi
done < <(sed -n 's/^-- expect-stderr: *//p' "$test")
while read -r file ref; do
    if ! cmp -s "$root/$file" "$here/data/$ref"; then
        echo "FAIL: $file differs from data/$ref"
        diff <(cat -A "$here/data/$ref") <(cat -A "$root/$file" 2>/dev/null) | head -n 20
        failed=1
    fi
done < <(sed -n 's/^-- expect-file: *//p' "$test")
[ "$failed" -eq 0 ] && echo "PASS: $name"
exit "$failed"

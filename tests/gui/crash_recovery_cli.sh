#!/usr/bin/env bash
# A fatal signal while a design is open leaves "NAME.ui.recovered" (the design as it was)
# next to it, a report in the cache folder, "Fatal Error" on standard error and status 1.
# Usage: crash_recovery_cli.sh ORVOTOOL SAMPLE.ui   (run under xvfb-run)
set -u
orvotool=$1
sample=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$sample" "$work/d.ui"
chmod u+w "$work/d.ui"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
export ORVOTOOL_NO_RECOVERY=1 ASAN_OPTIONS=detect_leaks=0
fail() { echo "FAIL: $*"; cat "$work/err" 2>/dev/null; exit 1; }

"$orvotool" "$work/d.ui" 2>"$work/err" &
pid=$!
# The profile names the design once it is open.
for _ in $(seq 1 120); do
    grep -qs "CurrentFile=.*d.ui" "$work/config/YOXEngine/YOXEngine.conf" && break
    sleep 0.5
done
grep -qs "CurrentFile=.*d.ui" "$work/config/YOXEngine/YOXEngine.conf" || fail "the design did not open"
kill -SEGV "$pid"
wait "$pid"
status=$?
[ "$status" -eq 1 ] || fail "exit status $status, expected 1"
grep -q "Fatal Error" "$work/err" || fail "no 'Fatal Error' on standard error"
[ -f "$work/d.ui.recovered" ] || fail "no recovery copy"
cmp -s "$work/d.ui" "$work/d.ui.recovered" || fail "the recovery copy differs from the open design"
grep -q "signal" "$work/cache/YOXEngine/YOXEngine/orvotool-crash.txt" || fail "no report"
echo "ok crash_recovery"

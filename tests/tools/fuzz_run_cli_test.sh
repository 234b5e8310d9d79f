#!/bin/bash
# `fuzz-long.sh run` counts a target's executions over every run of the same program: a
# run cut short by its time limit, or stopped with the machine, goes on next time with
# only the executions still missing; a rebuilt program counts from zero; a target that
# reached FUZZ_RUNS is not run again; a crash fails the run and keeps failing the table
# while its input is in the findings. A stand-in fuzz program plays libFuzzer.
# Usage: fuzz_run_cli_test.sh BUILD_DIR (unused)
set -u

SCRIPT="$(cd "$(dirname "$0")/../../fuzz" && pwd)/fuzz-long.sh"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
# shellcheck source=cli_lib.sh
source "$(dirname "$0")/cli_lib.sh"

BUILD=$WORK/build
mkdir -p "$BUILD/fuzz"
# The stand-in runs min(-runs, CAP) executions and says so as libFuzzer does. MODE=stop
# ends the run the way a stopped machine does: the status line is out, then fuzz-long
# itself (the target's shell and the script above it) is killed, so no final statistics
# are written. MODE=interrupt is libFuzzer
# stopped with SIGINT (statistics, then exit status 72). MODE=crash leaves an input in the
# artifact folder and fails. MODE=noleak says, as libFuzzer does, that it turned its leak
# check off. Every -runs value asked for is appended to $WORK/asked.
cat >"$BUILD/fuzz/fuzz_demo" <<SH
#!/bin/bash
runs=0 prefix=
for a in "\$@"; do
    case \$a in
    -runs=*) runs=\${a#-runs=} ;;
    -artifact_prefix=*) prefix=\${a#-artifact_prefix=} ;;
    esac
done
echo "\$runs" >>"$WORK/asked"
n=\$runs
(( n > \${CAP:-1000000000} )) && n=\$CAP
printf '#%d\\tpulse  cov: 7 ft: 11 corp: 2/10b exec/s: 100\\n' "\$n"
case \${MODE:-} in
stop) kill -9 "\$PPID" "\$(ps -o ppid= "\$PPID")"; exit 0 ;;
interrupt)
    echo "==1== libFuzzer: run interrupted; exiting"
    echo "stat::number_of_executed_units: \$n"
    exit 72
    ;;
noleak) echo "INFO: libFuzzer disabled leak detection after every mutation." ;;
crash) echo boom >"\${prefix}crash-1"; echo "==1==ERROR: AddressSanitizer: heap-use-after-free"; exit 1 ;;
esac
printf '#%d\\tDONE   cov: 7 ft: 11 corp: 2/10b exec/s: 100\\n' "\$n"
echo "stat::number_of_executed_units: \$n"
SH
chmod +x "$BUILD/fuzz/fuzz_demo"

# run_once ENV...: one sitting with FUZZ_RUNS=100; output in $WORK/out.txt, status in $ST.
run_once() {
    # (The shell's "Killed" notice for MODE=stop goes to /dev/null.)
    (
        env FUZZ_RUNS=100 "$@" bash "$SCRIPT" run "$BUILD" >"$WORK/out.txt" 2>&1
        exit $?
    ) 2>/dev/null
    ST=$?
}
# row_is RUNS EXECUTIONS REACHED RESULT: the table's row for the target.
row_is() {
    local row
    row=$(grep -E '^demo +[0-9]' "$WORK/out.txt")
    read -r _ runs execs reached _ _ _ _ _ result <<<"$row"
    [ "$runs $execs $reached $result" = "$1 $2 $3 $4" ] ||
        fail "$WHAT: row '$row', expected runs $1, executions $2, reached $3, result $4"
}
last_asked() { tail -n 1 "$WORK/asked"; }

WHAT="first run, cut short by its time limit"
run_once CAP=60
[ "$ST" -eq 0 ] || fail "$WHAT: exited $ST"
[ "$(last_asked)" = 100 ] || fail "$WHAT: asked for $(last_asked) executions"
row_is 1 60 no ok

WHAT="second run goes on with what is missing"
run_once CAP=60
[ "$(last_asked)" = 40 ] || fail "$WHAT: asked for $(last_asked) executions, expected 40"
row_is 2 100 yes ok
grep -q "demo: 40 more executions (after 60 in 1 runs)" "$WORK/out.txt" ||
    fail "$WHAT: no resume line: $(cat "$WORK/out.txt")"

WHAT="a target that reached FUZZ_RUNS is not run again"
asked_before=$(wc -l <"$WORK/asked")
run_once
[ "$(wc -l <"$WORK/asked")" -eq "$asked_before" ] || fail "$WHAT: the program ran"
[ "$ST" -eq 0 ] || fail "$WHAT: exited $ST"
row_is 2 100 yes ok

WHAT="a rebuilt program counts from zero"
echo "# rebuilt" >>"$BUILD/fuzz/fuzz_demo"
run_once CAP=30
[ "$(last_asked)" = 100 ] || fail "$WHAT: asked for $(last_asked) executions"
row_is 1 30 no ok

WHAT="a run stopped with the machine counts to its last status line"
run_once CAP=25 MODE=stop
run_once CAP=5
[ "$(last_asked)" = 45 ] || fail "$WHAT: asked for $(last_asked) executions, expected 45"
row_is 3 60 no ok

WHAT="a run stopped with SIGINT counts and is not a failure"
run_once CAP=5 MODE=interrupt
[ "$ST" -eq 0 ] || fail "$WHAT: exited $ST"
row_is 4 65 no stopped

WHAT="a crash fails the run and the table while its input is kept"
run_once CAP=10 MODE=crash
[ "$ST" -eq 1 ] || fail "$WHAT: exited $ST"
row_is 5 75 no "FAIL(1)"
grep -q "AddressSanitizer: heap-use-after-free" "$WORK/out.txt" || fail "$WHAT: no error line"
run_once CAP=10
[ "$ST" -eq 1 ] || fail "$WHAT: the next sitting exited $ST with a finding kept"
row_is 6 85 no FINDINGS
[ "$(find "$BUILD/logs/demo" -name '*.log' | wc -l)" -eq 8 ] || fail "one log per run expected"

WHAT="a run without the leak check is marked, as long as its program counts"
NL=$WORK/nl
mkdir -p "$NL/fuzz"
cp "$BUILD/fuzz/fuzz_demo" "$NL/fuzz/fuzz_demo"
FUZZ_RUNS=100 CAP=50 MODE=noleak bash "$SCRIPT" run "$NL" >"$WORK/out.txt" 2>&1
ST=$?
[ "$ST" -eq 0 ] || fail "$WHAT: exited $ST"
grep -qE '^demo +1 +50 +no .* ok,leaks-unchecked$' "$WORK/out.txt" || fail "$WHAT: $(cat "$WORK/out.txt")"
FUZZ_RUNS=100 CAP=50 bash "$SCRIPT" run "$NL" >"$WORK/out.txt" 2>&1
grep -qE '^demo +2 +100 +yes .* ok,leaks-unchecked$' "$WORK/out.txt" ||
    fail "$WHAT: the next run of the program: $(cat "$WORK/out.txt")"
echo "# rebuilt" >>"$NL/fuzz/fuzz_demo"
FUZZ_RUNS=100 CAP=50 bash "$SCRIPT" run "$NL" >"$WORK/out.txt" 2>&1
grep -qE '^demo +1 +50 +no .* ok$' "$WORK/out.txt" || fail "$WHAT: rebuilt: $(cat "$WORK/out.txt")"

# FUZZ_JOBS: targets at once. Each stand-in below says it started, then waits for the
# other one: run one after the other, the first would give up and fail.
PAR=$WORK/par
mkdir -p "$PAR/fuzz"
for t in one two; do
    cat >"$PAR/fuzz/fuzz_$t" <<SH
#!/bin/bash
touch "$WORK/started.$t"
for _ in \$(seq 100); do
    [ \$(ls "$WORK"/started.* | wc -l) -eq 2 ] && break
    sleep 0.05
done
[ \$(ls "$WORK"/started.* | wc -l) -eq 2 ] || { echo "==1==ERROR: libFuzzer: alone"; exit 1; }
printf '#100\\tDONE   cov: 7 ft: 11 corp: 2/10b exec/s: 100\\n'
echo "stat::number_of_executed_units: 100"
SH
    chmod +x "$PAR/fuzz/fuzz_$t"
done
WHAT="FUZZ_JOBS=2 runs two targets at once"
FUZZ_RUNS=100 FUZZ_JOBS=2 bash "$SCRIPT" run "$PAR" >"$WORK/out.txt" 2>&1
ST=$?
[ "$ST" -eq 0 ] || fail "$WHAT: exited $ST: $(cat "$WORK/out.txt")"
for t in one two; do
    grep -qE "^$t +1 +100 +yes .* ok\$" "$WORK/out.txt" || fail "$WHAT: no row for $t"
done

WHAT="the target expected to need longest starts first"
ORD=$WORK/order
mkdir -p "$ORD/fuzz"
for t in a:1000 b:10; do
    cat >"$ORD/fuzz/fuzz_${t%:*}" <<SH
#!/bin/bash
printf '#10\\tDONE   cov: 7 ft: 11 corp: 2/10b exec/s: ${t#*:}\\n'
echo "stat::number_of_executed_units: 10"
SH
    chmod +x "$ORD/fuzz/fuzz_${t%:*}"
done
FUZZ_RUNS=100 bash "$SCRIPT" run "$ORD" >"$WORK/out.txt" 2>&1
[ "$(grep -o '^== [ab]' "$WORK/out.txt" | tr -d '=\n ')" = ab ] || fail "$WHAT: no logs yet"
FUZZ_RUNS=100 bash "$SCRIPT" run "$ORD" >"$WORK/out.txt" 2>&1
[ "$(grep -o '^== [ab]' "$WORK/out.txt" | tr -d '=\n ')" = ba ] ||
    fail "$WHAT: b (90 left at 10/s) did not go before a (90 left at 1000/s)"

# Stopping the sitting: the running program gets SIGINT and ends as libFuzzer does (a
# stand-in in Python, as a shell script could not take back the SIGINT that background
# jobs ignore); the target counts as stopped and the next one does not start.
STOP=$WORK/stop
mkdir -p "$STOP/fuzz"
cat >"$STOP/fuzz/fuzz_a" <<PY
#!/usr/bin/env python3
import os, signal, sys, time
def stop(*_):
    print("#30\\tpulse  cov: 7 ft: 11 corp: 2/10b exec/s: 100")
    print("==1== libFuzzer: run interrupted; exiting")
    print("stat::number_of_executed_units: 30", flush=True)
    os._exit(72)
signal.signal(signal.SIGINT, stop)
open("$WORK/a.running", "w").close()
time.sleep(20)
sys.exit(3)
PY
cp "$BUILD/fuzz/fuzz_demo" "$STOP/fuzz/fuzz_b"
chmod +x "$STOP/fuzz/fuzz_a"
WHAT="a stopped sitting"
FUZZ_RUNS=100 bash "$SCRIPT" run "$STOP" >"$WORK/out.txt" 2>&1 &
SITTING=$!
for _ in $(seq 100); do
    [ -e "$WORK/a.running" ] && break
    sleep 0.05
done
# (SIGTERM: this script's background job ignores SIGINT, as the stand-in's would.)
kill -TERM "$SITTING"
wait "$SITTING"
ST=$?
[ "$ST" -eq 0 ] || fail "$WHAT: exited $ST: $(cat "$WORK/out.txt")"
grep -qE '^a +1 +30 +no .* stopped$' "$WORK/out.txt" || fail "$WHAT: row of a: $(cat "$WORK/out.txt")"
grep -qE '^b +- .* not run$' "$WORK/out.txt" || fail "$WHAT: b ran or has no row"

[ "$FAILS" -eq 0 ] && echo "fuzz run: all cases passed"
exit "$FAILS"

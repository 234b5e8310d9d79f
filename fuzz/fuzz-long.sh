#!/usr/bin/env bash
# Long fuzzing runs and corpus merging for every libFuzzer target in a fuzz build.
#
#   fuzz/fuzz-long.sh run   BUILD_DIR   every fuzz_* program until FUZZ_RUNS executions or
#                                       FUZZ_MAX_SECONDS, then a table per target; a target
#                                       stopped early goes on where it stopped next time
#   fuzz/fuzz-long.sh merge BUILD_DIR   grown corpora minimised into fuzz/corpus/<name>/,
#                                       within a cap of files and bytes per target
#
# Targets are found by name (BUILD_DIR/fuzz/fuzz_*), so a new *_fuzz.cpp joins without
# changes here. Grown corpora live in BUILD_DIR/corpus/<name>/, one log per run in
# BUILD_DIR/logs/<name>/, crashing inputs in BUILD_DIR/findings/<name>/. A target's count of
# executions adds up every run of the same program (the logs say which), including runs
# that were stopped: a rebuilt program counts from zero, and removing its logs starts over.
#
# Settings (environment): FUZZ_RUNS (10000000), FUZZ_MAX_SECONDS (86400), FUZZ_TIMEOUT
# (seconds per input, 25), FUZZ_RSS_MB (2048), FUZZ_JOBS (targets run at once, 1),
# FUZZ_TARGETS (space-separated names to run instead of all), FUZZ_MERGE_MAX_LEN (largest
# input merge keeps, 65536), FUZZ_MERGE_MAX_FILES and FUZZ_MERGE_MAX_BYTES (what a target's committed corpus may hold
# after a merge: 64 files, 262144 bytes; new inputs beyond that are left out, smallest
# kept first), FUZZ_CORPUS_DIR (where the committed corpora are, fuzz/corpus).
set -u

mode=${1:?usage: fuzz-long.sh run|merge BUILD_DIR}
build=${2:?usage: fuzz-long.sh run|merge BUILD_DIR}
src=$(cd "$(dirname "$0")" && pwd)
runs=${FUZZ_RUNS:-10000000}
max_seconds=${FUZZ_MAX_SECONDS:-86400}
timeout=${FUZZ_TIMEOUT:-25}
rss=${FUZZ_RSS_MB:-2048}
jobs=${FUZZ_JOBS:-1}
((jobs >= 1)) || jobs=1
# Undefined behaviour is a finding: stop at the first report so libFuzzer keeps the input.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

targets() {
    local f name
    for f in "$build"/fuzz/fuzz_*; do
        [[ -x $f && -f $f ]] || continue
        name=${f##*/fuzz_}
        if [[ -n ${FUZZ_TARGETS:-} && " $FUZZ_TARGETS " != *" $name "* ]]; then continue; fi
        echo "$name"
    done
}

# The last value of a libFuzzer statistic in a log ("stat::name: value").
final_stat() { sed -n "s/^stat::$2: *//p" "$1" | tail -n 1; }

# The first line of every run's log names the program it ran, by the start of its hash.
binary_id() { sha256sum "$1" | cut -c1-16; }

# Executions of one run's log: libFuzzer's final count, or for a run that was stopped
# before it could print one, the count of its last status line ("#N ...").
log_executions() {
    local n
    n=$(final_stat "$1" number_of_executed_units)
    [[ -n $n ]] || n=$(grep -o '^#[0-9]*' "$1" | tail -n 1 | tr -d '#')
    echo "${n:-0}"
}

# program_logs LOGDIR ID: the logs in LOGDIR of runs of program ID, oldest first (logs are
# named by their start time).
program_logs() {
    local log
    for log in "$1"/*.log; do
        [[ -f $log && $(head -n 1 "$log") == "fuzz-long: program $2" ]] && echo "$log"
    done
}

# earlier_runs LOGDIR ID: "RUNS EXECUTIONS LAST_LOG" of the logs in LOGDIR that ran
# program ID.
earlier_runs() {
    local log count=0 total=0 last=-
    while IFS= read -r log; do
        count=$((count + 1))
        total=$((total + $(log_executions "$log")))
        last=$log
    done < <(program_logs "$1" "$2")
    echo "$count $total $last"
}

# run_target NAME ROWFILE: one sitting of one target; its table row goes to ROWFILE.
# leak_check_off LOGDIR ID: whether libFuzzer turned its leak check off in a run of
# program ID (it does so when an input ends with more allocations than it began with in
# a thousand runs without a leak found); such a run cannot vouch for "no leak".
leak_check_off() {
    local log
    while IFS= read -r log; do
        grep -q 'libFuzzer disabled leak detection' "$log" && return 0
    done < <(program_logs "$1" "$2")
    return 1
}

run_target() {
    local name=$1 rowfile=$2
    local bin id logdir log work found status execs cov secs ft corpus_n
    local before_runs before_execs left count result
    bin=$build/fuzz/fuzz_$name
    id=$(binary_id "$bin")
    logdir=$build/logs/$name
    work=$build/corpus/$name
    found=$build/findings/$name
    mkdir -p "$logdir" "$work" "$found"
    # Runs of this same program count: each one goes on from the corpus the ones
    # before it grew, so a target reaches FUZZ_RUNS over several sittings.
    read -r before_runs before_execs log <<<"$(earlier_runs "$logdir" "$id")"
    left=$((runs - before_execs))
    count=$before_runs
    execs=$before_execs
    secs=0
    status=0
    if ((left > 0)); then
        if ((before_runs > 0)); then
            echo "== $name: $left more executions (after $before_execs in" \
                "$before_runs runs) or $max_seconds s"
        else
            echo "== $name: up to $runs executions or $max_seconds s"
        fi
        local seeds=()
        [[ -d $src/corpus/$name ]] && seeds=("$src/corpus/$name")
        log=$logdir/$(date -u +%Y%m%dT%H%M%S.%NZ).log
        echo "fuzz-long: program $id" >"$log"
        local start=$SECONDS
        "$bin" -runs="$left" -max_total_time="$max_seconds" \
            -timeout="$timeout" -rss_limit_mb="$rss" -print_final_stats=1 \
            -artifact_prefix="$found/" "$work" "${seeds[@]}" >>"$log" 2>&1
        status=$?
        secs=$((SECONDS - start))
        count=$((count + 1))
        execs=$((execs + $(log_executions "$log")))
    else
        echo "== $name: done earlier ($before_execs executions in $before_runs runs)"
    fi
    # Coverage and features of the last status line ("#N ... cov: C ft: F ...").
    cov=
    ft=
    if [[ -f $log ]]; then
        cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
        ft=$(grep -o 'ft: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
    fi
    corpus_n=$(find "$work" -type f | wc -l)
    local findings
    findings=$(find "$found" -type f | wc -l)
    result=ok
    if ((status == 72)) && grep -q 'libFuzzer: run interrupted' "$log"; then
        # Stopped with SIGINT (libFuzzer's exit status for it): counted as far as it got.
        result=stopped
    elif ((status != 0)); then
        result="FAIL($status)"
        grep -m1 -E 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error|SUMMARY' \
            "$log" | sed "s/^/   $name: /"
    elif ((findings > 0)); then
        result="FINDINGS"
    fi
    if [[ $result != FAIL* ]] && leak_check_off "$logdir" "$id"; then
        result="$result,leaks-unchecked"
    fi
    local reached=no
    ((execs >= runs)) && reached=yes
    printf '%-16s %5s %12s %8s %6s %7s %8s %9s %7s %s\n' "$name" "$count" "$execs" \
        "$reached" "$secs" "${cov:-?}" "${ft:-?}" "$corpus_n" "$findings" "$result" >"$rowfile"
}

# by_time_left: the targets, the one expected to need longest first (executions still
# missing over the last rate its logs show; a target never run counts as longest), so
# that with FUZZ_JOBS lanes the long ones do not start last.
by_time_left() {
    local name id log last rate left
    for name in $(targets); do
        id=$(binary_id "$build/fuzz/fuzz_$name")
        read -r _ left _ <<<"$(earlier_runs "$build/logs/$name" "$id")"
        left=$((runs - left))
        ((left > 0)) || left=0
        last=
        for log in "$build/logs/$name"/*.log; do [[ -f $log ]] && last=$log; done
        rate=
        [[ -n $last ]] && rate=$(grep -o 'exec/s: [0-9]*' "$last" | tail -n 1 | cut -d' ' -f2)
        if [[ -z $rate || $rate -eq 0 ]]; then
            echo "$((1 << 62)) $name"
        else
            echo "$((left / rate)) $name"
        fi
    done | sort -s -k1,1nr | cut -d' ' -f2
}

run_all() {
    mkdir -p "$build/logs" "$build/corpus" "$build/findings"
    local rows name line failed=0 stop=0
    rows=$(mktemp -d)
    # Up to FUZZ_JOBS targets at once, longest first; the next one starts as soon as one
    # ends. When the sitting is stopped (Ctrl-C, or SIGINT or SIGTERM to this script), the
    # running fuzz programs get SIGINT, so they end counted as "stopped", and no further
    # target starts.
    trap 'stop=1; pkill -INT -P "$(jobs -pr | paste -sd, -)" 2>/dev/null' INT TERM
    for name in $(by_time_left); do
        while ((stop == 0 && $(jobs -pr | wc -l) >= jobs)); do wait -n; done
        ((stop == 0)) || break
        : >"$rows/$name"  # started; the row replaces it
        run_target "$name" "$rows/$name" &
    done
    # (wait returns early when a signal arrives; the targets are still to be waited for.)
    while [[ -n $(jobs -pr) ]]; do wait; done
    trap - INT TERM
    echo
    printf '%-16s %5s %12s %8s %6s %7s %8s %9s %7s %s\n' target runs executions "reached" \
        secs cov ft corpus findings result
    for name in $(targets); do
        if [[ -s $rows/$name ]]; then
            line=$(cat "$rows/$name")
        elif [[ -e $rows/$name ]]; then
            line=$(printf '%-16s %5s %12s %8s %6s %7s %8s %9s %7s %s' "$name" ? ? ? ? ? ? ? ? \
                "FAIL(no result)")
        else
            line=$(printf '%-16s %5s %12s %8s %6s %7s %8s %9s %7s %s' "$name" - - - - - - - - \
                "not run")
        fi
        echo "$line"
        [[ $line == *FAIL* || $line == *FINDINGS* ]] && failed=1
    done
    rm -rf "$rows"
    echo "(runs and executions: every run of the current program; reached: executions >="
    echo " FUZZ_RUNS=$runs; secs: this sitting; logs in $build/logs/<target>/, crashing"
    echo " inputs in $build/findings/<target>/; leaks-unchecked: libFuzzer turned its leak"
    echo " check off in a run of this program)"
    return "$failed"
}

merge_all() {
    local name work dest tmp before after
    local max_len=${FUZZ_MERGE_MAX_LEN:-65536}
    local max_files=${FUZZ_MERGE_MAX_FILES:-64}
    local max_bytes=${FUZZ_MERGE_MAX_BYTES:-262144}
    local corpora=${FUZZ_CORPUS_DIR:-$src/corpus}
    for name in $(targets); do
        work=$build/corpus/$name
        [[ -d $work ]] || continue
        dest=$corpora/$name
        mkdir -p "$dest"
        # Inputs already committed stay; only inputs that add coverage to them are added.
        # The merge runs on a copy, so the cap decides what reaches the committed folder.
        tmp=$(mktemp -d)
        mkdir -p "$tmp/merged"
        cp -pR "$dest"/. "$tmp/merged/"
        before=$(find "$dest" -type f | wc -l)
        "$build/fuzz/fuzz_$name" -merge=1 -max_len="$max_len" -timeout="$timeout" \
            -rss_limit_mb="$rss" "$tmp/merged" "$work" >"$tmp/merge.log" 2>&1 ||
            { echo "== $name: merge failed"; tail -n 5 "$tmp/merge.log"; rm -rf "$tmp"; return 1; }
        add_capped "$name" "$dest" "$tmp/merged" "$max_files" "$max_bytes"
        rm -rf "$tmp"
        after=$(find "$dest" -type f | wc -l)
        echo "== $name: $before -> $after inputs ($(tree_bytes "$dest") bytes)"
    done
}

# Bytes of all files below a folder.
tree_bytes() { find "$1" -type f -printf '%s\n' | awk '{ s += $1 } END { print s + 0 }'; }

# add_capped NAME DEST MERGED MAX_FILES MAX_BYTES: copies the files of MERGED that DEST
# lacks into DEST, smallest first, while DEST stays within MAX_FILES files and MAX_BYTES
# bytes; says so when inputs are left out.
add_capped() {
    local name=$1 dest=$2 merged=$3 max_files=$4 max_bytes=$5
    local files bytes size file added=0 left=0 left_bytes=0
    files=$(find "$dest" -type f | wc -l)
    bytes=$(tree_bytes "$dest")
    while read -r size file; do
        [[ -n $file ]] || continue
        [[ -e $dest/${file##*/} ]] && continue
        if ((files + 1 > max_files || bytes + size > max_bytes)); then
            left=$((left + 1))
            left_bytes=$((left_bytes + size))
            continue
        fi
        cp -p "$file" "$dest/"
        files=$((files + 1))
        bytes=$((bytes + size))
        added=$((added + 1))
    done < <(find "$merged" -maxdepth 1 -type f -printf '%s %p\n' | sort -n)
    if ((left > 0)); then
        echo "== $name: capped: $left new inputs ($left_bytes bytes) left out, the corpus" \
            "holds $files files, $bytes bytes (FUZZ_MERGE_MAX_FILES=$max_files," \
            "FUZZ_MERGE_MAX_BYTES=$max_bytes)"
    fi
}

case $mode in
run) run_all ;;
merge) merge_all ;;
*) echo "fuzz-long.sh: unknown mode $mode" >&2; exit 2 ;;
esac

# Shared by the command-line tests (sourced): failure counting and exit-status checks.
# Needs WORK (a scratch folder). ONE_LINE_ERRORS lists the exit statuses whose standard
# error must be exactly one line (default: 1 and 2).
FAILS=0
ONE_LINE_ERRORS="${ONE_LINE_ERRORS:-1 2}"

fail() {
    echo "FAIL: $*"
    FAILS=$((FAILS + 1))
}

# expect_status CODE CMD...: runs CMD (output in $WORK/out.txt and $WORK/err.txt) and
# checks its exit status; for the statuses of ONE_LINE_ERRORS a failure says exactly one
# line on standard error.
expect_status() {
    local want=$1
    shift
    "$@" >"$WORK/out.txt" 2>"$WORK/err.txt"
    local got=$?
    [ "$got" -eq "$want" ] || fail "'$*' exited $got, expected $want: $(cat "$WORK/err.txt")"
    if [[ " $ONE_LINE_ERRORS " == *" $want "* ]]; then
        local lines
        lines=$(wc -l <"$WORK/err.txt")
        [ "$lines" -eq 1 ] || fail "'$*' wrote $lines lines of errors"
    fi
}

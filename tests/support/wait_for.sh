# What the tests of the real programs share; they source it.

fail() { echo "FAIL: $*" >&2; exit 1; }

# Polls a condition for up to the given number of seconds.
wait_for() {
    local seconds=$1; shift
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        (( SECONDS < deadline )) || return 1
        sleep 0.1
    done
}

# start_twice_at_once SECONDS COMMAND...: starts the command twice at the same moment, in
# $work/run and in $work/elsewhere, waits up to SECONDS for one of the two to end, which it must
# with 0, and as long again for the window of the other (has_window); pid is then the other's.
start_twice_at_once() {
    local seconds=$1 one other ended
    shift
    (cd "$work/run" && exec "$@") 2> /dev/null &
    one=$!
    (cd "$work/elsewhere" && exec "$@") 2> /dev/null &
    other=$!
    one_of_them_ended() { ! kill -0 "$one" 2>/dev/null || ! kill -0 "$other" 2>/dev/null; }
    wait_for "$seconds" one_of_them_ended || fail "two starts at once: both still run"
    if kill -0 "$one" 2>/dev/null; then pid=$one ended=$other; else pid=$other ended=$one; fi
    wait "$ended" || fail "two starts at once: the start that handed over ended with $?"
    wait_for "$seconds" has_window || fail "two starts at once: no window"
}

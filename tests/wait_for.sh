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

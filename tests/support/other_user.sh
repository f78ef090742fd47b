# shellcheck shell=bash
# Another user of the machine, for the tests of what one user may plant for another. Sourced by a
# test that runs as root; it calls make_other_user, and remove_other_user from its EXIT trap.

# Makes a user of the test's own, with a name no other test run has, and no home or group of its
# own: $other_user.
make_other_user() {
    other_user="shutdown-test-$$-$RANDOM"
    local log
    log=$(mktemp)
    # useradd gives up at once while another one holds the lock on the user database.
    for _ in $(seq 60); do
        if useradd --no-create-home --no-user-group --gid nogroup --shell /usr/sbin/nologin \
            "$other_user" 2> "$log"; then
            rm -f "$log"
            return 0
        fi
        sleep 0.5
    done
    other_user=
    fail "cannot make another user: $(cat "$log")"
}

# Removes the user again, with whatever it still runs.
remove_other_user() {
    [[ -n "${other_user:-}" ]] || return 0
    for _ in $(seq 60); do
        userdel --force "$other_user" 2> /dev/null && break
        id "$other_user" > /dev/null 2>&1 || break
        sleep 0.5
    done
    id "$other_user" > /dev/null 2>&1 && echo "could not remove the user $other_user" >&2
    other_user=
}

# as_other_user COMMAND...: runs the command as that user, with its group and no others.
as_other_user() {
    setpriv --reuid="$other_user" --regid=nogroup --clear-groups -- "$@"
}

#!/usr/bin/env bash
# The real program at zero, against stand-in session managers
# (tests/linux/stand_in_session_managers.cpp) on buses of the test's own: it asks the desktop, names
# the route on standard error, and hands over the command only where no session manager runs. Run it
# under tests/support/with_xvfb.sh and tests/support/with_private_buses.sh. The shutdown commands'
# stand-ins write into the managers' log.
#   desktop_shutdown_program_test.sh PATH-TO-PROGRAM PATH-TO-STAND-IN-MANAGERS
set -euo pipefail

program=$(readlink -f "$1")
stand_in=$(readlink -f "$2")
work=$(mktemp -d)
trap 'kill "${pid:-}" "${services:-}" 2>/dev/null || true; rm -rf "$work"' EXIT

source "$(dirname "${BASH_SOURCE[0]}")/../support/program_helpers.sh"

log="$work/log"
export PATH="$work/stubs:$PATH"
mkdir "$work/run"
cd "$work/run"

# start_with_stand_ins STATUS: the program, with shutdown commands' stand-ins ending with STATUS.
start_with_stand_ins() {
    make_stand_ins "$work/stubs" "$log" "$1"
    check_stand_ins "$work/stubs"
    start_program "$program"
}

said() { grep -qxF "$1" "$work/stderr.log"; }
lines_logged() { [[ -s "$log" ]] && wc -l < "$log" || echo 0; }
has_logged() { [[ $(lines_logged) -ge $1 ]]; }

# asks_once_per_count WHAT-ONE-COUNT-LOGS: a count of 2 and, later, one of 1: each logs it once,
# and nothing more comes over the turns that follow.
asks_once_per_count() {
    local once=$1 lines
    lines=$(wc -l <<< "$once")
    type_into_status_line 2
    wait_for 60 has_logged "$lines" || fail "no request; the log holds: $(cat "$log")"
    sleep 3
    [[ "$(cat "$log")" == "$once" ]] || fail "not one request for one count: $(cat "$log")"
    type_into_status_line 1
    wait_for 60 has_logged $((2 * lines)) || fail "a new count did not ask again: $(cat "$log")"
    sleep 3
    [[ "$(cat "$log")" == "$once"$'\n'"$once" ]] || fail "not one request a count: $(cat "$log")"
}

echo "GNOME: its session manager's Shutdown, never the command"
start_services gnome xfce
start_with_stand_ins 0
asks_once_per_count "org.gnome.SessionManager CanShutdown"$'\n'"org.gnome.SessionManager Shutdown"
said "shutdown-timer: shutting down through the session manager: org.gnome.SessionManager Shutdown()" ||
    fail "the route is not named: $(cat "$work/stderr.log")"
stop_program
stop_services

echo "A manager that refuses: the reason on standard error, and no command"
start_services --refuse=org.example.StandIn.Refused xfce
start_with_stand_ins 0
asks_once_per_count "org.xfce.SessionManager CanShutdown"$'\n'"org.xfce.SessionManager Shutdown false"
said "shutdown-timer: the session manager refused the shutdown: org.xfce.SessionManager Shutdown(false): org.example.StandIn.Refused: the stand-in refuses" ||
    fail "the refusal is not named: $(cat "$work/stderr.log")"
stop_program
stop_services

echo "No session manager, and a command that fails: its exit status on standard error"
: > "$log"
start_with_stand_ins 1
asks_once_per_count "systemctl poweroff"$'\n'"shutdown -h now"
said "shutdown-timer: the shutdown command systemctl poweroff || shutdown -h now failed with exit status 1" ||
    fail "the failure is not named: $(cat "$work/stderr.log")"
stop_program

echo "PASS"

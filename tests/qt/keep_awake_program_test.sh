#!/usr/bin/env bash
# The real program holding off idle suspend while it counts, against stand-ins for the four services
# (tests/linux/stand_in_inhibitors.cpp) on buses of the test's own. Run it under
# tests/support/with_xvfb.sh and tests/support/with_private_buses.sh. The shutdown commands'
# stand-ins write into the services' log, so that it holds the order in which things happened.
#   keep_awake_program_test.sh PATH-TO-PROGRAM PATH-TO-STAND-IN-SERVICES
set -euo pipefail

program=$(readlink -f "$1")
stand_in=$(readlink -f "$2")
work=$(mktemp -d)
trap 'kill "${pid:-}" "${services:-}" 2>/dev/null || true; rm -rf "$work"' EXIT

source "$(dirname "${BASH_SOURCE[0]}")/../support/program_helpers.sh"

log="$work/log"
make_stand_ins "$work/stubs" "$log"
export PATH="$work/stubs:$PATH"
mkdir "$work/run"
cd "$work/run"

all_routes=(session-manager portal power-management logind)
session_manager_taken="session-manager Inhibit shutdown-timer 0 倒计时关机进行中 4 -> 1"
no_hold_line="shutdown-timer: no session manager, portal, power manager or logind holds off idle suspend; the system may suspend itself before the count ends"

logged() { grep -qxF "$1" "$log"; }
logged_as() { [[ "$(cat "$log")" == "$1" ]] || fail "$2; the log holds:"$'\n'"$(cat "$log")"; }
with_stand_ins() { check_stand_ins "$work/stubs"; "$@"; }

# count_to_the_command SECONDS-AT-MOST: types a count of 3 and waits for the shutdown command,
# which comes after three one-second pauses, and not much later.
count_to_the_command() {
    type_into_status_line 3
    local typed_at
    typed_at=$(date +%s%N)
    wait_for 60 logged "systemctl poweroff" || fail "no shutdown command"
    local took_ms
    took_ms=$(milliseconds_since "$typed_at")
    (( took_ms >= 2900 && took_ms <= $1 * 1000 )) || fail "the command came after $took_ms ms"
}

echo "From the first counted turn to the shutdown command: one request, and no longer"
start_services "${all_routes[@]}"
with_stand_ins start_program "$program"
sleep 2
[[ ! -s "$log" ]] || fail "asked before any count: $(cat "$log")"
count_to_the_command 15
wait_for 10 logged "session-manager Uninhibit 1" || fail "not let go after the shutdown request"
sleep 1
# Let go once the shutdown has been asked for: the command may still be running then.
[[ "$(head -n 1 "$log")" == "$session_manager_taken" &&
    "$(sort "$log")" == "$(sort <<< "$session_manager_taken"$'\n'"systemctl poweroff"$'\n'"session-manager Uninhibit 1")" ]] ||
    fail "not one request from the count to the command; the log holds:"$'\n'"$(cat "$log")"
stop_program
# What the toolkit itself may say, to tell the program's own line from it later.
cp "$work/stderr.log" "$work/stderr-held.log"
stop_services

echo "Closing the window lets go"
start_services "${all_routes[@]}"
with_stand_ins start_program "$program"
type_into_status_line 600
wait_for 10 logged "$session_manager_taken" || fail "no request"
click_close
wait_for 5 has_ended || fail "program still running after close"
wait "$pid" || fail "program exited with status $?"
wait_for 10 logged "session-manager Uninhibit 1" || fail "not let go at close"
stop_services

echo "Killed, the program is let go of by each service: its bus connection or descriptor is gone"
for route in "${all_routes[@]}"; do
    case "$route" in
    session-manager) taken=$session_manager_taken; let_go="session-manager caller-gone 1" ;;
    portal)
        taken="portal Inhibit app \"shutdown-timer\" window \"\" 4 倒计时关机进行中 token -> R1"
        let_go="portal caller-gone R1"
        ;;
    power-management)
        taken="power-management Inhibit shutdown-timer 倒计时关机进行中 -> 1"
        let_go="power-management caller-gone 1"
        ;;
    logind) taken="logind Inhibit idle shutdown-timer 倒计时关机进行中 block -> L1"; let_go="logind closed L1" ;;
    esac
    start_services "$route"
    with_stand_ins start_program "$program"
    type_into_status_line 600
    wait_for 10 logged "$taken" || fail "$route: no request"
    sleep 1
    logged_as "$taken" "$route: not one request"
    kill -KILL "$pid"
    wait_for 10 logged "$let_go" || fail "$route: not let go after a kill"
    wait "$pid" 2>/dev/null || true
    stop_services
done

echo "No bus at all: the count runs to the command on time, with one line on standard error"
: > "$log"
with_stand_ins start_program env DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus" \
    DBUS_SYSTEM_BUS_ADDRESS="unix:path=$work/no-bus" "$program"
# A first count, stopped, and a second one that runs out: each finds no route.
type_into_status_line 100
sleep 2
type_into_status_line abc
sleep 2
count_to_the_command 15
stop_program
[[ $(grep -cxF "$no_hold_line" "$work/stderr.log") -eq 1 ]] &&
    diff <(grep -vxF "$no_hold_line" "$work/stderr.log") "$work/stderr-held.log" > /dev/null ||
    fail "standard error holds: $(cat "$work/stderr.log")"

echo "Services that never answer: the count runs to the command on time, and closing is prompt"
start_services --never-answer "${all_routes[@]}"
with_stand_ins start_program "$program"
count_to_the_command 15
logged "session-manager Inhibit shutdown-timer 0 倒计时关机进行中 4 -> never" || fail "not asked"
click_close
wait_for 5 has_ended || fail "program still running after close"
wait "$pid" || fail "program exited with status $?"
stop_services

echo "PASS"

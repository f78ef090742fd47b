#!/usr/bin/env bash
# The real program started again while a copy of it runs, as a user starts it from the menu or a
# terminal. Run it under tests/support/with_xvfb.sh, which gives it a runtime folder of its own, and
# under tests/support/with_private_buses.sh, or with "no-bus" for a session without any bus.
# Stand-ins for the shutdown commands come first on PATH.
#   one_per_session_test.sh PATH-TO-PROGRAM [no-bus]
set -euo pipefail

program=$(readlink -f "$1")
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT

source "$(dirname "${BASH_SOURCE[0]}")/../support/program_helpers.sh"

[[ -d "${XDG_RUNTIME_DIR:-}" ]] || fail "no runtime folder of the test's own: run it under tests/support/with_xvfb.sh"
if [[ "${2:-}" == no-bus ]]; then
    # Addresses where no bus listens, so that the machine's own are never asked either.
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-session-bus"
    export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$work/no-system-bus"
fi
make_stand_ins "$work/stubs" "$work/calls.log"
export PATH="$work/stubs:$PATH"
mkdir "$work/run" "$work/elsewhere"
cd "$work/run"
check_stand_ins "$work/stubs"

visible_windows() { xdotool search --onlyvisible --classname shutdown-timer 2>/dev/null | wc -l; }
has_calls() { [[ -s "$work/calls.log" ]]; }
stop_program() { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; }
settings_file() { stat -c '%s %y' 关机.txt && cat 关机.txt; }

# another_start FOLDER: starts the program again in FOLDER, which must end with 0 within a few
# seconds, having said nothing.
another_start() {
    local started rc=0
    started=$(date +%s%N)
    (cd "$1" && timeout 30 "$program" 2> "$work/another.log") || rc=$?
    (( rc == 0 )) || fail "another start in $1 ended with $rc: $(cat "$work/another.log")"
    (( $(milliseconds_since "$started") < 5000 )) ||
        fail "another start took $(milliseconds_since "$started") ms to end"
    [[ ! -s "$work/another.log" ]] || fail "another start said: $(cat "$work/another.log")"
}

echo "A second start, here or elsewhere, hands over to the copy that runs and ends"
start_program "$program"
first=$pid
first_window=$window
type_into_status_line 6
typed_at=$(date +%s%N)
before=$(settings_file)
another_start "$work/run"
another_start "$work/elsewhere"
[[ "$(visible_windows)" -eq 1 ]] || fail "$(visible_windows) windows"
[[ -z "$(ls "$work/elsewhere")" ]] || fail "the second start made files: $(ls "$work/elsewhere")"
[[ "$(settings_file)" == "$before" ]] || fail "the settings file changed: $(settings_file)"
# The count typed in runs on, undisturbed, to its shutdown call.
wait_for 30 has_calls || fail "no shutdown call"
(( $(milliseconds_since "$typed_at") >= 5900 )) || fail "shut down after $(milliseconds_since "$typed_at") ms"
[[ "$(cat "$work/calls.log")" == "systemctl poweroff" ]] || fail "calls: $(cat "$work/calls.log")"
has_window && [[ "$window" == "$first_window" ]] || fail "the first window is gone"
! grep -q "another copy" "$work/stderr.log" || fail "the first start said: $(cat "$work/stderr.log")"

echo "A copy killed with SIGKILL leaves nothing that keeps a new start from its window"
kill -KILL "$first"
wait "$first" 2>/dev/null || true
start_program "$program"

echo "A start right after the close button shows its window"
click_close
closed=$pid
start_program "$program"
wait "$closed" || fail "the closed copy ended with $?"

echo "A copy on its way out holds the lock: a start waits for it to end, then shows its window"
stop_program
flock --exclusive "$XDG_RUNTIME_DIR/shutdown-timer.lock" sleep 3 &
holder=$!
sleep 0.5
"$program" 2> "$work/stderr.log" &
pid=$!
sleep 1.5
! has_window || fail "a window while the lock is held elsewhere"
wait "$holder"
wait_for 30 has_window || fail "no window once the lock was free"
[[ ! -s "$work/stderr.log" ]] || fail "it said: $(cat "$work/stderr.log")"
stop_program

echo "Two starts at once leave one window"
for round in 1 2 3 4 5; do
    start_twice_at_once 30 "$program"
    sleep 0.5
    [[ "$(visible_windows)" -eq 1 ]] || fail "round $round: $(visible_windows) windows"
    stop_program
done

lock="$XDG_RUNTIME_DIR/shutdown-timer.lock"
socket="$XDG_RUNTIME_DIR/shutdown-timer.socket"
session_files_back() { [[ -f "$lock" && -S "$socket" ]]; }

echo "A clean-up removes the lock and the socket under a running copy: it makes them again"
start_program "$program"
rm "$lock" "$socket"
wait_for 30 session_files_back || fail "the running copy did not make its lock and socket again"
another_start "$work/elsewhere"
[[ "$(visible_windows)" -eq 1 ]] || fail "$(visible_windows) windows"
[[ ! -s "$work/stderr.log" ]] || fail "it said: $(cat "$work/stderr.log")"
stop_program

echo "A start that takes the new lock first opens a window; closing the first copy leaves its socket"
start_program "$program"
first=$pid
first_window=$window
# Stopped, the first copy cannot make them again before the next start makes its own.
kill -STOP "$first"
rm "$lock" "$socket"
start_program "$program"
second=$pid
kill -CONT "$first"
# The second window lies over the first, in the same place.
xdotool windowraise "$first_window"
window=$first_window
click_close
pid=$first
wait_for 30 has_ended || fail "the first copy did not end on its close button"
wait "$first" || fail "the first copy ended with $?"
pid=$second
[[ -S "$socket" ]] || fail "closing the first copy removed the second's socket"
another_start "$work/elsewhere"
[[ "$(visible_windows)" -eq 1 ]] || fail "$(visible_windows) windows"
stop_program

echo "Without a runtime folder the program starts all the same, and says why"
env -u XDG_RUNTIME_DIR "$program" 2> "$work/stderr.log" &
pid=$!
wait_for 30 has_window || fail "no window"
sleep 1
# Qt says on its own that the folder is missing.
[[ "$(grep "^shutdown-timer:" "$work/stderr.log")" == "shutdown-timer: cannot tell whether another copy runs (XDG_RUNTIME_DIR is not set); starting anyway" ]] ||
    fail "it said: $(cat "$work/stderr.log")"
stop_program

[[ "$(cat "$work/calls.log")" == "systemctl poweroff" ]] || fail "calls: $(cat "$work/calls.log")"
echo "PASS"

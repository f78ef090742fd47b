#!/usr/bin/env bash
# The real Windows program under Wine started again while a copy of it runs, as a user starts it
# again to find its window. Run it under tests/support/with_xvfb.sh and own_prefix.sh: the prefix
# and its Wine server are the test's own session. The stand-in for the shutdown command is the
# prefix's shutdown.exe.
#   one_per_session_test.sh PROGRAM.exe WINDOW_PROBE.exe
set -euo pipefail

program=$(readlink -f "$1")
probe_exe=$(readlink -f "$2")
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/wine_program_helpers.sh"

mkdir "$work/run" "$work/elsewhere"
cd "$work/run"

visible_windows() { xdotool search --onlyvisible --classname shutdown-timer.exe 2>/dev/null | wc -l; }
kill_program() { kill -KILL "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; }

# another_start FOLDER: starts the program again in FOLDER, which must end with 0.
another_start() {
    local rc=0
    (cd "$1" && timeout 60 wine "$program") || rc=$?
    (( rc == 0 )) || fail "another start in $1 ended with $rc"
}

echo "A second start ends with 0 and brings the minimised window back, its count running on"
start_program
type_into 200 198 600
wait_for 10 count_below 600 || fail "no count: $(text_of $status_line)"
before=$(stat -c '%s %y' 关机.txt)
click_at 35 14
wait_for 10 is_iconic yes || fail "not minimised"
another_start "$work/elsewhere"
wait_for 10 is_iconic no || fail "still minimised after the second start"
[[ "$(visible_windows)" -eq 1 ]] || fail "$(visible_windows) windows"
[[ -z "$(ls "$work/elsewhere")" ]] || fail "the second start made files: $(ls "$work/elsewhere")"
[[ "$(stat -c '%s %y' 关机.txt)" == "$before" ]] || fail "the settings file changed"
counted=$(count_in_status_line)
wait_for 10 count_below "$counted" || fail "the count stopped: $(text_of $status_line)"
another_start "$work/run"
[[ "$(visible_windows)" -eq 1 ]] || fail "$(visible_windows) windows after a start in the same folder"

echo "After the first is killed, a new start shows its window"
kill_program
start_program

echo "A start right after the close button, while Wine ends the first, shows its window"
click_at 15 14
closed=$pid
start_program
wait "$closed" || fail "the closed copy ended with $?"
[[ "$(visible_windows)" -eq 1 ]] || fail "$(visible_windows) windows"
kill_program

echo "Two starts at once leave one window"
start_twice_at_once 60 wine "$program"
sleep 1
[[ "$(visible_windows)" -eq 1 ]] || fail "$(visible_windows) windows"
kill_program

[[ ! -e calls.log && ! -e "$work/elsewhere/calls.log" ]] || fail "shutdown called"
echo "PASS"

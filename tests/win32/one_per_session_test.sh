#!/usr/bin/env bash
# The real Windows program under Wine started again while a copy of it runs, as a user starts it
# again to find its window. Run it under tests/with_xvfb.sh and own_prefix.sh: the prefix and its
# Wine server are the test's own session. The stand-in for the shutdown command is a shutdown.bat
# in each working directory.
#   one_per_session_test.sh PROGRAM.exe WINDOW_PROBE.exe
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../wait_for.sh"

program=$(readlink -f "$1")
probe_exe=$(readlink -f "$2")
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

for folder in run elsewhere; do
    mkdir "$work/$folder"
    printf '@echo shutdown %%*>> calls.log\r\n' > "$work/$folder/shutdown.bat"
done
cd "$work/run"

# The status line's control identifier, from app/win32/control_ids.h.
status_line=107

probe() { wine "$probe_exe" "$@" | tr -d '\r'; }
text_of() { probe text "$1"; }
count_in_status_line() { local text; text=$(text_of $status_line); echo "${text%秒后关机}"; }
count_below() { (( $(count_in_status_line) < $1 )); }
is_iconic() { [[ "$(probe iconic)" == "$1" ]]; }
has_window() { xdotool search --onlyvisible --pid "$pid" > /dev/null 2>&1; }
has_ended() { ! kill -0 "$pid" 2>/dev/null; }
visible_windows() { xdotool search --onlyvisible --classname shutdown-timer.exe 2>/dev/null | wc -l; }
stop_program() { kill -KILL "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; }

start_program() {
    wine "$program" &
    pid=$!
    wait_for 60 has_window || fail "no window appeared"
    wait_for 30 is_iconic no || fail "no window to probe"
    read -r client_x client_y _ <<< "$(probe client)"
}

click_at() { xdotool mousemove $((client_x + $1)) $((client_y + $2)) click 1; }

# another_start FOLDER: starts the program again in FOLDER, which must end with 0.
another_start() {
    local rc=0
    (cd "$1" && timeout 60 wine "$program") || rc=$?
    (( rc == 0 )) || fail "another start in $1 ended with $rc"
}

echo "A second start ends with 0 and brings the minimised window back, its count running on"
start_program
click_at 200 198
xdotool key ctrl+a
xdotool type 600
wait_for 10 count_below 600 || fail "no count: $(text_of $status_line)"
before=$(stat -c '%s %y' 关机.txt)
click_at 35 14
wait_for 10 is_iconic yes || fail "not minimised"
another_start "$work/elsewhere"
wait_for 10 is_iconic no || fail "still minimised after the second start"
[[ "$(visible_windows)" -eq 1 ]] || fail "$(visible_windows) windows"
[[ "$(ls "$work/elsewhere")" == shutdown.bat ]] || fail "the second start made files: $(ls "$work/elsewhere")"
[[ "$(stat -c '%s %y' 关机.txt)" == "$before" ]] || fail "the settings file changed"
counted=$(count_in_status_line)
wait_for 10 count_below "$counted" || fail "the count stopped: $(text_of $status_line)"
another_start "$work/run"
[[ "$(visible_windows)" -eq 1 ]] || fail "$(visible_windows) windows after a start in the same folder"

echo "After the first is killed, a new start shows its window"
stop_program
start_program

echo "A start right after the close button, while Wine ends the first, shows its window"
click_at 15 14
closed=$pid
start_program
wait "$closed" || fail "the closed copy ended with $?"
[[ "$(visible_windows)" -eq 1 ]] || fail "$(visible_windows) windows"
stop_program

echo "Two starts at once leave one window"
(cd "$work/run" && exec wine "$program") &
one=$!
(cd "$work/elsewhere" && exec wine "$program") &
other=$!
one_of_them_ended() { ! kill -0 "$one" 2>/dev/null || ! kill -0 "$other" 2>/dev/null; }
wait_for 60 one_of_them_ended || fail "both still run"
if kill -0 "$one" 2>/dev/null; then pid=$one ended=$other; else pid=$other ended=$one; fi
wait "$ended" || fail "the start that handed over ended with $?"
wait_for 60 has_window || fail "no window"
sleep 1
[[ "$(visible_windows)" -eq 1 ]] || fail "$(visible_windows) windows"
stop_program

[[ ! -e calls.log && ! -e "$work/elsewhere/calls.log" ]] || fail "shutdown called"
echo "PASS"

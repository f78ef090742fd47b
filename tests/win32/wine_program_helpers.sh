# shellcheck shell=bash
# What the tests of the real Windows program under Wine share; sourced by them, which run under
# tests/support/with_xvfb.sh and own_prefix.sh. They set $program and $probe_exe (window_probe.exe)
# first. The shutdown command reaches the stand-in shutdown.exe in the prefix's system folder
# (wine_prefix.sh), which records it in calls.log in the folder where the program was started.

# shellcheck source=../support/wait_for.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/wait_for.sh"

export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# The control identifiers of app/win32/control_ids.h.
set_button=101
hours=102
minutes=103
minimise_button=105
close_button=106
status_line=107
idle_text="x秒后关机，by.Morvane"

# A path of the host as Wine's programs see it.
windows_path() { local path=$1; echo "Z:${path//\//\\}"; }
probe() { wine "$probe_exe" "$@" | tr -d '\r'; }
text_of() { probe text "$1"; }
text_is() { [[ "$(text_of "$1")" == "$2" ]]; }
calls() { [[ -f calls.log ]] && wc -l < calls.log || echo 0; }
has_calls() { [[ $(calls) -ge $1 ]]; }
has_window() { xdotool search --onlyvisible --pid "$pid" > /dev/null 2>&1; }
has_ended() { ! kill -0 "$pid" 2>/dev/null; }
count_in_status_line() { local text; text=$(text_of $status_line); echo "${text%秒后关机}"; }
count_below() { (( $(count_in_status_line) < $1 )); }
# Whether the status line counts down from the given number, ten turns at the most.
counts_from() {
    local count
    count=$(count_in_status_line)
    [[ "$count" =~ ^[0-9]+$ ]] && (( count <= $1 && count >= $1 - 10 ))
}
is_iconic() { [[ "$(probe iconic)" == "$1" ]]; }
focus_is() { [[ "$(probe focus)" == "$1" ]]; }

# Starts the program, or another copy of it when one is named; Wine's own output goes to
# $wine_log when that is set.
start_program() {
    SHUTDOWN_STAND_IN_LOG=$(windows_path "$PWD/calls.log") \
        wine "${1:-$program}" 2> "${wine_log:-/dev/stderr}" &
    pid=$!
    wait_for 60 has_window || fail "no window appeared"
    # The idle text arrives with the first turn, once the message loop runs.
    wait_for 30 text_is $status_line "$idle_text" || fail "status line: '$(text_of $status_line)'"
    read -r client_x client_y client_width client_height <<< "$(probe client)"
}

# Clicks at a point of the client area, in pixels at 100 %.
click_at() {
    xdotool mousemove $((client_x + $1)) $((client_y + $2)) click 1
}

# type_into X Y TEXT [MILLISECONDS]: replaces an entry's text by typing, as a person would: click
# into it, select all, type, the given time from one key to the next (xdotool's own 12 ms unless
# given).
type_into() {
    click_at "$1" "$2"
    xdotool key ctrl+a
    xdotool type --delay "${4:-12}" "$3"
}

stop_program() {
    probe close
    wait_for 15 has_ended || fail "program still running after WM_CLOSE"
    wait "$pid" || fail "program exited with status $?"
}

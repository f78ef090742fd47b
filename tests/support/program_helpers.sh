# shellcheck shell=bash
# What the tests of the real program share; sourced by them, which run under
# tests/support/with_xvfb.sh. They set $work, a scratch folder of their own, before they start the
# program, and those with stand-in services on their buses set $stand_in, the stand-ins' program,
# and $log, their log.

# shellcheck source=stand_ins.sh
source "$(dirname "${BASH_SOURCE[0]}")/stand_ins.sh"

# shellcheck source=wait_for.sh
source "$(dirname "${BASH_SOURCE[0]}")/wait_for.sh"

has_window() { window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1) && [[ -n "$window" ]]; }
has_ended() { ! kill -0 "$pid" 2>/dev/null; }

# start_program COMMAND...: starts the program in the background, its standard error in
# $work/stderr.log, and waits for its window.
start_program() {
    "$@" 2> "$work/stderr.log" &
    pid=$!
    wait_for 30 has_window ||
        fail "no window appeared ($(has_ended && echo "the program ended" || echo "the program runs")): $(cat "$work/stderr.log")"
    # The first turn writes the idle text as soon as the ticker starts, before its first pause;
    # the wait lets that turn land before a test reads or types into the line.
    sleep 1.5
}

# Ends the program that start_program started.
stop_program() { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; }

# start_services [OPTIONS] SERVICE...: the stand-ins, with a fresh log, until stop_services.
start_services() {
    : > "$log"
    "$stand_in" --log "$log" "$@" > "$work/services.out" &
    services=$!
    wait_for 30 grep -qx ready "$work/services.out" || fail "the stand-in services did not start"
}
stop_services() { kill "$services"; wait "$services" 2>/dev/null || true; }

# type_into_status_line TEXT [MILLISECONDS]: replaces the status line's text by typing into it,
# the given time from one key to the next (xdotool's own 12 ms unless given).
type_into_status_line() {
    xdotool mousemove --window "$window" 200 198 click 1
    xdotool key --window "$window" ctrl+a
    xdotool type --window "$window" --delay "${2:-12}" "$1"
}

# type_into_entry X TEXT: replaces the text of the entry at X (97 hours, 247 minutes) by typing.
type_into_entry() {
    xdotool mousemove --window "$window" "$1" 84 click 1
    xdotool key --window "$window" ctrl+a
    xdotool type --window "$window" "$2"
}

# Replaces the status line's text by pasting, all at once: a turn between two typed digits would
# count the first alone.
paste_into_status_line() {
    printf '%s' "$1" | xclip -selection clipboard 2> /dev/null
    xdotool mousemove --window "$window" 200 198 click 1
    xdotool key --window "$window" ctrl+a ctrl+v
}
clear_status_line() {
    xdotool mousemove --window "$window" 200 198 click 1
    xdotool key --window "$window" ctrl+a BackSpace
}

# The status line's text, copied out of it as a user would; shows TEXT: whether it is that.
status_line() {
    xdotool mousemove --window "$window" 200 198 click 1
    xdotool key --window "$window" ctrl+a ctrl+c
    xclip -o -selection clipboard 2> /dev/null
}
shows() { [[ "$(status_line)" == "$1" ]]; }

# Clicks the close button.
click_close() {
    xdotool mousemove --window "$window" 15 14 click 1
}

# Milliseconds since the given time from date +%s%N.
milliseconds_since() {
    echo $((($(date +%s%N) - $1) / 1000000))
}

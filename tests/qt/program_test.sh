#!/usr/bin/env bash
# Starts the real program in a fresh working directory on an X display (run it under
# tests/support/with_xvfb.sh, and tests/support/with_private_buses.sh to keep it off the machine's
# own buses) and uses it as a person would, with stand-ins for the shutdown commands first on PATH.
#   program_test.sh PATH-TO-PROGRAM
set -euo pipefail

program=$(readlink -f "$1")
work=$(mktemp -d)
trap 'kill "${pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT

source "$(dirname "${BASH_SOURCE[0]}")/../support/program_helpers.sh"

# Stand-ins that only record how they were called.
mkdir "$work/bin" "$work/run"
make_stand_ins "$work/stubs" "$work/calls.log"
# Started through a link on the PATH by its bare name, the program must still find its pictures.
ln -s "$program" "$work/bin/shutdown-timer"
export PATH="$work/stubs:$work/bin:$PATH"
cd "$work/run"

calls() { [[ -f "$work/calls.log" ]] && wc -l < "$work/calls.log" || echo 0; }
has_calls() { [[ $(calls) -ge $1 ]]; }

echo "First start: settings file, window, pictures"
start_program shutdown-timer
[[ "$(xdotool getwindowgeometry "$window")" == *"Position: 200,187"* ]] ||
    fail "window not centred: $(xdotool getwindowgeometry "$window")"
[[ "$(xdotool getwindowgeometry "$window")" == *"Geometry: 400x225"* ]] || fail "window not 400 x 225"
[[ "$(cat 关机.txt)" == "time=3600" && $(stat -c %s 关机.txt) -eq 9 ]] ||
    fail "settings file holds '$(cat 关机.txt)'"
! grep -q "Cannot load picture" "$work/stderr.log" || fail "pictures missing: $(cat "$work/stderr.log")"
# The icon comes after the first frame, all six sizes of it (xprop cuts the property short unless
# told its length).
icon_sizes() { xprop -len 1000000 -id "$window" _NET_WM_ICON | grep -ao "Icon ([0-9]* x [0-9]*)"; }
has_icon() { [[ $(icon_sizes | wc -l) -eq 6 ]]; }
wait_for 10 has_icon || fail "the window's icon has the sizes: $(icon_sizes | tr '\n' ' ')"

echo "A count typed into the status line ends in one shutdown call"
type_into_status_line 3
typed_at=$(date +%s%N)
wait_for 60 has_calls 1 || fail "no shutdown call"
took_ms=$(milliseconds_since "$typed_at")
# 3 counts down over three turns and the fourth shuts down: three one-second pauses at least.
(( took_ms >= 2900 )) || fail "shutdown after only $took_ms ms"
[[ "$(cat "$work/calls.log")" == "systemctl poweroff" ]] || fail "calls: $(cat "$work/calls.log")"
# One count asks once: the line keeps its last count, and later turns leave it alone.
sleep 3
[[ $(calls) -eq 1 ]] || fail "more than one call for one count: $(cat "$work/calls.log")"
grep -qx "shutdown-timer: shutting down with the command systemctl poweroff || shutdown -h now" \
    "$work/stderr.log" || fail "the command taken is not named: $(cat "$work/stderr.log")"
# The ticker goes on: a new count typed in counts down and asks again.
type_into_status_line 1
wait_for 60 has_calls 2 || fail "a new count did not ask again: $(cat "$work/calls.log")"
kill "$pid"
wait "$pid" 2>/dev/null || true

echo "A count typed key by key over a running one waits for the typing, then runs from there"
# The line's text, copied out of it as a user would: selecting it is no change to it.
status_line_text() {
    xdotool mousemove --window "$window" 200 198 click 1
    xdotool key --window "$window" ctrl+a ctrl+c
    xclip -o -selection clipboard 2> /dev/null
}
# Whether the line counts down from the given number, ten turns at the most.
runs_from() {
    local text count
    text=$(status_line_text)
    count=${text%秒后关机}
    [[ "$text" == *秒后关机 && "$count" =~ ^[0-9]+$ ]] && (( count < $1 && count >= $1 - 10 ))
}
: > "$work/calls.log"
start_program shutdown-timer
for delay in 250 1300; do
    type_into_status_line 57
    wait_for 30 runs_from 57 || fail "no count: '$(status_line_text)'"
    type_into_status_line 100 "$delay"
    wait_for 30 runs_from 100 || fail "typed at $delay ms a key: '$(status_line_text)'"
    [[ $(calls) -eq 0 ]] || fail "typed at $delay ms a key, shutdown called: $(cat "$work/calls.log")"
done
# The 0 comes after the moment taken, and stands for two seconds before its turn.
typed_at=$(date +%s%N)
type_into_status_line 0 1300
wait_for 30 has_calls 1 || fail "a typed 0 did not ask"
took_ms=$(milliseconds_since "$typed_at")
(( took_ms >= 2000 )) || fail "a typed 0 asked after only $took_ms ms"
sleep 3
[[ $(calls) -eq 1 ]] || fail "a typed 0 asked more than once: $(cat "$work/calls.log")"
kill "$pid"
wait "$pid" 2>/dev/null || true

echo "Over a running count, a turn keeps the cursor and the selection, and a negative count is a typo"
: > "$work/calls.log"
start_program shutdown-timer
type_into_status_line 600
wait_for 30 runs_from 600 || fail "no count: '$(status_line_text)'"
# The cursor after the first digit stays there through a turn: BackSpace takes that digit.
xdotool key --window "$window" Home Right
sleep 1.6
xdotool key --window "$window" BackSpace
wait_for 30 runs_from 100 || fail "BackSpace after a turn left '$(status_line_text)'"
# xdotool would read a typed "-30" as an option: the minus goes as its key.
type_into_status_line 30
xdotool key --window "$window" Home minus
wait_for 30 shows "xx秒后关机" || fail "a typed -30 left '$(status_line_text)'"
sleep 3
[[ $(calls) -eq 0 ]] || fail "a typed -30 asked for the shutdown: $(cat "$work/calls.log")"
type_into_status_line 600
wait_for 30 runs_from 600 || fail "no count: '$(status_line_text)'"
# The whole line selected stays selected through a turn: what is typed next replaces it.
xdotool key --window "$window" ctrl+a
sleep 1.6
xdotool type --window "$window" 10
wait_for 30 runs_from 10 || fail "typed over a selection after a turn: '$(status_line_text)'"
[[ $(calls) -eq 0 ]] || fail "shutdown called: $(cat "$work/calls.log")"
stop_program

echo "Closing during a count exits at once without a shutdown call"
: > "$work/calls.log"
start_program shutdown-timer
type_into_status_line 30
sleep 1.5
click_close
wait_for 5 has_ended || fail "program still running after close"
wait "$pid" || fail "program exited with status $?"
[[ $(calls) -eq 0 ]] || fail "shutdown called: $(cat "$work/calls.log")"
[[ "$(cat 关机.txt)" == "time=3600" ]] || fail "settings file changed: $(cat 关机.txt)"

echo "A settings name that links to a named pipe: set leaves the pipe alone and says why"
mkdir "$work/linked"
mkfifo "$work/linked/far"
ln -s far "$work/linked/关机.txt"
cd "$work/linked"
start_program shutdown-timer
xdotool mousemove --window "$window" 200 141 click 1
wait_for 10 grep -qxF "shutdown-timer: Cannot save settings file 关机.txt: Not a regular file" "$work/stderr.log" ||
    fail "standard error: $(cat "$work/stderr.log")"
[[ -L 关机.txt && -p far && "$(ls)" == "$(printf '%s\n' far 关机.txt)" ]] ||
    fail "the link or its pipe changed: $(ls -l)"
kill "$pid"
wait "$pid" 2>/dev/null || true
cd "$work/run"
rm -r "$work/linked"

echo "Unreadable pictures and a working directory that is gone: it starts and works all the same"
: > "$work/calls.log"
mkdir -p "$work/broken/assets" "$work/gone"
cp "$program" "$work/broken/shutdown-timer"
pictures=(guanji.ico image_1.png image_2.png image_3.png button_1.png button_2.png button_3.png
    button_4.png entry_1.png entry_2.png entry_3.png)
for picture in "${pictures[@]}"; do
    echo "no picture" > "$work/broken/assets/$picture"
done
cd "$work/gone"
rmdir "$work/gone"
"$work/broken/shutdown-timer" 2> "$work/stderr.log" &
pid=$!
cd "$work/run"
wait_for 30 has_window || fail "no window appeared"
[[ "$(xdotool getwindowgeometry "$window")" == *"Geometry: 400x225"* ]] || fail "window not 400 x 225"
for picture in "${pictures[@]}"; do
    grep -qxF "shutdown-timer: Cannot load picture $work/broken/assets/$picture" "$work/stderr.log" ||
        fail "$picture not named: $(cat "$work/stderr.log")"
done
# Set to 0 hours and 0 minutes starts no count; 1 minute starts one, from the button without its
# picture. A count that runs asks to hold off idle suspend, and with no service on the test's
# private buses to hold it, the program says so on standard error.
count_runs() { grep -q "holds off idle suspend" "$work/stderr.log"; }
type_into_entry 97 0
type_into_entry 247 0
xdotool mousemove --window "$window" 200 141 click 1
sleep 3
! count_runs || fail "set to no time started a count"
type_into_entry 247 1
xdotool mousemove --window "$window" 200 141 click 1
wait_for 30 count_runs || fail "set started no count: $(cat "$work/stderr.log")"
[[ $(calls) -eq 0 ]] || fail "shutdown called: $(cat "$work/calls.log")"
[[ -z "$(find "$work" -name '关机.txt*' -not -path "$work/run/*")" ]] || fail "a settings file appeared"
kill "$pid"
wait "$pid" 2>/dev/null || true

echo "PASS"

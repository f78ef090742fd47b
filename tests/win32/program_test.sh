#!/usr/bin/env bash
# Starts the real Windows program under Wine in a fresh working directory on an X display (run it
# under tests/support/with_xvfb.sh and own_prefix.sh) and uses it as a person would. The stand-in
# for the shutdown command is the prefix's shutdown.exe, which only records its arguments.
#   program_test.sh PROGRAM.exe WINDOW_PROBE.exe
set -euo pipefail

program=$(readlink -f "$1")
probe_exe=$(readlink -f "$2")
work=$(mktemp -d)
trap 'kill "${pid:-}" 2>/dev/null || true; umount "$work/full" 2>/dev/null || true; rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/program_helpers.sh"

mkdir "$work/run"
cd "$work/run"

echo "First start: the settings file, the window"
start_program
[[ "$client_width x $client_height" == "400 x 225" ]] ||
    fail "client area $client_width x $client_height"
[[ "$(ls)" == 关机.txt ]] || fail "files: $(ls)"
[[ "$(cat 关机.txt)" == "time=3600" && $(stat -c %s 关机.txt) -eq 9 ]] ||
    fail "settings file holds '$(cat 关机.txt)'"
text_is $hours 1 && text_is $minutes 0 || fail "entries: $(text_of $hours) $(text_of $minutes)"
# A lighter start: the window needs neither comctl32 nor shell32, which comes with the first icon,
# and WIC is let go once the pictures are read.
loaded=$(grep -oiE '(comctl32|shell32|windowscodecs)\.dll' "/proc/$pid/maps" | sort -u |
    tr '\n' ' ' || true)
[[ -z "$loaded" ]] || fail "loaded at the start: $loaded"

echo "Set saves the seconds of the typed hours and minutes, and starts the count"
type_into 97 84 2
type_into 247 84 30
click_at 200 141
wait_for 10 grep -qx "time=9000" 关机.txt || fail "settings file holds '$(cat 关机.txt)'"
count=$(count_in_status_line)
(( count <= 9000 && count >= 8990 )) || fail "status line: '$(text_of $status_line)'"
[[ "$(ls)" == 关机.txt ]] || fail "files after saving: $(ls)"

echo "Minimising and restoring keeps the count running"
click_at 35 14
wait_for 10 is_iconic yes || fail "not minimised"
before=$(count_in_status_line)
wait_for 10 count_below $((before - 1)) || fail "no count while minimised"
probe restore
wait_for 10 is_iconic no || fail "not restored"
before=$(count_in_status_line)
wait_for 10 count_below "$before" || fail "no count after restoring"

echo "Minimised, an icon in the notification area stands for the window; a click on it restores it"
# With no tray of the desktop's, Wine shows the icons in a window of its own, which it hides when
# the last icon goes.
tray_window() { xdotool search --onlyvisible --name "Wine System Tray" 2> /dev/null | head -n 1; }
has_tray_icon() { [[ -n "$(tray_window)" ]]; }
has_no_tray_icon() { ! has_tray_icon; }
wait_for 10 has_no_tray_icon || fail "an icon while the window is restored"
click_at 35 14
wait_for 10 is_iconic yes || fail "not minimised"
wait_for 10 has_tray_icon || fail "no icon in the notification area"
eval "$(xdotool getwindowgeometry --shell "$(tray_window)")"
xdotool mousemove $((X + HEIGHT / 2)) $((Y + HEIGHT / 2)) click 1
wait_for 10 is_iconic no || fail "a click on the icon did not restore the window"
wait_for 10 has_no_tray_icon || fail "the icon stayed after the window was restored"
before=$(count_in_status_line)
wait_for 10 count_below "$before" || fail "no count after restoring from the icon"

echo "Closing by the close button during a count: no command, and the process ends at once"
click_at 15 14
wait_for 15 has_ended || fail "program still running after the close button"
wait "$pid" || fail "program exited with status $?"
[[ $(calls) -eq 0 ]] || fail "shutdown called: $(cat calls.log)"

echo "A count typed into the status line ends in exactly one shutdown command, the system's"
# The command processor looks in its current folder first: these must not be what runs.
for planted in shutdown.bat shutdown.cmd; do
    printf '@echo %s %%*>> planted.log\r\n' "$planted" > "$planted"
done
start_program
text_is $hours 2 && text_is $minutes 30 || fail "entries: $(text_of $hours) $(text_of $minutes)"
type_into 200 198 3
typed_at=$(date +%s%N)
wait_for 30 has_calls 1 || fail "no shutdown call"
# The typed 3 waits two seconds for the typing to end, then counts down over three turns, and the
# fourth shuts down: five seconds at least from the key. The warning shows from the first turn,
# and with no window manager, Wine takes 2 s to take its icon away: the shutdown is asked for
# before that, so it comes before 6.5 s (about 5 s; 7 s and more when the icon went first).
taken_ms=$((($(date +%s%N) - typed_at) / 1000000))
echo "  the command came $taken_ms ms after the count of 3 was typed"
(( taken_ms >= 4500 )) || fail "shutdown after only $taken_ms ms"
(( taken_ms < 6500 )) || fail "shutdown only after $taken_ms ms: late by the warning's icon?"
# The stand-in records the arguments as cmd.exe passed them on, the trailing space included.
[[ "$(tr -d '\r' < calls.log)" == "shutdown -s -t 0 " ]] || fail "calls: '$(cat calls.log)'"
[[ ! -e planted.log ]] || fail "the working folder's stand-in ran: $(cat planted.log)"
# One count asks once: the line keeps its last count, and later turns leave it alone.
sleep 2.5
[[ $(calls) -eq 1 ]] || fail "more than one call for one count: $(cat calls.log)"
text_is $status_line "0秒后关机" || fail "status line after the command: $(text_of $status_line)"
# The ticker goes on: a new count typed in counts down and calls again.
type_into 200 198 2
wait_for 30 has_calls 2 || fail "a new count did not call again: $(cat calls.log)"
stop_program
rm calls.log shutdown.bat shutdown.cmd

echo "A count typed key by key over a running one waits for the typing, then runs from there"
# Whether the line counts down from the given number, ten turns at the most.
runs_from() {
    local text count
    text=$(text_of $status_line)
    count=${text%秒后关机}
    [[ "$text" == *秒后关机 && "$count" =~ ^[0-9]+$ ]] && (( count < $1 && count >= $1 - 10 ))
}
start_program
for delay in 250 1300; do
    type_into 200 198 57
    wait_for 30 runs_from 57 || fail "no count: '$(text_of $status_line)'"
    type_into 200 198 100 "$delay"
    wait_for 30 runs_from 100 || fail "typed at $delay ms a key: '$(text_of $status_line)'"
    [[ $(calls) -eq 0 ]] || fail "typed at $delay ms a key, shutdown called: $(cat calls.log)"
done
# The 0 comes after the moment taken, and stands for two seconds before its turn.
typed_at=$(date +%s%N)
type_into 200 198 0 1300
wait_for 30 has_calls 1 || fail "a typed 0 did not ask"
took_ms=$((($(date +%s%N) - typed_at) / 1000000))
(( took_ms >= 2000 )) || fail "a typed 0 asked after only $took_ms ms"
sleep 3
[[ $(calls) -eq 1 ]] || fail "a typed 0 asked more than once: $(cat calls.log)"
stop_program
rm calls.log

echo "Text set from another program a character at a time, over a running count, waits for it"
start_program
type_into 200 198 600
wait_for 30 runs_from 600 || fail "no count: '$(text_of $status_line)'"
for entered in 1 10 100; do
    probe settext $status_line $entered
    sleep 1.3
done
wait_for 30 runs_from 100 || fail "entered from outside: '$(text_of $status_line)'"
[[ $(calls) -eq 0 ]] || fail "entered from outside, shutdown called: $(cat calls.log)"

echo "Over a running count, a turn keeps the cursor and the selection, and a negative count is a typo"
# The cursor after the first digit stays there through a turn: BackSpace takes that digit.
type_into 200 198 600
wait_for 30 runs_from 600 || fail "no count: '$(text_of $status_line)'"
xdotool key Home Right
sleep 1.6
xdotool key BackSpace
wait_for 30 runs_from 100 || fail "BackSpace after a turn left '$(text_of $status_line)'"
# xdotool would read a typed "-30" as an option: the minus goes as its key.
type_into 200 198 30
xdotool key Home minus
wait_for 30 text_is $status_line "xx秒后关机" || fail "a typed -30 left '$(text_of $status_line)'"
sleep 3
[[ $(calls) -eq 0 ]] || fail "a typed -30 asked for the shutdown: $(cat calls.log)"
# The whole line selected stays selected through a turn: what is typed next replaces it.
type_into 200 198 600
wait_for 30 runs_from 600 || fail "no count: '$(text_of $status_line)'"
xdotool key ctrl+a
sleep 1.6
xdotool type 10
wait_for 30 runs_from 10 || fail "typed over a selection after a turn: '$(text_of $status_line)'"
[[ $(calls) -eq 0 ]] || fail "shutdown called: $(cat calls.log)"
stop_program
rm -f calls.log

echo "A shutdown command that fails shows 关机失败, which later turns leave alone"
SHUTDOWN_STAND_IN_STATUS=1 start_program
type_into 200 198 1
wait_for 30 text_is $status_line "关机失败" || fail "status line: $(text_of $status_line)"
sleep 2.5
text_is $status_line "关机失败" || fail "status line later: $(text_of $status_line)"
[[ $(calls) -eq 1 ]] || fail "calls: $(cat calls.log)"
stop_program
rm calls.log

echo "Closing by the caption's close control (WM_CLOSE) during a count: no command"
start_program
type_into 200 198 30
wait_for 10 text_is $status_line "29秒后关机" || fail "no count: $(text_of $status_line)"
stop_program
[[ $(calls) -eq 0 ]] || fail "shutdown called: $(cat calls.log)"

echo "推迟10分钟 in the icon's menu puts the warned count off by ten minutes; the file stays as set"
cp 关机.txt set.txt
# The menu is a window of the program's own; the tray and its balloon are Wine's explorer's.
menu_open() { [[ $(xdotool search --onlyvisible --pid "$pid" | wc -l) -ge 2 ]]; }
counts_within() {
    local count
    count=$(count_in_status_line)
    [[ "$count" =~ ^[0-9]+$ ]] && (( count > $1 && count < $2 ))
}
start_program
type_into 200 198 60
wait_for 20 has_tray_icon || fail "no warning in the notification area"
eval "$(xdotool getwindowgeometry --shell "$(tray_window)")"
xdotool mousemove $((X + HEIGHT / 2)) $((Y + HEIGHT / 2)) click 3
wait_for 10 menu_open || fail "no menu on the icon"
# Its items: 取消关机, 推迟10分钟, 显示.
xdotool key Down Down Return
wait_for 10 counts_within 600 660 || fail "not put off: '$(text_of $status_line)'"
wait_for 10 has_no_tray_icon || fail "the warning stayed after 推迟10分钟"
before=$(count_in_status_line)
wait_for 10 count_below "$before" || fail "the count put off does not run"
cmp -s 关机.txt set.txt || fail "settings file changed to '$(cat 关机.txt)'"
stop_program
[[ $(calls) -eq 0 ]] || fail "shutdown called: $(cat calls.log)"
rm set.txt

echo "A broken settings file leaves the entries at 1 and 0, and the file untouched"
printf 'time=abc' > 关机.txt
start_program
text_is $hours 1 && text_is $minutes 0 || fail "entries: $(text_of $hours) $(text_of $minutes)"
[[ "$(cat 关机.txt)" == "time=abc" ]] || fail "settings file changed: $(cat 关机.txt)"
stop_program

echo "A settings name that links to a folder: set leaves both alone, and the debug output says why"
rm 关机.txt
mkdir far
ln -s far 关机.txt
# Wine shows what the program hands to OutputDebugStringW on its "seh" channel.
wine_log="$work/debug.log" WINEDEBUG=-all,warn+seh start_program
click_at 200 141
wait_for 10 grep -q "shutdown-timer: Cannot save settings file .*: Not a regular file" "$work/debug.log" ||
    fail "no debug output: $(cat "$work/debug.log")"
counts_from 3600 || fail "status line: '$(text_of $status_line)'"
[[ -L 关机.txt && -d far && -z "$(ls far)" ]] || fail "the link or its folder changed: $(ls -l)"
stop_program
rm 关机.txt
rmdir far

echo "A full disk: set keeps the old file, leaves nothing behind, and the count runs"
if [[ $(id -u) -eq 0 ]]; then
    mkdir "$work/full"
    mount -t tmpfs -o size=16k tmpfs "$work/full"
    printf 'time=120' > "$work/full/关机.txt"
    head -c 1M /dev/zero > "$work/full/filler" 2> /dev/null || true
    cd "$work/full"
    start_program
    click_at 200 141
    wait_for 10 counts_from 120 || fail "status line: '$(text_of $status_line)'"
    stop_program
    [[ "$(cat 关机.txt)" == "time=120" ]] || fail "settings file holds '$(cat 关机.txt)'"
    [[ "$(ls)" == "$(printf '%s\n' filler 关机.txt)" ]] || fail "files: $(ls)"
    cd "$work/run"
    umount "$work/full"
else
    echo "skipped: a full file system of its own takes root to mount"
fi

echo "Pictures and icon that cannot be read: it starts and counts down all the same"
mkdir -p "$work/broken/assets"
cp "$program" "$work/broken/"
for picture in "$(dirname "$program")"/assets/*; do
    echo "no picture" > "$work/broken/assets/$(basename "$picture")"
done
start_program "$work/broken/$(basename "$program")"
type_into 97 84 0
type_into 247 84 0
click_at 200 141
# Entries that give no time start no count.
wait_for 10 text_is $status_line "xx秒后关机" || fail "status line: '$(text_of $status_line)'"
type_into 247 84 1
click_at 200 141
wait_for 10 grep -qx "time=60" 关机.txt || fail "settings file holds '$(cat 关机.txt)'"
counts_from 60 || fail "status line: '$(text_of $status_line)'"
stop_program
[[ ! -e calls.log ]] || fail "shutdown called: $(cat calls.log)"

echo "Without the mouse: Tab goes round the controls, Space on set starts a count, Enter does nothing"
rm -f calls.log 关机.txt
start_program
# The keys go to the window under the pointer, on no control of it.
click_at 300 40
focus_is $hours || fail "focus at start on $(probe focus)"
xdotool key Return
for next in $minutes $set_button $status_line $close_button $minimise_button $hours; do
    xdotool key Tab
    wait_for 10 focus_is $next || fail "Tab: focus on $(probe focus), not on $next"
done
text_is $status_line "$idle_text" || fail "Enter in an entry changed the line: $(text_of $status_line)"
[[ "$(cat 关机.txt)" == "time=3600" ]] || fail "Enter in an entry saved: $(cat 关机.txt)"
# Typed over what the entries hold: the hours selected whole, the minutes because Tab selects them.
xdotool key ctrl+a
xdotool type 0
xdotool key Tab
xdotool type 2
xdotool key Tab
focus_is $set_button || fail "focus on $(probe focus), not on set"
xdotool key space
wait_for 10 grep -qx "time=120" 关机.txt || fail "settings file holds '$(cat 关机.txt)'"
count=$(count_in_status_line)
(( count <= 120 && count >= 110 )) || fail "status line: '$(text_of $status_line)'"
stop_program
[[ ! -e calls.log ]] || fail "shutdown called: $(cat calls.log)"

echo "At 200 %: the client area is twice as large"
# 192 dots per inch; Wine reads it when its server starts.
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 192 /f > /dev/null
wineserver -w
start_program
[[ "$client_width x $client_height" == "800 x 450" ]] ||
    fail "client area $client_width x $client_height at 200 %"
stop_program

echo "PASS"

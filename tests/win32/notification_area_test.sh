#!/usr/bin/env bash
# The real Windows program's icon in Wine's notification area when the shell starts again, and a
# close while the icon's menu is open. Run it under tests/support/with_xvfb.sh and own_prefix.sh.
# Wine's explorer.exe keeps its notification area for the whole session and never announces it,
# so tray_probe.exe stands in for a shell that starts again: it takes the icon out of the area, as
# a new area would not have it, and announces the area to every top-level window as Explorer does
# (the registered message "TaskbarCreated"). Last, with Wine's explorer.exe ended (it cannot be
# started again in the session), the probe is itself a new notification area that announces
# itself. A window manager runs on the display, as on a desktop: without one, Wine waits 2 s for
# each window it hides, the last icon's tray among them.
#   notification_area_test.sh PROGRAM.exe WINDOW_PROBE.exe TRAY_PROBE.exe
set -euo pipefail

program=$(readlink -f "$1")
probe_exe=$(readlink -f "$2")
tray_probe_exe=$(readlink -f "$3")
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/program_helpers.sh"

mkdir "$work/run"
cd "$work/run"

tray() { wine "$tray_probe_exe" "$@" | tr -d '\r'; }
icon_is() { [[ "$(tray icon)" == "$1" ]]; }
menu_is() { [[ "$(tray menu)" == "$1" ]]; }
has_icon_place() { [[ -n "$(tray place)" ]]; }
# click_icon BUTTON: clicks the program's icon in Wine's tray window.
click_icon() {
    local x y
    read -r x y <<< "$(tray place)"
    xdotool mousemove "$x" "$y" click "$1"
}
minimise() {
    click_at 35 14
    wait_for 10 is_iconic yes || fail "not minimised"
    wait_for 10 icon_is yes || fail "no icon for the minimised window"
    wait_for 10 has_icon_place || fail "the icon is not in Wine's tray window"
}
milliseconds() { date +%s%3N; }
# The explorer.exe of the test's own prefix, which keeps Wine's notification area.
wine_explorer() {
    local candidate
    for candidate in $(pgrep -f 'explorer.exe /desktop'); do
        if tr '\0' '\n' < "/proc/$candidate/environ" 2> /dev/null |
            grep -qxF "WINEPREFIX=$WINEPREFIX"; then
            echo "$candidate"
        fi
    done
}
has_no_explorer() { [[ -z "$(wine_explorer)" ]]; }

openbox --sm-disable > "$work/openbox.log" 2>&1 &
has_window_manager() { xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id'; }
wait_for 10 has_window_manager || fail "no window manager: $(cat "$work/openbox.log")"

echo "A new notification area that announces itself gets the minimised window's icon again"
start_program
minimise
# Windows announces the area also when the taskbar's DPI changes, with the icon still in it:
# still one icon, which goes with the restore.
tray announce || fail "the announcement reached no window"
icon_is yes || fail "the icon went when the area that holds it was announced"
tray forget || fail "the area did not hold the icon"
icon_is no || fail "the icon is still in the area"
tray announce || fail "the announcement reached no window"
wait_for 2 icon_is yes || fail "no icon 2 s after the notification area announced itself"
wait_for 10 has_icon_place || fail "the icon that came back is not in Wine's tray window"
click_icon 1
wait_for 10 is_iconic no || fail "a click on the icon that came back did not restore the window"
wait_for 10 icon_is no || fail "the icon stayed after the window was restored"

echo "A close while the icon's menu is open ends the menu and the program"
minimise
click_icon 3
wait_for 10 menu_is yes || fail "no menu after a right click on the icon"
probe close
closed_at=$(milliseconds)
wait_for 10 has_ended || fail "the program still runs 10 s after WM_CLOSE with the menu open"
echo "ended $(($(milliseconds) - closed_at)) ms after WM_CLOSE"
wait "$pid" || fail "the program exited with status $?"
[[ $(calls) -eq 0 ]] || fail "shutdown called: $(cat calls.log)"

echo "Started again, the program runs: the first copy left no lock behind"
start_program

echo "With no notification area, the minimised window's icon comes once a new one announces itself"
explorer=$(wine_explorer)
[[ -n "$explorer" ]] || fail "no explorer.exe in the prefix"
kill "$explorer"
wait_for 10 has_no_explorer || fail "explorer.exe still runs"
click_at 35 14
wait_for 10 is_iconic yes || fail "not minimised"
icon_is no || fail "an icon with no notification area"
tray stand-in || fail "the new notification area got no icon within 10 s"
wait_for 10 is_iconic no || fail "a click on the icon in the new area did not restore the window"
stop_program
[[ $(calls) -eq 0 ]] || fail "shutdown called: $(cat calls.log)"
echo "PASS"

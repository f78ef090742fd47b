#!/usr/bin/env bash
# The real program's warning before the shutdown on a real notification server as Debian ships it,
# used as a person would: a count of 30 pasted into the status line warns at once, with the clock
# time of the shutdown; 取消关机 on the bubble stops the count; 推迟10分钟 puts a count of 60 off by
# ten minutes; a new count's warning goes from the screen when the line is cleared.
# What the program asked is read with dbus-monitor, what shows with xdotool (dunst: dunstctl).
# It runs fenced like the session managers' tests (tests/support/fenced_desktop.sh): it needs root.
#   real_notifications_test.sh xfce4-notifyd|mate-notification-daemon|dunst|notification-daemon
#                              PATH-TO-PROGRAM
set -euo pipefail

# shellcheck source=../support/fenced_desktop.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/fenced_desktop.sh"
run_fenced "$@"

server=$1
program=$(readlink -f "$2")
source "$(dirname "${BASH_SOURCE[0]}")/../support/program_helpers.sh"
fenced_work

# Each server: its program, the class of its bubbles' windows, and where 取消关机 and 推迟10分钟
# sit on a bubble, from its lower right corner (dunst has no buttons: its actions are in a menu).
case "$server" in
xfce4-notifyd)
    command=(/usr/lib/x86_64-linux-gnu/xfce4/notifyd/xfce4-notifyd) class=xfce4-notifyd
    cancel_from_corner=(245 32) postpone_from_corner=(150 32)
    ;;
mate-notification-daemon)
    command=(/usr/lib/mate-notification-daemon/mate-notification-daemon)
    class=mate-notification-daemon cancel_from_corner=(155 28) postpone_from_corner=(75 28)
    ;;
notification-daemon)
    command=(/usr/lib/notification-daemon/notification-daemon) class=notification-daemon
    cancel_from_corner=(172 40) postpone_from_corner=(95 40)
    ;;
dunst)
    # Its context menu goes through dmenu; this one picks the action named in $work/pick, as a
    # user would.
    printf '#!/bin/sh\ngrep -m 1 -F "$(cat %s)"\n' "$work/pick" > "$work/pick-action"
    chmod +x "$work/pick-action"
    printf '[global]\n    dmenu = %s\n' "$work/pick-action" > "$work/dunstrc"
    command=(dunst -config "$work/dunstrc") class=Dunst
    ;;
*)
    fail "no such notification server: $server"
    ;;
esac

# The bubbles' windows on the screen; notification-daemon has small windows of its own besides.
bubble_windows() {
    xdotool search --onlyvisible --class "$class" 2> /dev/null | while read -r bubble; do
        [[ "$server" != notification-daemon ||
            "$(xdotool getwindowname "$bubble")" == Notification ]] && echo "$bubble"
    done
}
bubbles() {
    if [[ "$server" == dunst ]]; then
        dunstctl count displayed
    else
        bubble_windows | wc -l
    fi
}
bubble_count_is() { [[ "$(bubbles)" -eq $1 ]]; }

# click_button LABEL X Y: the button at X, Y from the bubble's lower right corner, or on dunst the
# action of that label in its context menu.
click_button() {
    if [[ "$server" == dunst ]]; then
        printf '%s' "$1" > "$work/pick"
        dunstctl context
        return
    fi
    local bubble WIDTH HEIGHT
    bubble=$(bubble_windows | tail -n 1)
    eval "$(xdotool getwindowgeometry --shell "$bubble" | grep -E '^(WIDTH|HEIGHT)=')"
    xdotool mousemove --window "$bubble" $((WIDTH - $2)) $((HEIGHT - $3)) click 1
}
click_cancel() { click_button 取消关机 "${cancel_from_corner[@]}"; }
click_postpone() { click_button 推迟10分钟 "${postpone_from_corner[@]}"; }

count_in_line() { local text; text=$(status_line); echo "${text%秒后关机}"; }
counts_within() {
    local count
    count=$(count_in_line)
    [[ "$count" =~ ^[0-9]+$ ]] && (( count > $1 && count < $2 ))
}

called() { grep -ac "member=$1\$" "$work/monitor.log" || true; }
called_at_least() { [[ $(called "$1") -ge $2 ]]; }

in_background monitor dbus-monitor --session \
    "type='method_call',interface='org.freedesktop.Notifications'"
wait_for 30 grep -aq "^signal" "$work/monitor.log" || fail "dbus-monitor did not start"
check_fence "$fence"
in_background server "${command[@]}"
wait_for 30 owns session org.freedesktop.Notifications || fail "$server did not start: $(cat "$work/server.log")"
start_program "$program"

echo "$server: a count of 30 warns at once, and 取消关机 on the bubble stops it"
paste_into_status_line 30
wait_for 30 bubble_count_is 1 || fail "no bubble: $(bubbles); $(cat "$work/server.log")"
[[ $(called Notify) -eq 1 ]] || fail "Notify asked $(called Notify) times"
grep -aqE '"29秒后关机，将于 [0-9]{2}:[0-9]{2} 关机"' "$work/monitor.log" ||
    fail "the body names no clock time: $(grep -a -A 8 'member=Notify$' "$work/monitor.log")"
click_cancel
wait_for 30 shows "x秒后关机，by.Morvane" || fail "not cancelled: the line shows '$(status_line)'"
wait_for 30 bubble_count_is 0 || fail "the bubble stayed after 取消关机"

echo "$server: 推迟10分钟 on the bubble puts a count of 60 off by ten minutes; the file stays as set"
cp 关机.txt "$work/set.txt"
paste_into_status_line 60
wait_for 30 bubble_count_is 1 || fail "no bubble for the count of 60"
click_postpone
wait_for 30 bubble_count_is 0 || fail "the bubble stayed after 推迟10分钟"
counts_within 600 660 || fail "not put off: the line shows '$(status_line)'"
before=$(count_in_line)
wait_for 10 counts_within 600 "$before" || fail "the count put off does not run: '$(status_line)'"
cmp -s 关机.txt "$work/set.txt" || fail "the settings file changed to '$(cat 关机.txt)'"
clear_status_line
wait_for 30 shows "x秒后关机，by.Morvane" || fail "not cleared: the line shows '$(status_line)'"

echo "$server: a new count warns again, and clearing the line takes the bubble down"
paste_into_status_line 30
wait_for 30 bubble_count_is 1 || fail "no bubble for the new count"
closed_before=$(called CloseNotification)
clear_status_line
wait_for 30 called_at_least CloseNotification $((closed_before + 1)) ||
    fail "the warning was not withdrawn"
wait_for 30 bubble_count_is 0 || fail "the bubble stayed after the warning was withdrawn"
sleep 2
bubble_count_is 0 || fail "a bubble came back"
[[ ! -s "$fence/calls.log" ]] || fail "something tried to power off: $(fenced_calls)"

echo "PASS"

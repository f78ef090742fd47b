#!/usr/bin/env bash
# The real program's warning before the shutdown on a real notification server as Debian ships it,
# used as a person would: a count of 30 pasted into the status line warns at once; 取消关机 on the
# bubble stops the count; a new count's warning goes from the screen when the line is cleared.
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

# Each server: its program, the class of its bubbles' windows, and where 取消关机 sits on a
# bubble, from its lower right corner (dunst has no buttons: its actions are in a menu).
case "$server" in
xfce4-notifyd)
    command=(/usr/lib/x86_64-linux-gnu/xfce4/notifyd/xfce4-notifyd) class=xfce4-notifyd
    cancel_from_corner=(56 32)
    ;;
mate-notification-daemon)
    # In /usr/lib (Debian 12) or /usr/libexec (Debian 13).
    command=(/usr/lib*/mate-notification-daemon/mate-notification-daemon)
    [[ -x "${command[0]}" ]] || fail "mate-notification-daemon is not installed"
    class=mate-notification-daemon cancel_from_corner=(72 28)
    ;;
notification-daemon)
    command=(/usr/lib/notification-daemon/notification-daemon) class=notification-daemon
    cancel_from_corner=(88 40)
    ;;
dunst)
    # Its context menu goes through dmenu; this one picks 取消关机, as a user would.
    printf '#!/bin/sh\ngrep -m 1 取消关机\n' > "$work/pick-cancel"
    chmod +x "$work/pick-cancel"
    printf '[global]\n    dmenu = %s\n' "$work/pick-cancel" > "$work/dunstrc"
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

click_cancel() {
    if [[ "$server" == dunst ]]; then
        dunstctl context
        return
    fi
    local bubble WIDTH HEIGHT
    bubble=$(bubble_windows | tail -n 1)
    eval "$(xdotool getwindowgeometry --shell "$bubble" | grep -E '^(WIDTH|HEIGHT)=')"
    xdotool mousemove --window "$bubble" $((WIDTH - cancel_from_corner[0])) \
        $((HEIGHT - cancel_from_corner[1])) click 1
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
click_cancel
wait_for 30 shows "x秒后关机，by.Morvane" || fail "not cancelled: the line shows '$(status_line)'"
wait_for 30 bubble_count_is 0 || fail "the bubble stayed after 取消关机"

echo "$server: a new count warns again, and clearing the line takes the bubble down"
paste_into_status_line 30
wait_for 30 bubble_count_is 1 || fail "no bubble for the new count"
clear_status_line
wait_for 30 called_at_least CloseNotification 1 || fail "the warning was not withdrawn"
wait_for 30 bubble_count_is 0 || fail "the bubble stayed after the warning was withdrawn"
sleep 2
bubble_count_is 0 || fail "a bubble came back"
[[ ! -s "$fence/calls.log" ]] || fail "something tried to power off: $(fenced_calls)"

echo "PASS"

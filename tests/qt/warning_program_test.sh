#!/usr/bin/env bash
# The real program's warning before the shutdown, against a stand-in for the desktop's notification
# service (tests/linux/stand_in_notifications.cpp) on a session bus of the test's own. Run it under
# tests/support/with_xvfb.sh and tests/support/with_private_buses.sh.
#   warning_program_test.sh PATH-TO-PROGRAM PATH-TO-STAND-IN-SERVICE
set -euo pipefail

program=$(readlink -f "$1")
stand_in=$(readlink -f "$2")
work=$(mktemp -d)
trap 'kill "${pid:-}" "${service:-}" 2>/dev/null || true; rm -rf "$work"' EXIT

source "$(dirname "${BASH_SOURCE[0]}")/../support/program_helpers.sh"

log="$work/log"
calls="$work/calls.log"
make_stand_ins "$work/stubs" "$calls"
export PATH="$work/stubs:$PATH"
# Run from its build folder, with no icon theme that holds its icon: the warning carries the
# icon's picture.
export XDG_DATA_HOME="$work/data" XDG_DATA_DIRS="$work/data"
mkdir "$work/run"
cd "$work/run"

not_shown_line="shutdown-timer: no desktop notification service showed the warning before the shutdown; the count goes on"

# notified COUNT ID [CLOCK]: the stand-in's line for the warning, its body the count and the clock
# time of the shutdown; HH:MM stands for any clock time in the log as logged and logged_as read it.
notified() {
    echo "Notify 定时关机 0 \"\" 即将关机 $1，将于 ${3:-HH:MM} 关机 [cancel,取消关机,postpone,推迟10分钟,default,显示] desktop-entry=shutdown-timer image-data=64x64 urgency=byte:2 0 -> $2"
}

# start_service [OPTIONS]: the stand-in, with a fresh log, until stop_service; tell sends it a line.
start_service() {
    : > "$log"
    mkfifo "$work/told"
    "$stand_in" --log "$log" "$@" < "$work/told" > "$work/service.out" &
    service=$!
    exec 5> "$work/told"
    wait_for 30 grep -qx ready "$work/service.out" || fail "the stand-in service did not start"
}
tell() { echo "$1" >&5; }
stop_service() {
    exec 5>&-
    rm "$work/told"
    kill "$service"
    wait "$service" 2>/dev/null || true
}
stop_program() { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; }

any_clock() { sed -E 's/将于 [0-9]{2}:[0-9]{2} 关机/将于 HH:MM 关机/' "$log"; }
logged() { any_clock | grep -qxF "$1"; }
logged_exactly() { grep -qxF "$1" "$log"; }
logged_as() { [[ "$(any_clock)" == "$1" ]] || fail "$2; the log holds:"$'\n'"$(cat "$log")"; }
no_calls() { [[ ! -s "$calls" ]] || fail "$1: $(cat "$calls")"; }
with_stand_ins() { check_stand_ins "$work/stubs"; "$@"; }

# count_to_the_command: types a count of 3 and waits for the shutdown command, which comes after
# three one-second pauses, and not much later.
count_to_the_command() {
    : > "$calls"
    paste_into_status_line 3
    local typed_at
    typed_at=$(date +%s%N)
    wait_for 60 grep -qx "systemctl poweroff" "$calls" || fail "no shutdown command"
    local took_ms
    took_ms=$(milliseconds_since "$typed_at")
    (( took_ms >= 2900 && took_ms <= 15000 )) || fail "the command came after $took_ms ms"
}

# The clock time, hours and minutes, a given number of seconds after the time given in seconds.
clock_after() { date -d "@$(($1 + $2))" +%H:%M; }

echo "A count of 64 warns when it shows 60, and only then, with the clock time of the shutdown"
start_service
with_stand_ins start_program "$program"
paste_into_status_line 64
typed_at=$(date +%s%N)
wait_for 30 grep -q "^Notify" "$log" || fail "no warning"
took_ms=$(milliseconds_since "$typed_at")
# The clock time is counted when the warning is made, between the paste and now.
logged_exactly "$(notified 60秒后关机 1 "$(clock_after "${typed_at:0:10}" 60)")" ||
    logged_exactly "$(notified 60秒后关机 1 "$(clock_after "$(date +%s)" 60)")" ||
    fail "not the clock time of the shutdown: $(cat "$log")"
# 63, 62 and 61 come first: three pauses before the turn that shows 60.
(( took_ms >= 2900 )) || fail "warned after only $took_ms ms"
sleep 3
logged_as "GetCapabilities"$'\n'"$(notified 60秒后关机 1)" "not one warning at 60"
clear_status_line
wait_for 10 logged "CloseNotification 1" || fail "not withdrawn when the line was cleared"

echo "A count of 8 warns at once, and clearing the line withdraws it"
paste_into_status_line 8
wait_for 10 logged "$(notified 7秒后关机 2)" || fail "no warning at once: $(cat "$log")"
clear_status_line
wait_for 10 logged "CloseNotification 2" || fail "not withdrawn when the line was cleared"

echo "取消关机 stops the count: no shutdown follows"
paste_into_status_line 8
wait_for 10 logged "$(notified 7秒后关机 3)" || fail "no warning: $(cat "$log")"
tell "invoke 3 cancel"
wait_for 10 logged "invoked 3 cancel" || fail "the stand-in did not invoke the action"
sleep 10
no_calls "a shutdown after 取消关机"
! logged "CloseNotification 3" || fail "a notification closed by the desktop was closed again"

echo "推迟10分钟 puts the count off by ten minutes and takes the warning away; the file stays as set"
cp 关机.txt set.txt
paste_into_status_line 60
wait_for 10 logged "$(notified 59秒后关机 4)" || fail "no warning: $(cat "$log")"
tell "invoke 4 postpone"
wait_for 10 logged "CloseNotification 4" || fail "the warning stayed after 推迟10分钟: $(cat "$log")"
count_in_line() { local text; text=$(status_line); echo "${text%秒后关机}"; }
counts_within() {
    local count
    count=$(count_in_line)
    [[ "$count" =~ ^[0-9]+$ ]] && (( count > $1 && count < $2 ))
}
counts_within 600 660 || fail "not put off: '$(status_line)'"
before=$(count_in_line)
wait_for 10 counts_within 600 "$before" || fail "the count put off does not run: '$(status_line)'"
cmp -s 关机.txt set.txt || fail "settings file changed to '$(cat 关机.txt)'"
no_calls "a shutdown after 推迟10分钟"
clear_status_line
rm set.txt

echo "Closing the window withdraws the warning"
paste_into_status_line 30
wait_for 10 logged "$(notified 29秒后关机 5)" || fail "no warning: $(cat "$log")"
click_close
wait_for 5 has_ended || fail "program still running after close"
wait "$pid" || fail "program exited with status $?"
wait_for 10 logged "CloseNotification 5" || fail "not withdrawn at close"
no_calls "a shutdown after close"
! grep -qxF "$not_shown_line" "$work/stderr.log" || fail "standard error: $(cat "$work/stderr.log")"
stop_service

echo "No service: counts of 3 reach the command on time, with one line on standard error"
with_stand_ins start_program "$program"
count_to_the_command
count_to_the_command
stop_program
[[ $(grep -cxF "$not_shown_line" "$work/stderr.log") -eq 1 ]] ||
    fail "standard error holds: $(cat "$work/stderr.log")"

echo "A service that never answers: the count of 3 reaches the command on time, closing is prompt"
start_service --never-answer
with_stand_ins start_program "$program"
count_to_the_command
logged_as "GetCapabilities" "not asked"
click_close
wait_for 5 has_ended || fail "program still running after close"
wait "$pid" || fail "program exited with status $?"
stop_service

echo "PASS"

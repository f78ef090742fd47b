#!/usr/bin/env bash
# The cost of waiting: a program is started on the X display, a count is typed into its status
# line as a person would, and its CPU time is read when the count starts and again when it ends.
#   idle_load.sh PROCESS_CPU_TIME COUNT front|behind counts|ticks PROGRAM [ARGUMENT...]
# "front" leaves the window active, its cursor blinking in the status line; "behind" then moves
# the keyboard focus away, as when the user goes on working in another window.
# "counts" is for the real program: the measure ends at its (stand-in) shutdown call, which shows
# that the count typed in ran down. "ticks" is for the bare window, which rewrites its line by
# itself: the measure ends after as long as the count would take.
# A PROGRAM.exe runs under Wine, in the prefix named by WINEPREFIX: the CPU time is its Wine
# process's, and the typing is done with real input events, since Wine ignores those sent to a
# window.
# Prints one line: CPU milliseconds per minute, the seconds measured, and the peak resident
# memory in KiB over the whole run.
set -euo pipefail

process_cpu_time=$(readlink -f "$1")
count=$2
place=$3
kind=$4
program=$(readlink -f "$5")
shift 5
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../tests/support/stand_ins.sh"

work=$(mktemp -d)
trap 'kill "${pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir "$work/run"
make_stand_ins "$work/stand-ins" "$work/calls.log"
export PATH="$work/stand-ins:$PATH"

launcher=()
expected_call="systemctl poweroff"
if [[ "$program" == *.exe ]]; then
    launcher=(wine)
    expected_call="shutdown -s -t 0 "
    # The command processor finds the prefix's stand-in shutdown.exe, which records here.
    export SHUTDOWN_STAND_IN_LOG="Z:${work//\//\\}\\calls.log"
fi

fail() { echo "idle_load: $*" >&2; exit 1; }
now_ns() { date +%s%N; }
has_called() { [[ -s "$work/calls.log" ]]; }
has_ended() {
    if [[ "$kind" == counts ]]; then
        has_called
    else
        (($(now_ns) - started_ns >= count * 1000000000))
    fi
}

# Clicks into the status line, at (200, 198) of the client area, selects its text and types the
# count over it.
type_into_status_line() {
    if ((${#launcher[@]} == 0)); then
        xdotool mousemove --window "$window" 200 198 click 1
        xdotool key --window "$window" ctrl+a
        xdotool type --window "$window" "$count"
        return
    fi
    # Wine draws the frame into the window itself: a border on three sides, the caption on top.
    local X Y WIDTH HEIGHT SCREEN WINDOW border
    eval "$(xdotool getwindowgeometry --shell "$window")"
    border=$(((WIDTH - 400) / 2))
    xdotool mousemove $((X + border + 200)) $((Y + HEIGHT - border - 225 + 198)) click 1
    xdotool key ctrl+a
    xdotool type "$count"
}

cd "$work/run"
check_stand_ins "$work/stand-ins"
"${launcher[@]}" "$program" "$@" 2> "$work/stderr.log" &
pid=$!

window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$pid" | head -n 1) ||
    fail "no window appeared"
# The program's first turn, a second after start, writes the idle text that the count replaces.
sleep 1.5
type_into_status_line
if [[ "$place" == behind ]]; then
    xdotool windowfocus "$(xdotool search --maxdepth 0 --name '')"
fi
started_ns=$(now_ns)
started_cpu_ns=$("$process_cpu_time" "$pid")

deadline=$((SECONDS + count + 10))
until has_ended; do
    ((SECONDS < deadline)) || fail "the count typed in did not run out"
    sleep 0.05
done
ended_cpu_ns=$("$process_cpu_time" "$pid")
ended_ns=$(now_ns)
peak_rss_kib=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
elapsed_ms=$(((ended_ns - started_ns) / 1000000))

if [[ "$kind" == counts ]]; then
    [[ "$(tr -d '\r' < "$work/calls.log")" == "$expected_call" ]] || fail "calls: $(cat "$work/calls.log")"
    # A typed count waits two seconds for the typing to end, then runs down a turn a second, and
    # the turn after 0 calls: count + 2 seconds from the last key, less the part of a second
    # since then that typing the digits took, and a little more for the call.
    ((elapsed_ms >= (count + 1) * 1000 && elapsed_ms <= (count + 4) * 1000)) ||
        fail "a count of $count ran out after $elapsed_ms ms"
elif has_called; then
    fail "the bare window made a shutdown call"
fi

awk -v cpu=$((ended_cpu_ns - started_cpu_ns)) -v ms="$elapsed_ms" -v rss="$peak_rss_kib" \
    'BEGIN { printf "%.1f %.1f %d\n", cpu / 1e6 / (ms / 60000), ms / 1000, rss }'

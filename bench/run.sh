#!/usr/bin/env bash
# The benchmarks: installs what is missing, builds the program, a bare Qt window and the
# measuring tools in release mode, and the Windows program with a bare Win32 window as they ship,
# measures them all in one run on an X display of its own, the Windows ones under Wine, and
# prints two tables. Takes about seven minutes; nothing here runs under CTest.
#   bench/run.sh
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${BUILD_DIR:-$root/build-bench}"
windows_build="${WINDOWS_BUILD_DIR:-$root/build-bench-windows}"
start_up_runs=31
idle_count=30

tools="$build/bench"

# Builds, then runs the measurements on an X server of their own, with a runtime folder of their
# own as a desktop session has.
if [[ "${1:-}" != --on-display ]]; then
    "$root/scripts/install-deps.sh" --bench --windows
    cmake -S "$root" --preset default -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
        -DSHUTDOWN_TIMER_BENCHMARKS=ON > /dev/null
    cmake --build "$build"
    cmake -S "$root" --preset windows -B "$windows_build" -DBUILD_TESTING=OFF \
        -DSHUTDOWN_TIMER_BENCHMARKS=ON > /dev/null
    cmake --build "$windows_build" --target shutdown-timer bare_window_win32
    exec bash "$root/tests/support/with_xvfb.sh" -s 1024x768x24 bash "$0" --on-display
fi

# The Wine prefix of the Windows measurements, with its server, goes at the end.
stop_wine() {
    [[ -n "${WINEPREFIX:-}" ]] && wineserver -k 2>/dev/null || true
    bash "$root/tests/win32/wine_prefix.sh" remove "$windows_build"
}
work=$(mktemp -d)
trap 'stop_wine; rm -rf "$work"' EXIT

results="$work/results"
# Runs a measurement and files its figures under the given names. It runs on D-Bus buses of its
# own, so that a count asks no real service to keep the machine awake.
measure() {
    local names=$1 figures
    shift
    figures=$(bash "$root/tests/support/with_private_buses.sh" "$@")
    paste -d ' ' <(tr ' ' '\n' <<< "$names") <(tr ' ' '\n' <<< "$figures") >> "$results"
}

echo "Measuring start-up and memory, $start_up_runs runs each..." >&2
measure "start_us start_kib base_us base_kib" bash "$root/bench/start_up.sh" \
    "$tools/first_frame" "$start_up_runs" stop "$build/shutdown-timer" wait "$tools/bare_window"
echo "Measuring one turn..." >&2
measure "turn_median turn_p99 repaint_median repaint_p99 turns" "$tools/turn_bench"
echo "Measuring the lateness of a count, about 21 s..." >&2
measure "late_per_turn late_total late_turns" "$tools/lateness_bench"
echo "Measuring idle load, in front and behind, about $((4 * idle_count + 20)) s..." >&2
# On buses of their own: at zero the program asks the desktop's session manager to power off,
# which the stand-in commands on the PATH would not catch.
on_buses=(bash "$root/tests/support/with_private_buses.sh")
for place in front behind; do
    measure "${place}_ms ${place}_seconds ${place}_kib" "${on_buses[@]}" \
        bash "$root/bench/idle_load.sh" \
        "$tools/process_cpu_time" "$idle_count" "$place" counts "$build/shutdown-timer"
    measure "base_${place}_ms base_${place}_seconds base_${place}_kib" "${on_buses[@]}" \
        bash "$root/bench/idle_load.sh" \
        "$tools/process_cpu_time" "$idle_count" "$place" ticks "$tools/bare_window" tick
done

# Under Wine: a prefix of its own, booted once, and its server kept running between the starts,
# as Windows is there before a program starts.
export LC_ALL=C.UTF-8 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
echo "Making a Wine prefix..." >&2
bash "$root/tests/win32/wine_prefix.sh" create "$windows_build" > /dev/null 2>&1
export WINEPREFIX
WINEPREFIX=$(cat "$windows_build/wine-prefix-path")
wineserver -p
windows_program="$windows_build/shutdown-timer.exe"
windows_baseline="$windows_build/bench/bare_window_win32.exe"

echo "Measuring the Windows program's start-up and memory under Wine, $start_up_runs runs each..." >&2
measure "win_start_us win_start_kib win_base_us win_base_kib" bash "$root/bench/start_up.sh" \
    "$tools/first_frame" "$start_up_runs" still "$windows_program" still "$windows_baseline" wine
echo "Measuring its idle load under Wine, in front and behind, about $((4 * idle_count + 20)) s..." >&2
for place in front behind; do
    measure "win_${place}_ms win_${place}_seconds win_${place}_kib" bash "$root/bench/idle_load.sh" \
        "$tools/process_cpu_time" "$idle_count" "$place" counts "$windows_program"
    measure "win_base_${place}_ms win_base_${place}_seconds win_base_${place}_kib" \
        bash "$root/bench/idle_load.sh" \
        "$tools/process_cpu_time" "$idle_count" "$place" ticks "$windows_baseline" tick
done
echo "start_up_runs $start_up_runs" >> "$results"

bash "$root/bench/table.sh" "$results"

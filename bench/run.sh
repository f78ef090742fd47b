#!/usr/bin/env bash
# The benchmarks: installs what is missing, builds the program, a bare Qt window and the
# measuring tools in release mode, and the Windows program with a bare Win32 window as they ship,
# measures them all in one run on an X display of its own, the Windows ones under Wine with a
# window manager, and prints two tables. A measurement that fails says so in its rows, and the
# rest is still measured and printed. Takes about seven minutes; nothing here runs under CTest.
# Given linux or windows, it measures that system's program only.
#   bench/run.sh [linux|windows]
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
    parts=${1:-linux windows}
    [[ "$parts" =~ ^(linux|windows|linux windows)$ ]] || {
        echo "Unknown part '$parts': use linux or windows, or nothing for both." >&2
        exit 2
    }
    "$root/scripts/install-deps.sh" --bench --windows
    # The Linux build holds the measuring tools that the Windows part uses too.
    cmake -S "$root" --preset default -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
        -DSHUTDOWN_TIMER_BENCHMARKS=ON > /dev/null
    cmake --build "$build"
    if [[ "$parts" == *windows* ]]; then
        cmake -S "$root" --preset windows -B "$windows_build" -DBUILD_TESTING=OFF \
            -DSHUTDOWN_TIMER_BENCHMARKS=ON > /dev/null
        cmake --build "$windows_build" --target shutdown-timer bare_window_win32 \
            bench_shutdown_stand_in
    fi
    exec bash "$root/tests/support/with_xvfb.sh" -s 1024x768x24 bash "$0" --on-display "$parts"
fi
parts=$2

# The Wine prefix of the Windows measurements, with its server, and the window manager go at the
# end.
stop_wine() {
    [[ -n "${WINEPREFIX:-}" ]] && wineserver -k 2>/dev/null || true
    bash "$root/tests/win32/wine_prefix.sh" remove "$windows_build"
    [[ -n "${window_manager:-}" ]] && kill "$window_manager" 2>/dev/null || true
}
work=$(mktemp -d)
trap 'stop_wine; rm -rf "$work"' EXIT

results="$work/results"
echo "parts $parts" > "$results"
# Files each of the given names as failed.
failed() {
    local name
    for name in $1; do echo "$name failed" >> "$results"; done
}
# Runs a measurement and files its figures under the given names; a measurement that fails is
# filed as failed and the run goes on. It runs on D-Bus buses of its own, so that a count asks no
# real service to keep the machine awake.
measure() {
    local names=$1 figures
    shift
    if figures=$(bash "$root/tests/support/with_private_buses.sh" "$@") &&
        [[ $(wc -w <<< "$figures") -eq $(wc -w <<< "$names") ]]; then
        paste -d ' ' <(tr ' ' '\n' <<< "$names") <(tr ' ' '\n' <<< "$figures") >> "$results"
    else
        echo "The measurement of $names failed; its rows say so." >&2
        failed "$names"
    fi
}
echo "start_up_runs $start_up_runs" >> "$results"
echo "idle_count $idle_count" >> "$results"

measure_linux() {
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
    local on_buses=(bash "$root/tests/support/with_private_buses.sh")
    for place in front behind; do
        measure "${place}_ms ${place}_seconds ${place}_kib" "${on_buses[@]}" \
            bash "$root/bench/idle_load.sh" \
            "$tools/process_cpu_time" "$idle_count" "$place" counts "$build/shutdown-timer"
        measure "base_${place}_ms base_${place}_seconds base_${place}_kib" "${on_buses[@]}" \
            bash "$root/bench/idle_load.sh" \
            "$tools/process_cpu_time" "$idle_count" "$place" ticks "$tools/bare_window" tick
    done
}

windows_names="win_start_us win_start_kib win_base_us win_base_kib"
for place in front behind; do
    windows_names+=" win_${place}_ms win_${place}_seconds win_${place}_kib"
    windows_names+=" win_base_${place}_ms win_base_${place}_seconds win_base_${place}_kib"
done

# A window manager on the display, as a desktop has: without one, Wine waits 2 s for a window or a
# notification-area icon to be withdrawn, which the count's last turn does.
start_window_manager() {
    openbox --sm-disable > "$work/openbox.log" 2>&1 &
    window_manager=$!
    local tries
    for ((tries = 0; tries < 100; tries++)); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id' && return 0
        sleep 0.1
    done
    return 1
}

# Under Wine: a prefix of its own, booted once, and its server kept running between the starts,
# as Windows is there before a program starts.
measure_windows() {
    export LC_ALL=C.UTF-8 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    echo "Starting a window manager and making a Wine prefix..." >&2
    if ! start_window_manager; then
        echo "No window manager started: $(cat "$work/openbox.log")" >&2
        failed "$windows_names"
        return
    fi
    if ! bash "$root/tests/win32/wine_prefix.sh" create "$windows_build" \
        "$windows_build/bench/bench_shutdown_stand_in.exe" > "$work/wine_prefix.log" 2>&1; then
        echo "No Wine prefix: $(cat "$work/wine_prefix.log")" >&2
        failed "$windows_names"
        return
    fi
    export WINEPREFIX
    WINEPREFIX=$(cat "$windows_build/wine-prefix-path")
    wineserver -p
    local program="$windows_build/shutdown-timer.exe"
    local baseline="$windows_build/bench/bare_window_win32.exe"

    echo "Measuring the Windows program's start-up and memory under Wine, $start_up_runs runs each..." >&2
    measure "win_start_us win_start_kib win_base_us win_base_kib" bash "$root/bench/start_up.sh" \
        "$tools/first_frame" "$start_up_runs" still "$program" still "$baseline" wine
    echo "Measuring its idle load under Wine, in front and behind, about $((4 * idle_count + 20)) s..." >&2
    for place in front behind; do
        measure "win_${place}_ms win_${place}_seconds win_${place}_kib" \
            bash "$root/bench/idle_load.sh" \
            "$tools/process_cpu_time" "$idle_count" "$place" counts "$program"
        measure "win_base_${place}_ms win_base_${place}_seconds win_base_${place}_kib" \
            bash "$root/bench/idle_load.sh" \
            "$tools/process_cpu_time" "$idle_count" "$place" ticks "$baseline" tick
    done
}

[[ "$parts" != *linux* ]] || measure_linux
[[ "$parts" != *windows* ]] || measure_windows

bash "$root/bench/table.sh" "$results"

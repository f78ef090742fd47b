#!/usr/bin/env bash
# Prints the benchmarks' tables, in Markdown, from a file of "name figure" lines that run.sh made:
# the Linux program's, then the Windows program's under Wine, each if it was measured. A figure
# whose measurement failed is "failed", and so is every cell that it goes into.
#   table.sh RESULTS
set -euo pipefail

declare -A figure
while read -r name value; do
    figure[$name]=$value
done < "$1"

# Whether the expression uses a figure that failed.
failed_in() {
    local name
    for name in "${!figure[@]}"; do
        [[ "${figure[$name]}" == failed && " $1 " =~ [^a-z_]${name}[^a-z_0-9] ]] && return 0
    done
    return 1
}

# Formats an awk expression over the figures, e.g. scaled "start_us / 1000" "%.1f".
scaled() {
    local expression=$1 format=$2 assignments=() name
    if failed_in "$expression"; then
        echo "failed"
        return
    fi
    for name in "${!figure[@]}"; do
        assignments+=(-v "$name=${figure[$name]}")
    done
    awk "${assignments[@]}" "BEGIN { printf \"$format\", $expression }"
}

# "yes" when the expression holds, else "**no**".
met() {
    if failed_in "$1"; then
        echo "**failed**"
        return
    fi
    [[ $(scaled "($1) ? 1 : 0" "%d") == 1 ]] && echo "yes" || echo "**no**"
}

# The whole seconds that a count measured took, or the count's own when it failed.
count_seconds() {
    local seconds=${figure[$1]}
    [[ "$seconds" == failed ]] && seconds=${figure[idle_count]}
    echo "${seconds%.*}"
}

row() { printf '| %s | %s | %s | %s | %s | %s |\n' "$@"; }

cpu=$(awk -F ': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)
echo "Machine: $cpu, $(nproc) logical CPUs (nproc), load average $(cut -d ' ' -f 1-3 /proc/loadavg) at the end."

linux_table() {
    echo
    row "What" "Program" "Bare Qt window" "Ratio" "Goal" "Met"
    row "---" "---:" "---:" "---:" "---" "---"
    row "Start-up to the first painted frame, median of ${figure[start_up_runs]} (ms)" \
        "$(scaled "start_us / 1000" "%.1f")" "$(scaled "base_us / 1000" "%.1f")" \
        "$(scaled "start_us / base_us" "%.2f")" "≤ 1.10 ×" "$(met "start_us <= 1.10 * base_us")"
    row "Peak resident memory up to the first frame, median (MiB)" \
        "$(scaled "start_kib / 1024" "%.1f")" "$(scaled "base_kib / 1024" "%.1f")" \
        "$(scaled "start_kib / base_kib" "%.2f")" "≤ 1.10 ×" "$(met "start_kib <= 1.10 * base_kib")"
    row "Peak resident memory over a $(count_seconds front_seconds) s count (MiB)" \
        "$(scaled "front_kib / 1024" "%.1f")" "$(scaled "base_kib / 1024" "%.1f")" \
        "$(scaled "front_kib / base_kib" "%.2f")" "≤ 1.10 ×" "$(met "front_kib <= 1.10 * base_kib")"
    row "One turn, round trip to the GUI thread and back, median of ${figure[turns]} (µs)" \
        "$(scaled "turn_median" "%.1f")" "" "" "< 100 µs" "$(met "turn_median < 100")"
    row "One turn, round trip, 99th percentile (µs)" \
        "$(scaled "turn_p99" "%.1f")" "" "" "< 1000 µs" "$(met "turn_p99 < 1000")"
    row "One turn with the repaint it causes, median / 99th percentile (µs)" \
        "$(scaled "repaint_median" "%.1f") / $(scaled "repaint_p99" "%.1f")" "" "" "" ""
    row "Lateness of a ${figure[late_turns]}-turn count, per turn (µs; in all)" \
        "$(scaled "late_per_turn" "%.1f") ($(scaled "late_total / 1000" "%.2f") ms)" "" "" \
        "< 200 µs" "$(met "late_per_turn < 200 && late_per_turn > -200")"
    row "Idle load, window in front, cursor blinking in the status line (ms CPU per minute)" \
        "$(scaled "front_ms" "%.1f")" "$(scaled "base_front_ms" "%.1f")" \
        "$(scaled "front_ms / base_front_ms" "%.2f")" "< 50 ms" "$(met "front_ms < 50")"
    row "Idle load, window behind another (ms CPU per minute)" \
        "$(scaled "behind_ms" "%.1f")" "$(scaled "base_behind_ms" "%.1f")" \
        "$(scaled "behind_ms / base_behind_ms" "%.2f")" "≤ 1.00 ×" "$(met "behind_ms <= base_behind_ms")"
}

windows_table() {
    echo
    echo "The Windows program under $(wine --version 2>/dev/null), on the same display with openbox:"
    echo
    row "What" "Program" "Bare Win32 window" "Ratio" "Goal" "Met"
    row "---" "---:" "---:" "---:" "---" "---"
    row "Start-up to the window fully drawn, median of ${figure[start_up_runs]} (ms)" \
        "$(scaled "win_start_us / 1000" "%.1f")" "$(scaled "win_base_us / 1000" "%.1f")" \
        "$(scaled "win_start_us / win_base_us" "%.2f")" "≤ 1.30 ×" \
        "$(met "win_start_us <= 1.30 * win_base_us")"
    row "Peak resident memory of its Wine process up to then, median (MiB)" \
        "$(scaled "win_start_kib / 1024" "%.1f")" "$(scaled "win_base_kib / 1024" "%.1f")" \
        "$(scaled "win_start_kib / win_base_kib" "%.2f")" "≤ 1.10 ×" \
        "$(met "win_start_kib <= 1.10 * win_base_kib")"
    row "Peak resident memory over a $(count_seconds win_front_seconds) s count (MiB)" \
        "$(scaled "win_front_kib / 1024" "%.1f")" "$(scaled "win_base_front_kib / 1024" "%.1f")" \
        "$(scaled "win_front_kib / win_base_front_kib" "%.2f")" "≤ 1.10 ×" \
        "$(met "win_front_kib <= 1.10 * win_base_front_kib")"
    row "CPU of its Wine process over the count, window in front, cursor blinking (ms per minute)" \
        "$(scaled "win_front_ms" "%.1f")" "$(scaled "win_base_front_ms" "%.1f")" \
        "$(scaled "win_front_ms / win_base_front_ms" "%.2f")" "" ""
    row "The same, window behind another (ms per minute)" \
        "$(scaled "win_behind_ms" "%.1f")" "$(scaled "win_base_behind_ms" "%.1f")" \
        "$(scaled "win_behind_ms / win_base_behind_ms" "%.2f")" "" ""
}

[[ "${figure[parts]}" != *linux* ]] || linux_table
[[ "${figure[parts]}" != *windows* ]] || windows_table

#!/usr/bin/env bash
# Start-up and peak memory of the program and of its bare window, measured the same way from
# outside by first_frame, in runs that take turns so that a change in the machine's load touches
# both alike. Each program starts in a scratch folder of its own; the program's settings file is
# made by a first run that is not counted, as a user's would have been long ago.
#   start_up.sh FIRST_FRAME RUNS PROGRAM_MODE PROGRAM BASELINE_MODE BASELINE [LAUNCHER]
# The modes are first_frame's (wait, stop or still); a launcher, such as wine, starts both.
# Prints one line: the medians of the program's microseconds to its first frame, its peak
# resident KiB, then the same two for the baseline.
set -euo pipefail

first_frame=$(readlink -f "$1")
runs=$2
program_mode=$3
program=$(readlink -f "$4")
baseline_mode=$5
baseline=$(readlink -f "$6")
launcher=("${@:7}")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../tests/support/stand_ins.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/program" "$work/baseline" "$work/samples"
make_stand_ins "$work/stand-ins" "$work/calls.log"
export PATH="$work/stand-ins:$PATH"
# Under Wine the command processor finds the prefix's stand-in shutdown.exe, which records here.
export SHUTDOWN_STAND_IN_LOG="Z:${work//\//\\}\\program\\calls.log"

measure_program() {
    check_stand_ins "$work/stand-ins"
    (cd "$work/program" && "$first_frame" "$program_mode" "${launcher[@]}" "$program") \
        >> "$work/samples/program"
}
measure_baseline() {
    (cd "$work/baseline" && "$first_frame" "$baseline_mode" "${launcher[@]}" "$baseline") \
        >> "$work/samples/baseline"
}

# Column N of a file of samples, its median.
median() {
    cut -d ' ' -f "$2" "$1" | sort -n |
        awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Warm-up: the loader's and fontconfig's caches, and the program's settings file.
measure_program
measure_baseline
: > "$work/samples/program"
: > "$work/samples/baseline"

for ((run = 0; run < runs; run++)); do
    if ((run % 2 == 0)); then
        measure_program
        measure_baseline
    else
        measure_baseline
        measure_program
    fi
done

[[ ! -s "$work/calls.log" && ! -e "$work/program/calls.log" ]] ||
    { echo "start_up: a shutdown command was called" >&2; exit 1; }
echo "$(median "$work/samples/program" 1) $(median "$work/samples/program" 2)" \
    "$(median "$work/samples/baseline" 1) $(median "$work/samples/baseline" 2)"

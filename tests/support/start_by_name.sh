#!/usr/bin/env bash
# Starts an installed program by its bare name, as a menu or a terminal does, from a fresh working
# directory, with stand-ins for the shutdown commands first on the PATH and BIN_FOLDER next. Checks
# that the link there runs the program beside its assets folder, that the window appears with
# every picture found and the settings file made in the working directory, and that the window's
# close button ends it without a shutdown call. Run it under tests/support/with_xvfb.sh.
#   start_by_name.sh BIN_FOLDER
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/stand_ins.sh"
bin_folder=$(cd "$1" && pwd)

work=$(mktemp -d)
trap 'kill "${pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
make_stand_ins "$work/stand-ins" "$work/calls.log"
export PATH="$work/stand-ins:$bin_folder:$PATH"

fail() { echo "FAIL: $*" >&2; exit 1; }

[[ "$(command -v shutdown-timer)" == "$bin_folder/shutdown-timer" ]] ||
    fail "shutdown-timer resolves to '$(command -v shutdown-timer)', not $bin_folder's"
program=$(readlink -f "$bin_folder/shutdown-timer")
[[ -x "$program" && -d "$(dirname "$program")/assets" ]] ||
    fail "$bin_folder/shutdown-timer leads to $program, which has no assets folder beside it"

mkdir "$work/run"
cd "$work/run"
check_stand_ins "$work/stand-ins"
shutdown-timer 2> "$work/stderr.log" &
pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$pid" | head -n 1) ||
    fail "no window appeared: $(cat "$work/stderr.log")"
[[ "$(readlink "/proc/$pid/exe")" == "$program" ]] || fail "another program runs: $(readlink "/proc/$pid/exe")"
# The pictures are loaded before the window is shown; each one missing is named on standard error.
! grep -q "Cannot load picture" "$work/stderr.log" || fail "pictures missing: $(cat "$work/stderr.log")"
[[ "$(cat 关机.txt)" == "time=3600" ]] || fail "no settings file in the working directory"

xdotool mousemove --window "$window" 15 14 click 1
timeout 10 tail --pid="$pid" -f /dev/null || fail "still running 10 s after its close button"
wait "$pid" || fail "exited with status $?"
[[ ! -s "$work/calls.log" ]] || fail "shutdown called: $(cat "$work/calls.log")"
echo "PASS: $bin_folder/shutdown-timer started by its bare name, with its pictures"

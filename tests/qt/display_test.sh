#!/usr/bin/env bash
# Starts the real program without a display it can use (run it under tests/support/with_xvfb.sh and
# tests/support/with_private_buses.sh), with stand-ins for the shutdown commands first on PATH.
#   display_test.sh PATH-TO-PROGRAM
set -euo pipefail

program=$(readlink -f "$1")
work=$(mktemp -d)
trap 'kill "${pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT

source "$(dirname "${BASH_SOURCE[0]}")/../support/program_helpers.sh"

make_stand_ins "$work/stubs" "$work/calls.log"
export PATH="$work/stubs:$PATH"
# A runtime folder of its own, where no compositor listens.
mkdir -m 700 "$work/runtime" "$work/run"
export XDG_RUNTIME_DIR="$work/runtime"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
cd "$work/run"

echo "No display at all: one plain line and exit status 1, with no abort"
check_stand_ins "$work/stubs"
status=0
env -u DISPLAY timeout 30 "$program" 2> "$work/stderr.log" || status=$?
[[ $status -eq 1 ]] || fail "exit status $status: $(cat "$work/stderr.log")"
[[ "$(cat "$work/stderr.log")" == "shutdown-timer: no graphical display: start shutdown-timer from a desktop session" ]] ||
    fail "standard error: $(cat "$work/stderr.log")"
[[ -z "$(ls)" ]] || fail "left in the working directory: $(ls)"

echo "A Wayland display that nobody serves, and no X display: the same line and exit status 1"
check_stand_ins "$work/stubs"
status=0
env -u DISPLAY WAYLAND_DISPLAY=nowhere timeout 30 "$program" 2> "$work/stderr.log" || status=$?
[[ $status -eq 1 ]] || fail "exit status $status: $(cat "$work/stderr.log")"
[[ "$(cat "$work/stderr.log")" == "shutdown-timer: no graphical display: start shutdown-timer from a desktop session" ]] ||
    fail "standard error: $(cat "$work/stderr.log")"

echo "An X display that no server serves, and no Wayland: the line names it, exit status 1"
check_stand_ins "$work/stubs"
status=0
# Xvfb takes the lowest free numbers; nothing listens this high.
DISPLAY=:59531 timeout 30 "$program" 2> "$work/stderr.log" || status=$?
[[ $status -eq 1 ]] || fail "exit status $status: $(cat "$work/stderr.log")"
[[ "$(cat "$work/stderr.log")" == "shutdown-timer: no graphical display: no X server answers at :59531" ]] ||
    fail "standard error: $(cat "$work/stderr.log")"

echo "A Wayland display that nobody serves, and an X display: the window shows on X"
check_stand_ins "$work/stubs"
WAYLAND_DISPLAY=nowhere start_program "$program"
tr '\0' '\n' < "/proc/$pid/environ" | grep -qxF "WAYLAND_DISPLAY=nowhere" ||
    fail "started without WAYLAND_DISPLAY=nowhere"
click_close
wait_for 10 has_ended || fail "still running after the close button"
wait "$pid" || fail "exited with status $?"
[[ ! -s "$work/calls.log" ]] || fail "shutdown called: $(cat "$work/calls.log")"

echo "PASS"

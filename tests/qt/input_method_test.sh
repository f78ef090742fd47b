#!/usr/bin/env bash
# The real program under a real input method: IBus with its pinyin engine, on the test's own X
# display and session bus (run it under tests/support/with_xvfb.sh and
# tests/support/with_private_buses.sh), with a home folder of its own so that nothing of the
# machine's IBus settings is read or written. A composition in the status line holds the count
# and is never rewritten, however long it stays open.
#   input_method_test.sh PATH-TO-PROGRAM
set -euo pipefail

program=$(readlink -f "$1")
work=$(mktemp -d)
trap 'kill "${pid:-}" "${ibus:-}" 2>/dev/null || true; rm -rf "$work"' EXIT

source "$(dirname "${BASH_SOURCE[0]}")/../support/program_helpers.sh"

make_stand_ins "$work/stubs" "$work/calls.log"
export PATH="$work/stubs:$PATH"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache"
export QT_IM_MODULE=ibus
mkdir -p "$work/run" "$HOME"
cd "$work/run"

ibus-daemon --panel=disable --replace > "$work/ibus.log" 2>&1 &
ibus=$!
# The engine can be chosen once the daemon answers on its bus.
# (It exits with 1 even when it has chosen it.)
pinyin_chosen() { ibus engine libpinyin 2> /dev/null; [[ "$(ibus engine 2> /dev/null)" == libpinyin ]]; }
wait_for 30 pinyin_chosen || fail "IBus with its pinyin engine did not start: $(cat "$work/ibus.log")"

calls() { [[ -f "$work/calls.log" ]] && wc -l < "$work/calls.log" || echo 0; }
# Whether the line counts down from the given number, ten turns at the most.
runs_from() {
    local text count
    text=$(status_line)
    count=${text%秒后关机}
    [[ "$text" == *秒后关机 && "$count" =~ ^[0-9]+$ ]] && (( count < $1 && count >= $1 - 10 ))
}

echo "A composition held open past the hold keeps the count where it stood, and then it goes on"
start_program "$program"
type_into_status_line 600
wait_for 30 runs_from 600 || fail "no count: '$(status_line)'"
before=$(status_line)
# The pre-edit "shi" goes at the end of the line, behind the suffix.
xdotool key --window "$window" End
xdotool type --window "$window" shi
sleep 3.5
xdotool key --window "$window" Escape
[[ "$(status_line)" == "$before" ]] ||
    fail "the count went on under the composition: '$before', then '$(status_line)'"
changed() { [[ "$(status_line)" != "$before" ]]; }
wait_for 30 changed || fail "the count stayed at '$before' after the composition"
wait_for 30 runs_from 600 || fail "no count after the composition: '$(status_line)'"
[[ $(calls) -eq 0 ]] || fail "shutdown called: $(cat "$work/calls.log")"
stop_program

echo "PASS"

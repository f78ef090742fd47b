#!/usr/bin/env bash
# Takes packaging/linux/screenshot.png, the screenshot that the AppStream metadata shows: the real
# window on a 200 % screen with a countdown of an hour and a half running, with stand-ins for the
# shutdown commands first on the PATH. Publish it at the address in cmake/linux_metadata.cmake.
#   scripts/take-screenshot.sh [PROGRAM]    (default: build/shutdown-timer)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if [[ "${1:-}" != --on-display ]]; then
    "$root/scripts/install-deps.sh" --screenshot
    exec "$root/tests/support/with_xvfb.sh" -s 1600x1200x24 bash "$0" --on-display "$@"
fi
program=$(readlink -f "${2:-$root/build/shutdown-timer}")
output="$root/packaging/linux/screenshot.png"

source "$root/tests/support/stand_ins.sh"
work=$(mktemp -d)
trap 'kill "${pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
make_stand_ins "$work/stand-ins" "$work/calls.log"
export PATH="$work/stand-ins:$PATH"
cd "$work"
check_stand_ins "$work/stand-ins"

QT_SCALE_FACTOR=2 "$program" &
pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$pid" | head -n 1)
# Places in the window, in its pixels at 200 %: the hours and minutes entries, the set button.
xdotool mousemove --window "$window" 194 168 click 1 key ctrl+a type 1
xdotool mousemove --window "$window" 494 168 click 1 key ctrl+a type 30
xdotool mousemove --window "$window" 400 282 click 1
sleep 3.5
import -window "$window" "$output"
[[ ! -s "$work/calls.log" ]] || { echo "a shutdown command was called" >&2; exit 1; }
echo "Wrote $output"

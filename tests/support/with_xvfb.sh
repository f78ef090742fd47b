#!/usr/bin/env bash
# Runs a command on an X server of its own: Xvfb picks a free display itself (-displayfd), so that
# tests running side by side never race for the same display number as xvfb-run -a can. Like a
# desktop session, it has a runtime folder of its own too (XDG_RUNTIME_DIR), where the program
# looks for a copy already running: the programs of tests side by side never meet.
#   with_xvfb.sh [-s WIDTHxHEIGHTxDEPTH] COMMAND [ARGS...]
set -euo pipefail

screen=800x600x24
if [[ "${1:-}" == "-s" ]]; then
    screen=$2
    shift 2
fi

display_file=$(mktemp)
runtime_folder=$(mktemp -d)
# -noreset: by default the server resets once its last client has gone, as when a test ends one
# copy of the program before it starts the next, and a client that connects meanwhile is turned
# away ("could not connect to display").
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3> "$display_file" 2> /dev/null &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; rm -rf "$display_file" "$runtime_folder"' EXIT

# The server writes its display number once it is ready for clients.
for _ in $(seq 300); do
    [[ -s "$display_file" ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
    sleep 0.1
done
[[ -s "$display_file" ]] || { echo "Xvfb gave no display within 30 s" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$display_file")" XDG_RUNTIME_DIR="$runtime_folder"
"$@"

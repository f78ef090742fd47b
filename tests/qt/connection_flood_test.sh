#!/usr/bin/env bash
# The real program, allowed 1024 open files, while its socket for later starts is flooded with
# connections that send nothing, as many as can be made: it holds only a few of them, a count set
# meanwhile is saved, and once the flood is over a later start hands over to it. Run it under
# tests/support/with_xvfb.sh and tests/support/with_private_buses.sh.
#   connection_flood_test.sh PATH-TO-PROGRAM
set -euo pipefail

program=$(readlink -f "$1")
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT

source "$(dirname "${BASH_SOURCE[0]}")/../support/program_helpers.sh"

[[ -d "${XDG_RUNTIME_DIR:-}" ]] || fail "no runtime folder of the test's own: run it under tests/support/with_xvfb.sh"
make_stand_ins "$work/stubs" "$work/calls.log"
export PATH="$work/stubs:$PATH"
mkdir "$work/run"
cd "$work/run"
check_stand_ins "$work/stubs"

descriptors() { ls "/proc/$pid/fd" | wc -l; }

start_program bash -c 'ulimit -n 1024 && exec "$0"' "$program"
[[ "$(cat 关机.txt)" == "time=3600" ]] || fail "settings file holds '$(cat 关机.txt)'"
before=$(descriptors)

echo "A flood of idle connections, up to 1100 at once: the copy holds only a few, and a set is saved"
# Connections that send nothing, made again as soon as the copy drops one, for 12 s.
(ulimit -n 4096 && exec /usr/bin/python3 - "$XDG_RUNTIME_DIR/shutdown-timer.socket" > "$work/flood.out") <<'PYTHON' &
import socket, sys, time
path, held, end = sys.argv[1], [], time.monotonic() + 12
print("flooding", flush=True)
while time.monotonic() < end:
    alive = []
    for connection in held:
        try:
            if connection.recv(1, socket.MSG_DONTWAIT) == b"":
                connection.close()
                continue
        except BlockingIOError:
            pass
        alive.append(connection)
    held = alive
    while len(held) < 1100:
        connection = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        connection.setblocking(False)
        try:
            connection.connect(path)
        except OSError:
            connection.close()
            break
        held.append(connection)
    time.sleep(0.01)
PYTHON
flood=$!
wait_for 30 grep -qx flooding "$work/flood.out" || fail "the flood did not start"
sleep 2
(( $(descriptors) <= before + 16 )) || fail "the copy holds $(descriptors) descriptors, $before before"
type_into_entry 97 2
type_into_entry 247 0
xdotool mousemove --window "$window" 200 141 click 1
wait_for 10 grep -qx 'time=7200' 关机.txt || fail "the set was not saved: '$(cat 关机.txt)'"
(( $(descriptors) <= before + 16 )) || fail "the copy holds $(descriptors) descriptors, $before before"
wait "$flood" || fail "the flood ended with $?"
! grep -q "Cannot save\|cannot answer" "$work/stderr.log" || fail "it said: $(cat "$work/stderr.log")"

echo "After the flood a later start hands over to the copy and ends"
another=$(date +%s%N)
timeout 30 "$program" 2> "$work/another.log" || fail "another start ended with $?: $(cat "$work/another.log")"
(( $(milliseconds_since "$another") < 5000 )) ||
    fail "another start took $(milliseconds_since "$another") ms to end"
[[ ! -s "$work/another.log" ]] || fail "another start said: $(cat "$work/another.log")"
[[ $(xdotool search --onlyvisible --classname shutdown-timer | wc -l) -eq 1 ]] || fail "not one window"
stop_program
echo "PASS"

#!/usr/bin/env bash
# The real program, run by root, where another user of the machine has planted something for it:
# a link under the settings name in that user's folder, and a running copy of their own in a
# runtime folder open to all. Also a settings file made read-only. Run it as root under
# tests/support/with_xvfb.sh and tests/support/with_private_buses.sh; it makes the other user
# itself and removes it at the end. Ends with 77, skipped, for anyone but root.
#   other_user_test.sh PATH-TO-PROGRAM
set -euo pipefail

program=$(readlink -f "$1")
source "$(dirname "${BASH_SOURCE[0]}")/../support/program_helpers.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../support/other_user.sh"

if (( EUID != 0 )); then
    echo "SKIP: only root can make another user"
    exit 77
fi
work=$(mktemp -d)
# The fake copy runs as the other user, a grandchild of this shell: it tells its process id.
fake_copy=
trap 'kill $(jobs -p) $fake_copy 2>/dev/null || true; wait; remove_other_user; rm -rf "$work"' EXIT
make_other_user
chmod 0711 "$work"
make_stand_ins "$work/stubs" "$work/calls.log"
export PATH="$work/stubs:$PATH"
check_stand_ins "$work/stubs"

# What lies at a path, and for a file its owner, group, permissions and content.
state_of() { stat -c '%F %U:%G %a %s' "$1" && if [[ -f "$1" ]]; then cat "$1"; fi; }
count_runs() { grep -q "holds off idle suspend" "$work/stderr.log"; }
saves_refused() { grep -c "^shutdown-timer: Cannot save settings file" "$work/stderr.log"; }
# set_to HOURS MINUTES: types the duration and clicks the set button, which starts a count.
set_to() {
    type_into_entry 97 "$1"
    type_into_entry 247 "$2"
    xdotool mousemove --window "$window" 200 141 click 1
    wait_for 30 count_runs || fail "set started no count: $(cat "$work/stderr.log")"
}

echo "Another user's link under the settings name: set leaves its far end and says why"
mkdir "$work/shared"
chown "$other_user" "$work/shared"
mkdir "$work/system"
printf 'secret' > "$work/system/shadow"
chgrp shadow "$work/system/shadow"
chmod 0640 "$work/system/shadow"
as_other_user ln -s "$work/system/shadow" "$work/shared/关机.txt"
before=$(state_of "$work/system/shadow")
cd "$work/shared"
start_program "$program"
set_to 0 5
[[ "$(state_of "$work/system/shadow")" == "$before" ]] ||
    fail "the far end changed: $(state_of "$work/system/shadow")"
[[ "$(ls -A "$work/system")" == shadow && "$(ls -A "$work/shared")" == 关机.txt && -L 关机.txt ]] ||
    fail "files changed: $(ls -lA "$work/system" "$work/shared")"
grep -qxF "shutdown-timer: Cannot save settings file 关机.txt: A link made by another user" "$work/stderr.log" &&
    [[ $(saves_refused) -eq 1 ]] || fail "standard error: $(cat "$work/stderr.log")"
stop_program

echo "Root's own link to the user's file: set replaces it, and it stays the user's"
mkdir "$work/mine" "$work/theirs"
printf 'time=60' > "$work/theirs/关机.txt"
chown "$other_user:shadow" "$work/theirs/关机.txt"
chmod 0640 "$work/theirs/关机.txt"
ln -s ../theirs/关机.txt "$work/mine/关机.txt"
cd "$work/mine"
start_program "$program"
set_to 2 0
wait_for 10 grep -qx 'time=7200' "$work/theirs/关机.txt" ||
    fail "the far end holds: $(state_of "$work/theirs/关机.txt")"
[[ "$(state_of "$work/theirs/关机.txt")" == "regular file $other_user:shadow 640 9"$'\n'"time=7200" ]] ||
    fail "the far end is now: $(state_of "$work/theirs/关机.txt")"
[[ -L 关机.txt && $(saves_refused) -eq 0 ]] || fail "the link is gone, or: $(cat "$work/stderr.log")"
stop_program

echo "A read-only settings file stays as it is, and the count runs"
mkdir "$work/read-only"
cd "$work/read-only"
printf 'time=60' > 关机.txt
chmod 0444 关机.txt
before=$(state_of 关机.txt)
start_program "$program"
set_to 3 0
[[ "$(state_of 关机.txt)" == "$before" && "$(ls -A)" == 关机.txt ]] ||
    fail "the file changed: $(state_of 关机.txt)"
grep -qxF "shutdown-timer: Cannot save settings file 关机.txt: The file is read-only" "$work/stderr.log" &&
    [[ $(saves_refused) -eq 1 ]] || fail "standard error: $(cat "$work/stderr.log")"
stop_program

echo "Another user's running copy in a runtime folder open to all: the start shows its window"
mkdir -m 1777 "$work/open-runtime"
as_other_user /usr/bin/python3 - "$work/open-runtime" > "$work/fake.out" <<'PYTHON' &
# A fake running copy: it holds the lock and answers every start that it has come forward.
import fcntl, os, socket, sys
folder = sys.argv[1]
lock = open(os.path.join(folder, "shutdown-timer.lock"), "w")
fcntl.flock(lock, fcntl.LOCK_EX)
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind(os.path.join(folder, "shutdown-timer.socket"))
server.listen()
print("ready", os.getpid(), flush=True)
while True:
    connection, _ = server.accept()
    connection.sendall(b"1")
    connection.close()
PYTHON
wait_for 30 grep -q '^ready [0-9]*$' "$work/fake.out" || fail "the fake copy did not start"
fake_copy=$(cut -d ' ' -f 2 "$work/fake.out")
cd "$work/mine"
start_program env XDG_RUNTIME_DIR="$work/open-runtime" "$program"
[[ "$(grep "^shutdown-timer:" "$work/stderr.log")" == "shutdown-timer: cannot tell whether another copy runs ($work/open-runtime is not this user's private folder (owner 0, mode 1777)); starting anyway" ]] ||
    fail "it said: $(cat "$work/stderr.log")"
stop_program

[[ ! -e "$work/calls.log" ]] || fail "shutdown called: $(cat "$work/calls.log")"
echo "PASS"

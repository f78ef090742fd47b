#!/usr/bin/env bash
# Where a start keeps its settings file: one from the desktop's menu, run as the desktop entry's
# command in a launcher's working folder, in the home folder; one from a terminal in the folder it
# was started in. Run it under tests/support/with_xvfb.sh and tests/support/with_private_buses.sh.
# Stand-ins for the shutdown commands come first on PATH.
#   menu_start_test.sh PATH-TO-PROGRAM PATH-TO-DESKTOP-ENTRY
set -euo pipefail

program=$(readlink -f "$1")
entry=$2
work=$(mktemp -d)
trap 'kill "${pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT

source "$(dirname "${BASH_SOURCE[0]}")/../support/program_helpers.sh"

make_stand_ins "$work/stubs" "$work/calls.log"
export PATH="$work/stubs:$PATH"
check_stand_ins "$work/stubs"
mkdir "$work/home" "$work/launcher" "$work/terminal"
export HOME="$work/home"

# The entry's command, the program's path in place of its name; it has no field codes or quotes.
command=$(sed -n 's/^Exec=//p' "$entry")
read -ra words <<< "$command"
[[ "${words[0]}" == shutdown-timer ]] || fail "the desktop entry runs '$command'"
words[0]=$program

echo "From the menu, in the launcher's working folder: the settings file in the home folder"
cd "$work/launcher"
start_program "${words[@]}"
[[ "$(cat "$HOME/关机.txt")" == "time=3600" ]] || fail "no settings file in the home folder"
[[ -z "$(ls -A "$work/launcher")" ]] || fail "the launcher's folder holds $(ls -A "$work/launcher")"
[[ ! -s "$work/stderr.log" ]] || fail "it said: $(cat "$work/stderr.log")"
stop_program

echo "From a terminal: the settings file in the folder it was started in"
cd "$work/terminal"
start_program "$program"
[[ "$(cat 关机.txt)" == "time=3600" ]] || fail "no settings file in the terminal's folder"
stop_program

echo "From the menu, with a home folder that is not there: the working folder, and it says why"
rm "$HOME/关机.txt"
HOME="$work/gone"
cd "$work/launcher"
start_program "${words[@]}"
[[ "$(cat 关机.txt)" == "time=3600" ]] || fail "no settings file in the working folder"
[[ "$(grep "^shutdown-timer:" "$work/stderr.log")" == "shutdown-timer: cannot start in the home folder $work/gone (No such file or directory); the settings file stays in the working folder" ]] ||
    fail "it said: $(cat "$work/stderr.log")"
stop_program
HOME="$work/home"
[[ -z "$(ls -A "$HOME")" ]] || fail "the home folder holds $(ls -A "$HOME")"

[[ ! -s "$work/calls.log" ]] || fail "calls: $(cat "$work/calls.log")"
echo "PASS"

#!/usr/bin/env bash
# Starts the real program with Qt's accessibility bridge on and reads and drives it from the AT-SPI
# bus as a screen reader user would (run it under tests/support/with_xvfb.sh and
# with_private_buses.sh): on the private session bus D-Bus may start the AT-SPI bus and nothing
# else, so that no real notification server starts outside a fence when the count's warning shows;
# stand-ins for the shutdown commands first on PATH.
#   accessibility_test.sh PATH-TO-PROGRAM
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
program=$(readlink -f "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source "$here/../support/stand_ins.sh"
make_stand_ins "$work/stubs" "$work/calls.log"
export PATH="$work/stubs:$PATH"
check_stand_ins "$work/stubs"
mkdir "$work/run"

cp /usr/share/dbus-1/services/org.a11y.Bus.service "$PRIVATE_SESSION_SERVICES/"
# Debian's python3, which has pyatspi, whatever python3 comes first on PATH.
/usr/bin/python3 "$here/accessibility_test.py" "$program" "$work/run"
if [[ -s "$work/calls.log" ]]; then
    echo "FAIL: shutdown called: $(cat "$work/calls.log")" >&2
    exit 1
fi
echo "PASS"

#!/usr/bin/env bash
# Runs a command with a session bus and a system bus of its own: two dbus-daemons on private
# sockets, with no service files but those that a test writes into the session bus's own folder,
# $PRIVATE_SESSION_SERVICES, so that nothing real is ever started on them, and a policy that lets
# the tests' stand-ins take the names that the system's own services have, and reply from another
# connection than the one that was called.
#   with_private_buses.sh COMMAND [ARGS...]
set -euo pipefail

buses=$(mktemp -d)
daemons=()
trap 'kill "${daemons[@]}" 2>/dev/null || true; wait "${daemons[@]}" 2>/dev/null || true; rm -rf "$buses"' EXIT

# start_bus session|system: starts the bus and waits until it takes connections.
start_bus() {
    mkdir "$buses/$1-services"
    cat > "$buses/$1.conf" <<CONFIG
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>$1</type>
  <listen>unix:path=$buses/$1</listen>
  <servicedir>$buses/$1-services</servicedir>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
    <!-- A reply from another connection than the one that took the call: the notifications'
         stand-in sends such replies to show that a reply's sender names no server. -->
    <allow send_type="method_return" send_requested_reply="false"/>
    <allow receive_type="method_return" receive_requested_reply="false"/>
  </policy>
</busconfig>
CONFIG
    # What the daemon says (that it could not raise its descriptor limit, unless root) is shown
    # only when it does not start.
    dbus-daemon --config-file="$buses/$1.conf" --nofork --print-address=3 \
        3> "$buses/$1.address" 2> "$buses/$1.log" &
    daemons+=($!)
    # The daemon prints its address once it listens.
    for _ in $(seq 300); do
        [[ -s "$buses/$1.address" ]] && return 0
        kill -0 "${daemons[-1]}" 2>/dev/null || break
        sleep 0.1
    done
    echo "the $1 bus did not start within 30 s:" >&2
    cat "$buses/$1.log" >&2
    exit 1
}

start_bus session
start_bus system
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$buses/session.address")
DBUS_SYSTEM_BUS_ADDRESS=$(head -n 1 "$buses/system.address")
PRIVATE_SESSION_SERVICES="$buses/session-services"
export DBUS_SESSION_BUS_ADDRESS DBUS_SYSTEM_BUS_ADDRESS PRIVATE_SESSION_SERVICES
"$@"

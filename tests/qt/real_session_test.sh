#!/usr/bin/env bash
# The real program at zero under a real session manager as Debian ships it, used as a person
# would: a count of 5 typed into the status line. It checks what the program asked the manager
# (dbus-monitor on the session bus), what the fence's stand-ins were asked, what the status line
# shows, and whether the session still runs. Each manager starts with the XDG_CURRENT_DESKTOP that
# its start script (startlxqt) or its session file (DesktopNames) gives it, as a login does, so that
# it runs the autostart entries of its own desktop only. Everything runs fenced in a mount namespace of its
# own, on an X server and buses of its own (tests/support/fenced_desktop.sh); it needs root.
#   real_session_test.sh xfce|mate|lxqt PATH-TO-PROGRAM
set -euo pipefail

# shellcheck source=../support/fenced_desktop.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/fenced_desktop.sh"
run_fenced "$@"

manager=$1
program=$(readlink -f "$2")
source "$(dirname "${BASH_SOURCE[0]}")/../support/program_helpers.sh"
fenced_work
# The private system bus's polkitd drops to its own user, which must reach the rules.
chmod 0755 "$work"

# asked NAME INTERFACE: whether it can power off and the requests to power off, reboot or log
# out that the manager's interface was asked, one method a line, in order.
asked() {
    grep -aE "destination=$1 .*interface=$2; member=" "$work/monitor.log" |
        sed -E 's/.*member=([A-Za-z]+).*/\1/' |
        grep -ixE "can(shutdown|poweroff)|(request)?shutdown|poweroff|reboot|logout" || true
}

said() { wait_for 30 grep -qxF "$1" "$work/stderr.log" || fail "$2: $(cat "$work/stderr.log")"; }
# no_request [EXPECTED]: fails when anything asked the stand-ins to power off, reboot, halt or log
# out, besides the one request that matches the pattern EXPECTED.
no_request() {
    local others
    others=$(power_requests | grep -vxE "${1:-}" || true)
    [[ -z "$others" ]] || fail "something tried to power off: $others"
}

# count_of_five: types 5 into the status line and waits until the line shows what is given.
count_of_five() {
    type_into_status_line 5
    wait_for 60 shows "$1" || fail "the status line shows '$(status_line)', not '$1'"
}

in_background monitor dbus-monitor --session "type='method_call'"
wait_for 30 grep -q "^signal" "$work/monitor.log" || fail "dbus-monitor did not start"

cannot=关机失败
at_zero=0秒后关机

case "$manager" in
mate)
    echo "mate-session, which here says it cannot power off: 关机失败, and the session goes on"
    mkdir -p "$HOME/.config/glib-2.0/settings"
    printf "[org/mate/desktop/session]\nrequired-components-list=['windowmanager']\n" \
        > "$HOME/.config/glib-2.0/settings/keyfile"
    check_fence "$fence"
    GSETTINGS_BACKEND=keyfile XDG_CURRENT_DESKTOP=MATE in_background mate mate-session
    session=${started[-1]}
    in_background openbox openbox
    wait_for 60 owns session org.gnome.SessionManager || fail "mate-session did not start"
    start_program "$program"
    count_of_five "$cannot"
    said "shutdown-timer: the session manager says that it cannot power off: org.gnome.SessionManager CanShutdown() answered false" \
        "the refusal is not named"
    sleep 10
    kill -0 "$session" 2> /dev/null || fail "the session ended: $(tail "$work/mate.log")"
    owns session org.gnome.SessionManager || fail "mate-session left the bus"
    has_ended && fail "the program ended with the session"
    wait_for 10 shows "$cannot" || fail "the status line shows '$(status_line)'"
    [[ "$(asked org.gnome.SessionManager org.gnome.SessionManager)" == CanShutdown ]] ||
        fail "asked: $(asked org.gnome.SessionManager org.gnome.SessionManager)"
    no_request
    ;;
lxqt)
    # start_lxqt: lxqt-session with openbox, its configuration as written into $HOME.
    start_lxqt() {
        check_fence "$fence"
        XDG_CURRENT_DESKTOP=LXQt in_background lxqt lxqt-session
        session=${started[-1]}
        wait_for 60 owns session org.lxqt.session || fail "lxqt-session did not start"
        start_program "$program"
    }
    mkdir -p "$HOME/.config/lxqt"
    printf '[General]\nwindow_manager=openbox\n' > "$HOME/.config/lxqt/session.conf"

    echo "lxqt-session with no power provider says it cannot power off: 关机失败, no command"
    start_lxqt
    count_of_five "$cannot"
    said "shutdown-timer: the session manager says that it cannot power off: org.lxqt.session canPowerOff() answered false" \
        "the refusal is not named"
    [[ "$(asked org.lxqt.session org.lxqt.session)" == canPowerOff ]] || fail "asked: $(asked org.lxqt.session org.lxqt.session)"
    kill -0 "$session" 2> /dev/null || fail "the session ended: $(tail "$work/lxqt.log")"
    no_request
    stop_program
    kill "$session"
    wait "$session" 2> /dev/null || true
    # Truncated while dbus-monitor writes on, the log starts with zeros: read as text.
    : > "$work/monitor.log"

    echo "lxqt-session with a power-off command: canPowerOff, then powerOff, which runs it"
    printf '[General]\nshutdownCommand=%s lxqt-power-off\n' "$fence/stand-in" \
        > "$HOME/.config/lxqt/power.conf"
    start_lxqt
    count_of_five "$at_zero"
    said "shutdown-timer: shutting down through the session manager: org.lxqt.session powerOff()" \
        "the route is not named"
    wait_for 30 grep -qxF "$fence/stand-in lxqt-power-off" "$fence/calls.log" ||
        fail "lxqt-session did not power off: $(fenced_calls)"
    [[ "$(asked org.lxqt.session org.lxqt.session)" == $'canPowerOff\npowerOff' ]] ||
        fail "asked: $(asked org.lxqt.session org.lxqt.session)"
    session_ended() { ! kill -0 "$session" 2> /dev/null; }
    wait_for 30 session_ended || fail "lxqt-session still runs after powerOff"
    sleep 3
    no_request
    ;;
xfce)
    # xfce4-session's settings come from xfconfd, which the session bus starts; without these
    # it would start gpg-agent and ssh-agent, which outlive the session.
    channels="$HOME/.config/xfce4/xfconf/xfce-perchannel-xml"
    mkdir -p "$channels"
    cat > "$channels/xfce4-session.xml" << 'CHANNEL'
<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-session" version="1.0">
  <property name="startup" type="empty">
    <property name="ssh-agent" type="empty"><property name="enabled" type="bool" value="false"/></property>
    <property name="gpg-agent" type="empty"><property name="enabled" type="bool" value="false"/></property>
  </property>
</channel>
CHANNEL
    cp /usr/share/dbus-1/services/org.xfce.Xfconf.service "$PRIVATE_SESSION_SERVICES/"
    gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus \
        -m org.freedesktop.DBus.ReloadConfig > /dev/null
    check_fence "$fence"
    XDG_CURRENT_DESKTOP=XFCE in_background xfce xfce4-session
    session=${started[-1]}
    wait_for 60 owns session org.xfce.SessionManager || fail "xfce4-session did not start"
    start_program "$program"

    echo "xfce4-session without polkit says it cannot power off: 关机失败, nothing asked"
    count_of_five "$cannot"
    said "shutdown-timer: the session manager says that it cannot power off: org.xfce.SessionManager CanShutdown() answered false" \
        "the refusal is not named"
    [[ "$(asked org.xfce.SessionManager org.xfce.Session.Manager)" == CanShutdown ]] ||
        fail "asked: $(asked org.xfce.SessionManager org.xfce.Session.Manager)"
    no_request

    echo "with polkit allowing its helper: Shutdown(false), and xfce4-session powers off"
    # An administrator's rule, seen only in this namespace, and polkitd on the private system bus.
    mkdir "$work/rules"
    cat > "$work/rules/50-shutdown-timer-test.rules" << 'RULE'
polkit.addRule(function(action, subject) {
    if (action.id == "org.xfce.session.xfsm-shutdown-helper")
        return polkit.Result.YES;
});
RULE
    chmod -R a+rX "$work/rules"
    mount --bind "$work/rules" /etc/polkit-1/rules.d
    system_bus=${DBUS_SYSTEM_BUS_ADDRESS#unix:path=}
    chmod 0755 "$(dirname "${system_bus%%,*}")"
    in_background polkit /usr/lib/polkit-1/polkitd --no-debug
    wait_for 30 owns system org.freedesktop.PolicyKit1 || fail "polkitd did not start"
    # Truncated while dbus-monitor writes on, the log starts with zeros: read as text.
    : > "$work/monitor.log"
    count_of_five "$at_zero"
    said "shutdown-timer: shutting down through the session manager: org.xfce.SessionManager Shutdown(false)" \
        "the route is not named"
    helper_ran() { grep -qE "pkexec .*/xfsm-shutdown-helper --shutdown$" "$fence/calls.log"; }
    wait_for 30 helper_ran || fail "xfce4-session did not power off: $(fenced_calls)"
    [[ "$(asked org.xfce.SessionManager org.xfce.Session.Manager)" == $'CanShutdown\nShutdown' ]] ||
        fail "asked: $(asked org.xfce.SessionManager org.xfce.Session.Manager)"
    no_request ".*pkexec .*/xfsm-shutdown-helper --shutdown"
    ;;
*)
    fail "no such session manager: $manager"
    ;;
esac

echo "PASS"

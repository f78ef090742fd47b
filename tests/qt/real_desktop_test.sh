#!/usr/bin/env bash
# The real program at zero in a real desktop session as Debian ships it, each with its logind
# path taken: KDE Plasma, Cinnamon, Budgie, GNOME (gnome-session with GNOME Shell) and LXDE. A
# stand-in logind on the run's private system bus (tests/support/stand_in_logind.py) answers
# whether the machine may power off and records what it is asked; everything else is the
# desktop's own. Used as a person would: a count typed or pasted into the status line, the
# desktop's dialog and the warning's bubble clicked with xdotool. It reads what the program asked
# the session (dbus-monitor), what logind and the fence's stand-ins were asked, and the status
# line. Each runs against the version that the machine has, with what that version is known to
# do. Everything runs fenced in a mount namespace of its own (tests/support/fenced_desktop.sh);
# it needs root.
#   real_desktop_test.sh plasma|cinnamon|budgie|gnome|lxde PATH-TO-PROGRAM
set -euo pipefail

# GNOME's and Cinnamon's session managers ask logind only where /run/systemd looks booted.
export FENCE_SYSTEMD_FOLDERS=1 FENCE_OWN_PROCESSES=1
# shellcheck source=../support/fenced_desktop.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/fenced_desktop.sh"
run_fenced "$@"

desktop=$1
program=$(readlink -f "$2")
support=$(cd "$(dirname "${BASH_SOURCE[0]}")/../support" && pwd)
source "$support/program_helpers.sh"
fenced_work

# Under Cinnamon's window manager xdotool counts a framed window's offset in its frame twice (a
# window at 224 is placed at 262), so a click relative to a window would miss: it goes to the
# screen position that xwininfo gives for the window.
xdotool() {
    if [[ "$1" == mousemove && "$2" == --window ]]; then
        local origin
        read -r -a origin < <(xwininfo -id "$3" | awk '/Absolute upper-left [XY]/ { printf "%s ", $NF } END { print "" }')
        command xdotool mousemove $((origin[0] + $4)) $((origin[1] + $5)) "${@:6}"
    else
        command xdotool "$@"
    fi
}

cannot=关机失败
at_zero=0秒后关机
idle="x秒后关机，by.Morvane"

# start_logind may|says-no: the stand-in logind, answering yes or no to whether it may power off, its
# record in $work/logind.log; stop_logind ends it.
start_logind() {
    : > "$work/logind.log"
    local answer=yes
    [[ "$1" == may ]] || answer=no
    /usr/bin/python3 "$support/stand_in_logind.py" --log "$work/logind.log" --can "$answer" \
        > "$work/logind.out" 2>&1 &
    logind=$!
    started+=("$logind")
    wait_for 30 grep -qx ready "$work/logind.out" || fail "the stand-in logind did not start: $(cat "$work/logind.out")"
}
stop_logind() { kill "$logind" 2> /dev/null || true; wait "$logind" 2> /dev/null || true; }
# logind_asked: what logind was asked about powering off, one call a line, in order.
logind_asked() { grep -E "^(Can)?(PowerOff|Reboot|Halt)" "$work/logind.log" || true; }
powered_off() { grep -qsx "PowerOff True" "$work/logind.log"; }

# asked NAME INTERFACE: the questions and requests to power off, reboot or log out that the
# session's interface was asked, one method a line, in order.
asked() {
    grep -aE "destination=$1 .*interface=$2; member=" "$work/monitor.log" |
        sed -E 's/.*member=([A-Za-z]+).*/\1/' |
        grep -ixE "can(shutdown|poweroff)|(request)?shutdown|poweroff|reboot|logout(andshutdown)?" || true
}
said() { wait_for 30 grep -qF "$1" "$work/stderr.log" || fail "$2: $(cat "$work/stderr.log")"; }
# Whether any of the system's shutdown commands ran; Cinnamon's loginctl show-user, which only
# reads, does not count.
no_command() {
    ! awk '{ n = split($1, part, "/") } part[n] != "loginctl" || $2 !~ /^(show|list)-/ { print part[n] }' \
        "$fence/calls.log" |
        grep -qxE "systemctl|shutdown|poweroff|halt|reboot|loginctl" ||
        fail "a shutdown command ran: $(fenced_calls)"
}
session_runs() { kill -0 "$session" 2> /dev/null; }

# bus_service NAME: lets the session bus start the system's service of that name.
bus_service() {
    cp "/usr/share/dbus-1/services/$1.service" "$PRIVATE_SESSION_SERVICES/"
}
reload_bus() {
    gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus \
        -m org.freedesktop.DBus.ReloadConfig > /dev/null
}

# start_in_session NAME: starts the program with the session's part of the environment of the
# desktop's process NAME, the one that launches programs from its menu. The newest such process
# is read; one that has just gone (a shell that restarts) is read again.
start_in_session() {
    read_environment() {
        local part_pid
        part_pid=$(pgrep -n -x "$1") && tr '\0' '\n' < "/proc/$part_pid/environ" > "$work/environment" 2> /dev/null
    }
    wait_for 30 read_environment "$1" || fail "no $1 runs"
    local environment=()
    mapfile -t environment < <(grep -E '^(SESSION_MANAGER|XDG_CURRENT_DESKTOP|DESKTOP_SESSION|XDG_SESSION_TYPE|XDG_MENU_PREFIX)=' "$work/environment")
    check_fence "$fence"
    start_program env "${environment[@]}" "$program"
    clicks_reach_the_window
}

# Waits until a click on the status line reaches it, which takes Cinnamon's shell some seconds
# after its start: until then the idle text cannot be copied out of the line.
clicks_reach_the_window() {
    line_takes_clicks() { [[ "$(status_line)" == "$idle" ]]; }
    wait_for 30 line_takes_clicks || fail "clicks do not reach the status line: '$(status_line)'"
}

# count_of TEXT SECONDS: pastes a count into the status line and waits until the line shows TEXT.
count_to() {
    paste_into_status_line "$2"
    wait_for "${3:-60}" shows "$1" || fail "the status line shows '$(status_line)', not '$1'"
}

in_background monitor dbus-monitor --session "type='method_call'"
wait_for 30 grep -aq "^signal" "$work/monitor.log" || fail "dbus-monitor did not start"
bus_service ca.desrt.dconf
reload_bus
# Services that the session bus starts (Plasma's power-off among them) find the private system
# bus, and the stand-in logind on it, as a session's services find the machine's.
gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus \
    -m org.freedesktop.DBus.UpdateActivationEnvironment \
    "{'DBUS_SYSTEM_BUS_ADDRESS': '$DBUS_SYSTEM_BUS_ADDRESS'}" > /dev/null

# windows_of CLASS: the visible windows of that class, one "ID X Y WIDTH HEIGHT" a line.
windows_of() {
    local window X Y WIDTH HEIGHT
    for window in $(xdotool search --onlyvisible --class "$1" 2> /dev/null); do
        eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
        echo "$window $X $Y $WIDTH $HEIGHT"
    done
}
# centred_window CLASS: the id of its window in the middle of the 800-wide screen, a dialog.
centred_window() {
    windows_of "$1" | awk '$4 > 100 && ($2 + $4 / 2 - 400)^2 < 400 { print $1; exit }'
}
has_centred_window() { [[ -n "$(centred_window "$1")" ]]; }
# click_in WINDOW X Y: a click at X, Y of the window, negative from its right or lower edge.
click_in() {
    local WIDTH HEIGHT x=$2 y=$3
    eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(WIDTH|HEIGHT)=')"
    ((x >= 0)) || x=$((WIDTH + x))
    ((y >= 0)) || y=$((HEIGHT + y))
    xdotool mousemove --window "$1" "$x" "$y" click 1
}

# start_budgie: Budgie as its session file starts it, with the program started from its panel.
start_budgie() {
    # Its polkit agent cannot start without a logind session of the machine's own.
    mkdir -p "$HOME/.config/autostart"
    printf '[Desktop Entry]\nType=Application\nName=polkit\nExec=sleep infinity\nX-GNOME-Autostart-Phase=Application\n' \
        > "$HOME/.config/autostart/org.buddiesofbudgie.BudgiePolkit.desktop"
    check_fence "$fence"
    XDG_CURRENT_DESKTOP=Budgie:GNOME DESKTOP_SESSION=budgie-desktop XDG_SESSION_TYPE=x11 \
        in_background budgie gnome-session $(builtin_start) --session=org.buddiesofbudgie.BudgieDesktop
    session=${started[-1]}
    wait_for 60 owns session org.gnome.SessionManager || fail "gnome-session did not start"
    wait_for 60 owns session org.budgie_desktop.Session.EndSessionDialog ||
        fail "Budgie's end-session dialog did not start: $(tail "$work/budgie.log")"
    wait_for 60 owns session org.freedesktop.Notifications || fail "Budgie's notifications did not start"
    wait_for 60 pgrep -x budgie-panel > /dev/null || fail "budgie-panel did not start"
    start_in_session budgie-panel
}
gnome_asked() { asked org.gnome.SessionManager org.gnome.SessionManager; }
# gnome-session 43 starts the session itself with --builtin; 48 has no --builtin and always does.
builtin_start() { gnome-session --help 2>&1 | grep -q -- --builtin && echo --builtin || true; }

# start_gnome: gnome-session with GNOME Shell, which draws the end-session dialog and the
# notifications; the program starts from the shell.
start_gnome() {
    local service builtin
    for service in org.gnome.Shell.Notifications org.freedesktop.impl.portal.PermissionStore; do
        bus_service "$service"
    done
    reload_bus
    builtin=($(builtin_start))
    check_fence "$fence"
    XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=x11 \
        in_background gnome gnome-session "${builtin[@]}" --session=gnome
    session=${started[-1]}
    wait_for 60 owns session org.gnome.SessionManager || fail "gnome-session did not start"
    wait_for 60 owns session org.gnome.Shell || fail "GNOME Shell did not start: $(tail "$work/gnome.log")"
    wait_for 60 owns session org.freedesktop.Notifications || fail "GNOME's notifications did not start"
    start_in_session gnome-shell
}

# start_cinnamon: cinnamon-session, which starts Cinnamon's shell (its notifications too), with
# the services that the shell asks the bus for; the program starts from the shell.
start_cinnamon() {
    bus_service org.cinnamon.ScreenSaver
    bus_service org.cinnamon.CalendarServer
    reload_bus
    check_fence "$fence"
    XDG_CURRENT_DESKTOP=X-Cinnamon DESKTOP_SESSION=cinnamon XDG_SESSION_TYPE=x11 \
        in_background cinnamon cinnamon-session --session cinnamon
    session=${started[-1]}
    wait_for 60 owns session org.gnome.SessionManager || fail "cinnamon-session did not start"
    wait_for 60 owns session org.freedesktop.Notifications ||
        fail "Cinnamon's shell did not start: $(tail "$work/cinnamon.log")"
    start_in_session cinnamon
}

# start_plasma: Plasma's session manager, ksmserver, with KWin beside it as Plasma's start-up
# has it, and the services that its power-off starts on the bus.
start_plasma() {
    local service
    for service in org.kde.Shutdown org.kde.LogoutPrompt; do
        bus_service "$service"
    done
    # Plasma 5's KWin asks the bus for it; Plasma 6 has no such service file.
    [[ ! -e /usr/share/dbus-1/services/org.kde.kglobalaccel.service ]] ||
        bus_service org.kde.kglobalaccel
    reload_bus
    check_fence "$fence"
    export XDG_CURRENT_DESKTOP=KDE KDE_FULL_SESSION=true KDE_SESSION_VERSION="$plasma_version" \
        DESKTOP_SESSION=plasma XDG_SESSION_TYPE=x11
    in_background kwin kwin_x11
    in_background plasma ksmserver --no-lockscreen
    session=${started[-1]}
    wait_for 60 owns session org.kde.ksmserver || fail "ksmserver did not start: $(tail "$work/plasma.log")"
    wait_for 60 owns session org.kde.KWin || fail "KWin did not start: $(tail "$work/kwin.log")"
    # What Plasma's launcher hands the programs it starts: ksmserver's address, from the file it
    # writes for them, and its ICE authority file (Plasma 5: ICEauthority, 6: iceauth_XXXXXX).
    local address authority
    address=$(head -n 1 "$XDG_RUNTIME_DIR"/KSMserver__*) || fail "ksmserver wrote no address"
    authority=$(find "$XDG_RUNTIME_DIR" -maxdepth 1 \( -name ICEauthority -o -name 'iceauth_*' \) |
        head -n 1)
    [[ -n "$authority" ]] || fail "ksmserver wrote no ICE authority file"
    check_fence "$fence"
    start_program env SESSION_MANAGER="$address" ICEAUTHORITY="$authority" "$program"
    clicks_reach_the_window
}

case "$desktop" in
plasma-may | plasma-says-no | plasma-no-logind)
    # Plasma 5 (Debian 12) or 6 (Debian 13): the version after the epoch, 4:5.27.5-2 or 4:6.3.6-2.
    plasma_version=$(dpkg-query -W -f '${Version}' plasma-workspace | sed -E 's/^[0-9]+:([0-9]+).*/\1/')
    # Plasma 5's ksmserver answers canShutdown from logind; Plasma 6's has no canShutdown, so the
    # program asks logind itself.
    if ((plasma_version >= 6)); then
        refusal="org.freedesktop.login1 CanPowerOff()"
    else
        refusal="org.kde.ksmserver canShutdown() answered false"
    fi
    kde_asked() {
        asked org.kde.ksmserver org.kde.KSMServerInterface
        asked org.kde.Shutdown org.kde.Shutdown
    }
    [[ "$desktop" == plasma-no-logind ]] || start_logind "${desktop#plasma-}"
    start_plasma
    [[ -n "${EXPLORE:-}" ]] && source "$EXPLORE"
    if [[ "$desktop" == plasma-may ]]; then
        echo "Plasma $plasma_version where logind may power off: the session ends, and powers off"
        count_to "$at_zero" 3
        said "shutting down through the session manager: org.kde.Shutdown logoutAndShutdown()" \
            "the route is not named"
        wait_for 60 powered_off || fail "logind was not asked to power off: $(cat "$work/logind.log")"
        session_ended() { ! session_runs; }
        wait_for 30 session_ended || fail "ksmserver still runs"
        wait_for 30 has_ended || fail "the program did not end with the session: $(ls "$XDG_RUNTIME_DIR"; tail "$work/stderr.log")"
        [[ "$(kde_asked)" == $'canShutdown\nlogoutAndShutdown' ]] || fail "asked: $(kde_asked)"
    else
        echo "Plasma $plasma_version where logind says no, or runs not: 关机失败, and the session goes on"
        count_to "$cannot" 3
        said "the session manager says that it cannot power off: $refusal" "the refusal is not named"
        sleep 10
        session_runs || fail "the session ended: $(tail "$work/plasma.log")"
        has_ended && fail "the program ended"
        shows "$cannot" || fail "the status line shows '$(status_line)'"
        [[ "$(kde_asked)" == canShutdown ]] || fail "asked: $(kde_asked)"
        ! powered_off || fail "logind was asked to power off"
    fi
    no_command
    ;;
plasma-warning)
    plasma_version=$(dpkg-query -W -f '${Version}' plasma-workspace | sed -E 's/^[0-9]+:([0-9]+).*/\1/')
    start_logind may
    start_plasma
    # Plasma's shell shows the notifications; it needs the activity manager, which the bus starts.
    bus_service org.kde.ActivityManager
    reload_bus
    in_background plasmashell plasmashell
    wait_for 60 owns session org.freedesktop.Notifications ||
        fail "plasmashell's notifications did not start: $(tail "$work/plasmashell.log")"
    # popups: the shell's small windows above the panel, one a notification.
    popups() {
        local window
        for window in $(command xdotool search --onlyvisible --class plasmashell 2> /dev/null); do
            xwininfo -id "$window" | awk -v id="$window" '/Width:/ { w = $2 } /Height:/ { h = $2 }
                END { if (w < 500 && h < 300) print id }'
        done
    }
    popup_count_is() { [[ "$(popups | wc -l)" -eq $1 ]]; }
    # popup_settled: the popup in the same place and size for half a second. It slides in and
    # grows as its contents are laid out, so a click before then can land beside its buttons.
    popup_settled() {
        local window before after
        window=$(popups | head -n 1)
        [[ -n "$window" ]] || return 1
        before=$(xwininfo -id "$window" | grep -E 'Absolute|Width|Height')
        sleep 0.5
        after=$(xwininfo -id "$window" | grep -E 'Absolute|Width|Height')
        [[ "$before" == "$after" ]]
    }

    echo "Plasma $plasma_version: the warning's popup shows 取消关机, which stops the count"
    paste_into_status_line 45
    wait_for 30 popup_count_is 1 || fail "no popup"
    wait_for 30 popup_settled || fail "the popup never came to rest"
    # 取消关机, the left of its two buttons (推迟10分钟 beside it) at its lower right.
    click_in "$(popups | head -n 1)" -128 -21
    wait_for 30 shows "$idle" || fail "not cancelled: the line shows '$(status_line)'"
    wait_for 30 popup_count_is 0 || fail "the popup stayed after 取消关机"

    echo "Plasma $plasma_version: a warning withdrawn (the line cleared) leaves the screen"
    paste_into_status_line 45
    wait_for 30 popup_count_is 1 || fail "no popup for the new count"
    clear_status_line
    wait_for 30 popup_count_is 0 || fail "the popup stayed after the warning was withdrawn"
    sleep 2
    popup_count_is 0 || fail "a popup came back"
    no_command
    ;;
cinnamon-may | cinnamon-says-no)
    start_logind "${desktop#cinnamon-}"
    start_cinnamon
    if [[ "$desktop" == cinnamon-may ]]; then
        echo "Cinnamon where logind may power off: RequestShutdown, no dialog, and it powers off"
        count_to "$at_zero" 3
        said "shutting down through the session manager: org.gnome.SessionManager RequestShutdown()" \
            "the route is not named"
        wait_for 60 powered_off || fail "logind was not asked to power off: $(cat "$work/logind.log")"
        [[ "$(gnome_asked)" == $'CanShutdown\nRequestShutdown' ]] || fail "asked: $(gnome_asked)"
    else
        echo "Cinnamon where logind says no: CanShutdown only, 关机失败, and the session goes on"
        count_to "$cannot" 3
        said "the session manager says that it cannot power off: org.gnome.SessionManager CanShutdown() answered false" \
            "the refusal is not named"
        sleep 10
        session_runs || fail "the session ended: $(tail "$work/cinnamon.log")"
        has_ended && fail "the program ended"
        shows "$cannot" || fail "the status line shows '$(status_line)'"
        [[ "$(gnome_asked)" == CanShutdown ]] || fail "asked: $(gnome_asked)"
        ! powered_off || fail "logind was asked to power off"
    fi
    no_command
    ;;
gnome)
    start_logind may
    start_gnome
    gnome_version=$(gnome-shell --version | grep -oE '[0-9]+' | head -n 1)
    # GNOME Shell 48 in such a session shows no banner for the program's warning at all (Notify
    # is answered): not yet understood, so only 43's banner is clicked.
    if ((gnome_version < 48)); then
        echo "GNOME: the warning's banner shows 取消关机, which stops the count"
        paste_into_status_line 45
        wait_for 30 grep -aq "interface=org.freedesktop.Notifications; member=Notify" \
            "$work/monitor.log" || fail "no warning was sent"
        # The banner is the shell's drawing, with no window of its own, at the top in the middle,
        # its buttons along its lower edge, 取消关机 the left one; until it shows (after any
        # banner before it), the click lands on the desktop.
        cancel_on_the_banner() {
            command xdotool mousemove 269 144 click 1
            sleep 1
            shows "$idle"
        }
        wait_for 40 cancel_on_the_banner || fail "not cancelled: the line shows '$(status_line)'"
    fi
    echo "GNOME: Cancel in its dialog (Escape) gives 关机失败, and the session goes on"
    count_to "$at_zero" 3
    # The dialog is the shell's own drawing, with no window of its own: its Cancel is the button
    # that has the focus, which Escape presses too.
    wait_for 30 grep -aq "interface=org.gnome.SessionManager.EndSessionDialog; member=Open" \
        "$work/monitor.log" || fail "gnome-session opened no dialog"
    sleep 2
    xdotool key Escape
    wait_for 30 shows "$cannot" || fail "the status line shows '$(status_line)'"
    said "the session manager refused the shutdown: org.gnome.SessionManager Shutdown()" \
        "the cancel is not named"
    sleep 10
    session_runs || fail "the session ended: $(tail "$work/gnome.log")"
    has_ended && fail "the program ended"
    [[ "$(gnome_asked)" == $'CanShutdown\nShutdown' ]] || fail "asked: $(gnome_asked)"
    ! powered_off || fail "logind was asked to power off"
    no_command
    ;;
gnome-left-alone)
    start_logind may
    start_gnome
    echo "GNOME left alone after zero: its dialog powers off by itself after 60 s, asked once"
    count_to "$at_zero" 3
    zero=$SECONDS
    wait_for 90 powered_off || fail "logind was not asked to power off: $(cat "$work/logind.log")"
    echo "logind asked to power off $((SECONDS - zero)) s after zero"
    ((SECONDS - zero >= 55)) || fail "powered off before the dialog's 60 s"
    [[ "$(gnome_asked)" == $'CanShutdown\nShutdown' ]] || fail "asked: $(gnome_asked)"
    no_command
    ;;
lxde)
    start_logind may
    check_fence "$fence"
    XDG_CURRENT_DESKTOP=LXDE DESKTOP_SESSION=LXDE XDG_MENU_PREFIX=lxde- \
        in_background lxde lxsession -s LXDE -e LXDE
    session=${started[-1]}
    wait_for 60 owns session org.lxde.SessionManager || fail "lxsession did not start"
    start_in_session lxpanel
    echo "LXDE: lxsession has no way to power off for others; the command runs"
    count_to "$at_zero" 3
    ran_the_command() { grep -qx "systemctl poweroff" "$fence/calls.log"; }
    wait_for 30 ran_the_command || fail "the command did not run: $(fenced_calls)"
    [[ -z "$(asked org.lxde.SessionManager org.lxde.SessionManager)" ]] ||
        fail "lxsession was asked: $(asked org.lxde.SessionManager org.lxde.SessionManager)"
    session_runs || fail "lxsession ended"
    ;;
budgie)
    start_logind may
    start_budgie
    [[ -n "${EXPLORE:-}" ]] && source "$EXPLORE"

    echo "Budgie: the warning's bubble shows 取消关机, which stops the count"
    paste_into_status_line 30
    bubble_shown() { windows_of budgie-daemon | awk '$2 + $4 / 2 > 500 && $3 < 100' | grep -q .; }
    wait_for 30 bubble_shown || fail "no bubble: $(windows_of budgie-daemon)"
    # 取消关机, the left of the bubble's two buttons (推迟10分钟 beside it), near its lower edge.
    click_in "$(windows_of budgie-daemon | awk '$2 + $4 / 2 > 500 && $3 < 100 { print $1; exit }')" \
        157 -41
    wait_for 30 shows "$idle" || fail "not cancelled: the line shows '$(status_line)'"

    echo "Budgie: Cancel in its dialog gives 关机失败, and the session goes on"
    count_to "$at_zero" 3
    wait_for 30 has_centred_window budgie-daemon || fail "no dialog: $(windows_of budgie-daemon)"
    # Cancel, the left one of its two buttons along the lower edge.
    click_in "$(centred_window budgie-daemon)" 116 -31
    wait_for 30 shows "$cannot" || fail "the status line shows '$(status_line)'"
    said "the session manager refused the shutdown: org.gnome.SessionManager Shutdown()" \
        "the cancel is not named"
    sleep 10
    session_runs || fail "the session ended: $(tail "$work/budgie.log")"
    has_ended && fail "the program ended"
    shows "$cannot" || fail "the status line shows '$(status_line)'"
    [[ "$(gnome_asked)" == $'CanShutdown\nShutdown' ]] || fail "asked: $(gnome_asked)"
    [[ "$(logind_asked)" == CanPowerOff ]] || fail "logind was asked: $(logind_asked)"
    no_command
    ;;
budgie-left-alone)
    start_logind may
    start_budgie
    echo "Budgie left alone after zero: its dialog is confirmed after a minute, and it powers off"
    count_to "$at_zero" 3
    zero=$SECONDS
    wait_for 30 has_centred_window budgie-daemon || fail "no dialog: $(windows_of budgie-daemon)"
    wait_for 90 powered_off || fail "logind was not asked to power off: $(cat "$work/logind.log")"
    echo "logind asked to power off $((SECONDS - zero)) s after zero"
    said "Budgie's dialog does not confirm by itself" "the second request is not named"
    [[ "$(gnome_asked)" == $'CanShutdown\nShutdown\nShutdown' ]] || fail "asked: $(gnome_asked)"
    no_command
    ;;
*)
    fail "no such desktop: $desktop"
    ;;
esac

echo "PASS"

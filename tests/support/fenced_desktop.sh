# shellcheck shell=bash
# The fence around a real desktop component (a session manager, a notification server) that a test
# starts: nothing inside may power off, reboot or log out the machine. Sourced by the tests of the
# real components, which call run_fenced first.
#
# Session managers call their shutdown helpers by absolute path, not through PATH, so the test runs
# in a mount namespace of its own (unshare -m --propagation private), where a recording stand-in is
# bind-mounted over every such path and over whatever each of them resolves to; the machine's
# system bus and logind (/run/dbus, /run/systemd) and the ICE sockets (/tmp/.ICE-unix) are hidden
# behind empty folders. check_fence resolves every path again and refuses unless each is the
# stand-in; the test calls it before it starts any component.

# shellcheck source=wait_for.sh
source "$(dirname "${BASH_SOURCE[0]}")/wait_for.sh"
# shellcheck source=stand_ins.sh
source "$(dirname "${BASH_SOURCE[0]}")/stand_ins.sh"

# The absolute paths through which a component may power off, reboot or log out.
fenced_paths=(/sbin/shutdown /usr/sbin/shutdown /sbin/poweroff /sbin/halt /sbin/reboot
    /usr/bin/systemctl /bin/systemctl /usr/bin/loginctl /usr/bin/pkexec /bin/pkexec
    /usr/lib/x86_64-linux-gnu/xfce4/session/xfsm-shutdown-helper
    /usr/libexec/xfsm-shutdown-helper)

# run_fenced "$@": called first by the test script with its own arguments. Outside the namespace
# it runs the script again inside a new one and ends with its status; inside, it builds the fence
# and checks it, then runs the script once more on an X server, a session bus and a system bus of
# its own (with_xvfb.sh, with_private_buses.sh), all inside the namespace; only then it returns.
# $fence is the fence's folder: $fence/calls.log holds what the stand-ins were asked, and
# $fence/bin, first on PATH, holds stand-ins for the commands looked up there.
run_fenced() {
    local support
    support=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
    case "${FENCE_STAGE:-}" in
    "")
        if [[ $(id -u) -ne 0 ]]; then
            echo "SKIP: a real desktop component runs only in a mount namespace of its own, which needs root (unshare, mount --bind)"
            exit 77
        fi
        if ! unshare -m --propagation private true 2> /dev/null; then
            echo "SKIP: this system gives no mount namespace of its own (unshare -m failed), so no real desktop component may start"
            exit 77
        fi
        # With FENCE_OWN_PROCESSES set, a PID namespace too, with its own /proc: whatever a
        # whole desktop session starts (bus-activated services included) ends with the test, and
        # the test finds the session's processes by name without meeting another test's. A
        # network namespace of its own keeps the abstract sockets named after those process ids
        # (ksmserver's ICE socket) from meeting another test's.
        local own_processes=()
        [[ -z "${FENCE_OWN_PROCESSES:-}" ]] || own_processes=(-p -f --mount-proc -n)
        FENCE_STAGE=namespace exec unshare -m "${own_processes[@]}" --propagation private -- \
            bash "$0" "$@"
        ;;
    namespace)
        # Process ids repeat from one PID namespace to the next, so an X server here could take
        # another test's display for a stale one: such tests get a folder of their own for the X
        # sockets (with the network namespace, their abstract sockets are theirs too, and the
        # fence gives them their ICE sockets' folder), so that a display lock taken from another
        # test shares nothing with it. Their X servers may all take display :0, and each writes
        # its keyboard map as server-0.xkm into /var/lib/xkb, which must be theirs too. The rest
        # of /tmp stays as it is: the sources, the build and the test's own files may be there.
        if [[ -n "${FENCE_OWN_PROCESSES:-}" ]]; then
            [[ -d /tmp/.X11-unix ]] || mkdir -p -m 1777 /tmp/.X11-unix
            mount -t tmpfs -o mode=1777 fence-x11 /tmp/.X11-unix ||
                fail "cannot give the test its own /tmp/.X11-unix"
            [[ ! -d /var/lib/xkb ]] || mount -t tmpfs fence-xkb /var/lib/xkb ||
                fail "cannot give the test its own /var/lib/xkb"
        fi
        fence=$(mktemp -d)
        build_fence "$fence"
        check_fence "$fence"
        local status=0
        FENCE_STAGE=inside FENCE_FOLDER=$fence \
            bash "$support/with_xvfb.sh" bash "$support/with_private_buses.sh" bash "$0" "$@" ||
            status=$?
        rm -rf "$fence"
        exit "$status"
        ;;
    inside)
        fence=$FENCE_FOLDER
        check_fence "$fence"
        ;;
    esac
}

# build_fence FOLDER: the stand-ins, first on PATH, and the mounts, in the namespace that this
# process is in.
build_fence() {
    local folder=$1 path target
    mkdir -p "$folder/bin" "$folder/empty" "$folder/ice"
    chmod 1777 "$folder/ice"
    : > "$folder/calls.log"
    chmod 0666 "$folder/calls.log"
    printf '#!/bin/sh\necho "$0 $*" >> "%s"\n' "$folder/calls.log" > "$folder/stand-in"
    chmod 0755 "$folder/stand-in"
    make_stand_ins "$folder/bin" "$folder/calls.log"
    cp "$folder/stand-in" "$folder/bin/pkexec"
    # First on PATH, ahead of any stand-ins that a caller such as CI put there, so that what is
    # started here and check_fence find the fence's own.
    export PATH="$folder/bin:$PATH"
    # Were anything mounted here shared with the machine's namespace, a bind mount would reach it.
    mount --make-rprivate / || fail "cannot make the mounts private"
    for path in "${fenced_paths[@]}"; do
        [[ -e "$path" ]] || continue
        target=$(readlink -f "$path")
        [[ "$target" -ef "$folder/stand-in" ]] && continue
        mount --bind "$folder/stand-in" "$target" || fail "cannot fence $target"
    done
    for path in /run/dbus /run/systemd; do
        [[ -d "$path" ]] && { mount --bind "$folder/empty" "$path" || fail "cannot hide $path"; }
    done
    # With FENCE_SYSTEMD_FOLDERS set, the namespace gets a /run of its own in which /run/systemd
    # holds only the empty system/ and seats/ that make GNOME's and Cinnamon's session managers
    # take their logind path, to the test's stand-in logind on the private system bus.
    if [[ -n "${FENCE_SYSTEMD_FOLDERS:-}" ]]; then
        mount -t tmpfs -o mode=0755 fence-run /run || fail "cannot hide /run"
        mkdir -p /run/dbus /run/systemd/system /run/systemd/seats /run/user
    fi
    # -p: tests that start side by side may both find it missing.
    [[ -d /tmp/.ICE-unix ]] || mkdir -p -m 1777 /tmp/.ICE-unix
    mount --bind "$folder/ice" /tmp/.ICE-unix || fail "cannot hide /tmp/.ICE-unix"
}

# check_fence FOLDER: refuses, and fails the test, unless every path that exists resolves to the
# stand-in, the machine's system bus and logind are out of sight, and the commands on PATH are the
# stand-ins. A path that does not exist cannot be run.
check_fence() {
    local folder=$1 path target command found
    for path in "${fenced_paths[@]}"; do
        [[ -e "$path" || -L "$path" ]] || continue
        target=$(readlink -f "$path")
        [[ "$target" -ef "$folder/stand-in" ]] ||
            fail "the fence is incomplete: $path resolves to $target, which is not the stand-in; nothing started"
    done
    # Nothing but empty folders: no socket, no record of a session.
    for path in /run/dbus /run/systemd; do
        if [[ -e "$path" && -n "$(find "$path" -mindepth 1 ! -type d -print -quit)" ]]; then
            fail "the fence is incomplete: $path is in sight; nothing started"
        fi
    done
    for command in shutdown systemctl poweroff halt pkexec loginctl; do
        found=$(sh -c "command -v $command" || true)
        [[ -z "$found" || "$(readlink -f "$found")" -ef "$folder/stand-in" ||
            "$found" == "$folder/bin/$command" ]] ||
            fail "the fence is incomplete: '$command' on PATH is $found; nothing started"
    done
}

# fenced_work: inside the fence, a scratch folder $work of the test's own with its HOME and its
# working folder $work/run, which it enters; what in_background starts ends with the test.
fenced_work() {
    work=$(mktemp -d)
    started=()
    trap 'kill "${pid:-}" "${started[@]}" 2>/dev/null || true; remove_fenced_work' EXIT
    export HOME="$work/home" NO_AT_BRIDGE=1
    unset SESSION_MANAGER XDG_CONFIG_HOME XDG_DATA_HOME XDG_CURRENT_DESKTOP
    mkdir -p "$HOME" "$work/run"
    cd "$work/run" || fail "cannot enter $work/run"
}

# remove_fenced_work: the scratch folder goes once the test has ended. A session's own children
# (a shell's shader cache, say) may still be writing there for a moment after their parents were
# told to end; a folder that cannot go after a few tries is named and left, and never turns a test
# that passed into one that failed.
remove_fenced_work() {
    local try
    for try in 1 2 3 4 5 6; do
        rm -rf "$work" 2> /dev/null && return 0
        sleep 0.5
    done
    echo "left $work behind: something in it was still being written" >&2
}

# in_background NAME COMMAND...: a component, its output in $work/NAME.log.
in_background() {
    local name=$1
    shift
    "$@" > "$work/$name.log" 2>&1 &
    started+=($!)
}

# owns session|system NAME: whether the name has an owner on that bus.
owns() {
    gdbus call "--$1" -d org.freedesktop.DBus -o /org/freedesktop/DBus \
        -m org.freedesktop.DBus.NameHasOwner "$2" 2> /dev/null | grep -q true
}

# fenced_calls: what the stand-ins were asked, one line a call.
fenced_calls() { cat "$fence/calls.log"; }

# power_requests: the calls to the stand-ins that ask to power off, reboot, halt or log out, one a
# line as written: any shutdown, poweroff, halt, reboot or xfsm-shutdown-helper, and systemctl or
# loginctl with such a verb, by themselves or through pkexec. Other calls are none of these:
# xfce4-notifyd 0.9.7's autostart entry runs `systemctl --user start xfce4-notifyd.service`.
power_requests() {
    awk '{
        for (i = 1; i <= NF; i++) {
            n = split($i, part, "/")
            if (part[n] ~ /^(shutdown|poweroff|halt|reboot|xfsm-shutdown-helper)$/) { print; next }
            if (part[n] !~ /^(systemctl|loginctl)$/) continue
            for (j = i + 1; j <= NF; j++)
                if ($j ~ /^((poweroff|reboot|halt|kexec)(\.target)?|soft-reboot|(terminate|kill)-(session|user))$/) { print; next }
        }
    }' "$fence/calls.log"
}

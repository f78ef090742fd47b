#!/usr/bin/env bash
# Starts the real program in a real Wayland session: weston on its headless backend, which needs no
# GPU, without Xwayland, on a runtime folder of the test's own, with no DISPLAY and no
# QT_QPA_PLATFORM, as in a Wayland desktop session. Run it under tests/support/with_private_buses.sh,
# which keeps the count's hold off the machine's own buses; the AT-SPI bus on the private session
# bus is how the test reads the status line and clicks, with stand-ins for the shutdown commands
# first on PATH.
#   wayland_session_test.sh PATH-TO-PROGRAM
# What it checks of the window, the compositor's log tells: weston records every Wayland request
# its clients make (the proto log scope).
#   wayland_session_test.sh without-plugin PLATFORMS-FOLDER PATH-TO-PROGRAM
# starts it beside the same compositor with Qt's Wayland plugins hidden: a scratch folder without
# them is mounted over Qt's platforms folder in a mount namespace of the test's own, which needs
# root (ends with 77, skipped, for anyone else). Run that under tests/support/with_xvfb.sh too, for
# the start on X.
set -euo pipefail

mode=native
if [[ "$1" == without-plugin ]]; then
    mode=$1 platforms=$2
    shift 2
    if [[ $(id -u) -ne 0 ]]; then
        echo "SKIP: hiding Qt's Wayland plugins takes a mount namespace, which needs root"
        exit 77
    fi
fi
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
program=$(readlink -f "$1")
work=$(mktemp -d)
trap 'kill "${pid:-}" "${compositor:-}" 2>/dev/null || true; wait "${compositor:-}" 2>/dev/null || true; rm -rf "$work"' EXIT

source "$here/../support/program_helpers.sh"

make_stand_ins "$work/stubs" "$work/calls.log"
export PATH="$work/stubs:$PATH"
mkdir -m 700 "$work/runtime"
mkdir "$work/run"
# Under AddressSanitizer the leaks that Qt's Wayland client leaves at the end are told by their
# library (tests/support/lsan_suppressions.txt), which only whole stacks name; others ignore it.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0"
export XDG_RUNTIME_DIR="$work/runtime" WAYLAND_DISPLAY=wayland-test
unset QT_QPA_PLATFORM
[[ $mode == without-plugin ]] || unset DISPLAY
cat > "$PRIVATE_SESSION_SERVICES/org.a11y.Bus.service" <<SERVICE
[D-BUS Service]
Name=org.a11y.Bus
Exec=/usr/libexec/at-spi-bus-launcher
SERVICE

compositor_answers() {
    [[ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ]] && grep -q "launching '.*weston-desktop-shell'" "$work/weston.log"
}
weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --idle-time=0 --no-config \
    --log="$work/weston.log" --logger-scopes=log,proto 2> "$work/weston.err" &
compositor=$!
wait_for 30 compositor_answers || fail "weston did not start: $(cat "$work/weston.err" "$work/weston.log")"

# The requests of the clients that made a toplevel window, the program's among them.
toplevel_requests() { grep -F ' rq xdg_toplevel@' "$work/weston.log" || true; }
made_toplevels() { toplevel_requests | grep -c '\.set_title(' || true; }

if [[ $mode == without-plugin ]]; then
    mkdir "$work/platforms"
    find "$platforms" -maxdepth 1 -type f ! -name '*wayland*' -exec cp {} "$work/platforms/" \;
    echo "Qt without its Wayland plugins and no X display: one plain line and exit status 1"
    check_stand_ins "$work/stubs"
    status=0
    (cd "$work/run" && env -u DISPLAY unshare -m --propagation private \
        sh -c 'mount --bind "$1" "$2" && exec timeout 30 "$3"' sh \
        "$work/platforms" "$platforms" "$program") 2> "$work/stderr.log" || status=$?
    [[ $status -eq 1 ]] || fail "exit status $status: $(cat "$work/stderr.log")"
    [[ "$(cat "$work/stderr.log")" == "shutdown-timer: no graphical display: Qt's Wayland platform plugin (Debian's qt6-wayland) is not installed, and there is no X display" ]] ||
        fail "standard error: $(cat "$work/stderr.log")"
    [[ -z "$(ls "$work/run")" ]] || fail "left in the working directory: $(ls "$work/run")"

    echo "Qt without its Wayland plugins and an X display: the window shows on X, with nothing said"
    check_stand_ins "$work/stubs"
    (cd "$work/run" && exec unshare -m --propagation private \
        sh -c 'mount --bind "$1" "$2" && exec "$3"' sh "$work/platforms" "$platforms" "$program") \
        2> "$work/stderr.log" &
    pid=$!
    wait_for 30 has_window || fail "no window on X: $(cat "$work/stderr.log")"
    [[ "$(made_toplevels)" -eq 0 ]] || fail "a window on Wayland: $(toplevel_requests)"
    click_close
    wait_for 10 has_ended || fail "still running after the close button"
    wait "$pid" || fail "exited with status $?"
    [[ ! -s "$work/stderr.log" ]] || fail "standard error: $(cat "$work/stderr.log")"
    [[ ! -s "$work/calls.log" ]] || fail "shutdown called: $(cat "$work/calls.log")"
    echo "PASS"
    exit 0
fi

echo "The window comes up on Wayland, titled 定时关机 with the desktop entry's app id; a count runs; 关闭 ends it"
check_stand_ins "$work/stubs"
/usr/bin/python3 "$here/wayland_session_test.py" "$program" "$work/run" \
    2> "$work/stderr.log" || fail "$(cat "$work/stderr.log")"
toplevel_requests | grep -qF '.set_title("定时关机")' ||
    fail "no window titled 定时关机: $(toplevel_requests)"
toplevel_requests | grep -qF '.set_app_id("shutdown-timer")' ||
    fail "no window with the app id shutdown-timer: $(toplevel_requests)"
[[ "$(made_toplevels)" -eq 1 ]] || fail "windows made: $(toplevel_requests)"
[[ ! -s "$work/calls.log" ]] || fail "shutdown called: $(cat "$work/calls.log")"

echo "PASS"

#!/usr/bin/env bash
# Checks the README's first command as a fresh machine runs it: scripts/run.sh, in a fresh clone of
# this checkout's commit, configures, builds and starts the program, whose window must appear and
# whose close button must end it. What only the tests need is hidden meanwhile, in a mount
# namespace of its own: empty folders over doctest's headers and CMake files, and a file that
# cannot run over each python3, Wine program and, once the test's own X server runs, Xvfb, so that
# a build of the program that looks for them fails here. The program runs on that X server and on
# private buses of its own, with stand-in shutdown commands first on the PATH and a scratch folder
# for its settings file. Needs root, for the mounts.
#   scripts/check-run.sh
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
self="$root/scripts/check-run.sh"
source "$root/tests/support/program_helpers.sh"

# Every program on the PATH or in the usual folders whose name matches a pattern, links resolved.
programs_named() {
    local folder pattern file
    for folder in ${PATH//:/ } /usr/bin /usr/local/bin; do
        for pattern in "$@"; do
            for file in "$folder"/$pattern; do
                if [[ -f "$file" && -x "$file" && "$file" != *-config ]]; then
                    readlink -f "$file"
                fi
            done
        done
    done | sort -u
}

# Puts a file that cannot run over each program named.
hide_programs() {
    local file
    for file in $(programs_named "$@"); do
        mount --bind "$work/cannot-run" "$file"
    done
    [[ -z "$(programs_named "$@")" ]] || fail "still runnable: $(programs_named "$@")"
}

# The step run in the namespace: the mounts, then run.sh on an X server and buses of its own.
hide_and_start() {
    mkdir "$work/empty"
    : > "$work/cannot-run"
    local folder
    # What doctest-dev installs.
    for folder in /usr/include/doctest /usr/lib/cmake/doctest; do
        if [[ -d "$folder" ]]; then
            mount --bind "$work/empty" "$folder"
        fi
    done
    [[ ! -e /usr/include/doctest/doctest.h ]] || fail "doctest's headers are still there"
    hide_programs python3 'python3.[0-9]*' 'wine*'
    bash "$root/tests/support/with_xvfb.sh" bash "$root/tests/support/with_private_buses.sh" \
        bash "$self" --start "$work"
}

# The step on the X server: run.sh started as a user would, its window, then the close button.
start_and_close() {
    hide_programs Xvfb
    make_stand_ins "$work/stand-ins" "$work/calls.log"
    export PATH="$work/stand-ins:$PATH"
    check_stand_ins "$work/stand-ins"
    mkdir "$work/run"
    cd "$work/run"
    bash "$work/clone/scripts/run.sh" > "$work/run.log" 2>&1 &
    pid=$! # run.sh ends in exec: this is the program's process once it is built
    window_or_ended() { has_window || has_ended; }
    # Generous: the configure step and the build come first.
    wait_for 900 window_or_ended || fail "no window within 900 s: $(tail -n 20 "$work/run.log")"
    has_window || fail "run.sh ended without a window: $(tail -n 20 "$work/run.log")"
    echo "== the window is up: $(xdotool getwindowname "$window")"
    # Clicked again until it ends, in case the first click came before the window took clicks.
    click_and_see_it_end() { click_close 2> /dev/null || true; wait_for 2 has_ended; }
    wait_for 30 click_and_see_it_end || fail "the close button did not end the program"
    local status=0
    wait "$pid" || status=$?
    [[ $status -eq 0 ]] || fail "the program ended with $status: $(tail -n 20 "$work/run.log")"
    [[ ! -s "$work/calls.log" ]] || fail "a shutdown command was called: $(cat "$work/calls.log")"
}

case "${1:-}" in
--hide)
    work=$2
    hide_and_start
    ;;
--start)
    work=$2
    start_and_close
    ;;
"")
    [[ $(id -u) -eq 0 ]] || fail "check-run.sh needs root, for the mounts that hide the tests' tools"
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    git clone --quiet "$root" "$work/clone"
    echo "== scripts/run.sh in a fresh clone at $(git -C "$work/clone" rev-parse --short HEAD)," \
        "without doctest, python3, Wine and Xvfb"
    unshare --mount bash "$self" --hide "$work"
    echo "PASS: scripts/run.sh built and started the program, and its close button ended it"
    ;;
*)
    echo "Unknown option '$1': check-run.sh takes none." >&2
    exit 2
    ;;
esac

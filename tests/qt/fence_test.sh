#!/usr/bin/env bash
# The fence around the real desktop components refuses when it is incomplete: in a mount
# namespace of its own (tests/support/fenced_desktop.sh), the fence as built passes its check;
# with any one shutdown path uncovered again, or the machine's /run/systemd in sight, the check
# fails and names it. Needs root.
set -euo pipefail

support="$(cd "$(dirname "${BASH_SOURCE[0]}")/../support" && pwd)"
if [[ $(id -u) -ne 0 ]]; then
    echo "SKIP: the fence needs root (unshare, mount --bind)"
    exit 77
fi

# Outside any fence nothing is covered: the check refuses.
source "$support/fenced_desktop.sh"
unfenced=$(mktemp -d)
trap 'rm -rf "$unfenced"' EXIT
touch "$unfenced/stand-in"
! (check_fence "$unfenced") 2> /dev/null || fail "the check passed outside the fence"

exec unshare -m --propagation private -- bash -c '
    set -euo pipefail
    source "$1/fenced_desktop.sh"
    fence=$(mktemp -d)
    trap "rm -rf \"\$fence\"" EXIT
    build_fence "$fence"
    check_fence "$fence"
    # refuses_without PATH WHAT-IT-SAYS: the check fails once PATH is the machine'"'"'s own again.
    refuses_without() {
        umount "$1"
        ! said=$( (check_fence "$fence") 2>&1) || fail "the check passed with $1 uncovered"
        [[ "$said" == *"$2"* ]] || fail "the refusal does not name $1: $said"
        echo "refused with $1 uncovered"
    }
    refuses_without /usr/bin/loginctl "/usr/bin/loginctl resolves to /usr/bin/loginctl"
    refuses_without /usr/bin/systemctl "/sbin/shutdown resolves to /usr/bin/systemctl"
    if [[ -n "$(ls -A /run/systemd 2> /dev/null || true)" ]] || mountpoint -q /run/systemd; then
        umount /run/systemd
        if [[ -n "$(ls -A /run/systemd)" ]]; then
            ! (check_fence "$fence") 2> /dev/null || fail "the check passed with /run/systemd in sight"
            echo "refused with /run/systemd in sight"
        fi
    fi
    echo PASS
' fence-test "$support"

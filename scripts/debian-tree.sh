#!/usr/bin/env bash
# A Debian tree of another release (Debian 13 on a Debian 12 machine, say), made and entered as a
# machine of its own, to build and test the program there. Needs root.
#
#   scripts/debian-tree.sh make TREE [SUITE]         # debootstrap SUITE (trixie) into TREE
#   scripts/debian-tree.sh copy TREE FOLDER          # this checkout's files into TREE's FOLDER,
#                                                    # as they are, uncommitted changes included
#   scripts/debian-tree.sh run TREE COMMAND [ARG...] # COMMAND as root inside TREE
#
# make fetches from the Debian mirrors that this machine's own apt sources name, and gives the
# tree the release's -updates and -security suites from the same mirrors.
#
# run enters the tree in a mount and a PID namespace of its own: the tree bound onto itself (so
# that the real-desktop tests' fence can make a mount namespace of its own inside), a new /proc,
# /sys read-only, the machine's /dev with a devpts and a /dev/shm of the tree's own, a fresh
# tmpfs /run and the tree's own /tmp. CAP_SYS_BOOT is dropped from the bounding set, so that
# nothing inside can reboot or power off the machine, and package scripts start no daemons
# (policy-rc.d). COMMAND starts with a clean root environment: LANG=C.UTF-8, no display, no bus.
# When the command ends, every process in the tree ends and its mounts go with them.
set -euo pipefail

self=$(readlink -f "${BASH_SOURCE[0]}")
root=$(cd "$(dirname "$self")/.." && pwd)

fail() {
    echo "debian-tree.sh: $*" >&2
    exit 1
}

# The URIs of this machine's apt sources, one a line, in the order they are named, from both the
# one-line and the deb822 formats.
machine_mirrors() {
    local files=(/etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources)
    local file
    for file in "${files[@]}"; do
        [[ -f "$file" ]] || continue
        case "$file" in
        *.sources) sed -n 's/^URIs:[[:space:]]*//p' "$file" | tr ' ' '\n' ;;
        *) sed -n 's/^deb[[:space:]]\+\(\[[^]]*\][[:space:]]\+\)\?\([^[:space:]]\+\).*/\2/p' "$file" ;;
        esac
    done | sed '/^$/d' | awk '!seen[$0]++'
}

# The main archive and the security archive among the machine's mirrors.
main_mirror() { machine_mirrors | grep -v -- '-security' | head -n 1; }
security_mirror() { machine_mirrors | grep -- '-security' | head -n 1; }

make_tree() {
    local tree=$1 suite=${2:-trixie} mirror security
    mirror=$(main_mirror)
    [[ -n "$mirror" ]] || fail "this machine's apt sources name no Debian mirror"
    security=$(security_mirror)
    security=${security:-${mirror%/debian}/debian-security}
    mkdir -p "$tree"
    [[ -z "$(ls -A "$tree")" ]] || fail "$tree is not empty"
    # The tree's root is its /: other users in it (a test's other user, polkitd) must get through
    # it, whatever mode the folder was made with (mktemp -d gives 0700).
    chmod 0755 "$tree"
    echo "Making a Debian '$suite' tree in $tree from $mirror"
    debootstrap --variant=minbase "$suite" "$tree" "$mirror"
    rm -f "$tree/etc/apt/sources.list"
    cat > "$tree/etc/apt/sources.list.d/debian.sources" << EOF
Types: deb
URIs: $mirror
Suites: $suite $suite-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: $security
Suites: $suite-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
}

# This checkout's files as they are (tracked and new, not ignored ones such as build folders).
copy_checkout() {
    local tree=$1 folder=$2
    [[ -d "$tree/usr" ]] || fail "$tree is not a Debian tree"
    mkdir -p "$tree/$folder"
    git -C "$root" ls-files -z --cached --others --exclude-standard |
        (cd "$root" && tar --null --files-from=- --ignore-failed-read -cf - 2>/dev/null) |
        tar -xf - -C "$tree/$folder"
    # A repository of its own, whose index lists the files as the scripts that ask git expect.
    git -C "$tree/$folder" init -q
    git -C "$tree/$folder" add -A
}

# In the new mount and PID namespaces, as their first process: the mounts, then the command.
enter_tree() {
    local tree=$1
    shift
    mount --bind "$tree" "$tree"
    mount -t proc proc "$tree/proc"
    mount --bind /sys "$tree/sys"
    mount -o remount,bind,ro "$tree/sys"
    mount --bind /dev "$tree/dev"
    mount -t devpts -o newinstance,ptmxmode=0666,mode=0620 devpts "$tree/dev/pts"
    mount --bind "$tree/dev/pts/ptmx" "$tree/dev/ptmx"
    mount -t tmpfs -o mode=1777 shm "$tree/dev/shm"
    mount -t tmpfs -o mode=0755 run "$tree/run"
    cp /etc/resolv.conf "$tree/etc/resolv.conf"
    # Package scripts start no daemons in the tree.
    printf '#!/bin/sh\nexit 101\n' > "$tree/usr/sbin/policy-rc.d"
    chmod 0755 "$tree/usr/sbin/policy-rc.d"
    exec setpriv --bounding-set -sys_boot -- chroot "$tree" /usr/bin/env -i \
        HOME=/root LANG=C.UTF-8 \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
}

run_in_tree() {
    local tree
    tree=$(readlink -f "$1")
    shift
    [[ $# -gt 0 ]] || fail "run needs a command"
    [[ -x "$tree/usr/bin/env" ]] || fail "$tree is not a Debian tree"
    [[ "$tree" != / ]] || fail "the tree cannot be /"
    [[ $(id -u) -eq 0 ]] || fail "entering a tree needs root"
    # --kill-child: were unshare itself ended, the tree's first process, and with it every other
    # process in the tree, would end too.
    exec unshare --mount --pid --fork --kill-child --propagation private -- \
        "$self" enter-namespace "$tree" "$@"
}

case "${1:-}" in
make) shift && make_tree "$@" ;;
copy) shift && copy_checkout "$@" ;;
run) shift && run_in_tree "$@" ;;
enter-namespace) shift && enter_tree "$@" ;;
*)
    echo "Use: $0 make TREE [SUITE] | copy TREE FOLDER | run TREE COMMAND [ARG...]" >&2
    exit 2
    ;;
esac

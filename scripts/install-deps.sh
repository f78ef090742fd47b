#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages that building and running the program need, and with
# --test, --bench, --clang, --format, --package, --package-check, --screenshot, --windows or
# --debian-tree what the tests, the benchmarks, the sanitizer and fuzz builds, the format check,
# the Debian package, its checks, the screenshot, the Windows build or a Debian tree of another
# release (scripts/debian-tree.sh) need; nothing when they are all there already.
set -euo pipefail

# qt6-wayland lets the program run natively in a Wayland session rather than through XWayland;
# libacl1-dev and libattr1-dev let a save keep the settings file's access control list and its
# extended attributes; libxcb1-dev is for the check, before Qt starts, that the X server answers.
packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-wayland libgl-dev libxcb1-dev
    libacl1-dev libattr1-dev
    fonts-noto-cjk
)
# Each option adds what one more kind of run needs.
for option in "$@"; do
    case "$option" in
    # doctest for the core's tables; unicode-data and python3 to check the generated Unicode table.
    # strace to see that an install writes nothing outside its prefix. acl and attr (setfacl,
    # setfattr) to give a settings file an access control list and attributes. A private session
    # bus, the AT-SPI bus and pyatspi to read the program as a screen reader does; the private
    # session and system buses of the tests of holding off idle suspend, of the shutdown at zero
    # and of the warning before it. xclip to paste a whole count into the status line at once. The Windows
    # build's tests run under Wine; fonts-wine has the fonts Wine draws its captions with. unzip to
    # look into the zip. x11-utils for xprop, to read the icon the window gives the window system.
    # IBus with its pinyin engine, the input method of a Chinese desktop.
    # The real session managers and notification servers that the program is tested against,
    # each fenced in a mount namespace (util-linux's unshare): Xfce's with its window manager, its
    # settings daemon, polkitd and pkexec, MATE's and LXQt's beside openbox; gdbus
    # (libglib2.0-bin) to ask them what runs. The desktops that ask logind: KDE Plasma, Cinnamon,
    # Budgie, GNOME with its shell and LXDE, with python3-dbus and python3-gi for the stand-in
    # logind. weston, on its headless backend, for a real Wayland session.
    --test) packages+=(xvfb xauth xdotool xclip doctest-dev unicode-data python3 strace unzip acl attr
        x11-utils dbus-daemon dbus-bin at-spi2-core python3-pyatspi ibus ibus-libpinyin
        g++-mingw-w64-x86-64-posix wine wine64 fonts-wine
        util-linux libglib2.0-bin xfce4-session xfwm4 xfce4-settings polkitd pkexec
        mate-session-manager lxqt-session openbox
        xfce4-notifyd mate-notification-daemon dunst notification-daemon
        python3-dbus python3-gi plasma-workspace plasma-desktop kwin-x11 cinnamon cinnamon-session
        budgie-desktop gnome-session gnome-shell lxsession lxsession-logout lxde-common lxpanel
        openbox-lxde-session weston) ;;
    # The benchmarks start the program on private buses of their own (dbus-daemon), and run the
    # Windows program under Wine too, with a window manager (openbox) on the display.
    --bench) packages+=(xvfb xdotool libxcb1-dev libxcb-damage0-dev dbus-daemon
        wine wine64 fonts-wine openbox x11-utils) ;;
    # Clang with its sanitizer and libFuzzer runtimes, and the symbolizer for their reports.
    --clang) packages+=(clang libclang-rt-dev llvm) ;;
    # clang-format for the format check, and git to list the files it checks.
    --format) packages+=(clang-format git) ;;
    # dpkg-dev and file for CPack's package with its computed dependencies.
    --package) packages+=(dpkg-dev file) ;;
    # The package's checkers, and an X server to start the installed program on.
    --package-check) packages+=(lintian desktop-file-utils appstream xvfb xauth xdotool) ;;
    # ImageMagick's import to take the screenshot of the window.
    --screenshot) packages+=(xvfb xauth xdotool imagemagick) ;;
    # MinGW-w64 with the posix thread model, which std::thread needs; Python's zipfile for the zip.
    --windows) packages+=(g++-mingw-w64-x86-64-posix python3) ;;
    # debootstrap to make the tree, util-linux's unshare, setpriv and findmnt to enter it, git to
    # list the files copied into it.
    --debian-tree) packages+=(debootstrap util-linux git) ;;
    *)
        echo "Unknown option '$option': use --test, --bench, --clang, --format, --package, --package-check, --screenshot, --windows or --debian-tree." >&2
        exit 2
        ;;
    esac
done

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
echo "Installing: ${missing[*]}"
# Waits for another install that holds the package manager's lock instead of failing at once.
lock_wait=(-o DPkg::Lock::Timeout=600)
"${sudo[@]}" apt-get "${lock_wait[@]}" update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "${lock_wait[@]}" install -y -q \
    --no-install-recommends "${missing[@]}"

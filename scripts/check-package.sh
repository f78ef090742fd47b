#!/usr/bin/env bash
# Builds the Debian package and checks it: lintian finds no error or warning, the desktop entry and
# the AppStream metadata validate, every file carries the one version, and the package installs
# with apt-get, starts by its bare name with its pictures found, and purges without leaving a file
# behind. Not as root, it unpacks the package into a temporary root with dpkg-deb -x instead.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${BUILD_DIR:-$root/build-deb}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

"$root/scripts/install-deps.sh" --package-check
BUILD_DIR="$build" "$root/scripts/package-deb.sh"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb="$build/shutdown-timer_${version}_amd64.deb"
[[ -f "$deb" ]] || fail "no $deb"

echo "== lintian"
# Info tags are shown and explained in the README; an error or a warning fails.
lintian --display-info --fail-on error,warning "$deb"

echo "== the files in the package"
unpacked="$work/unpacked"
dpkg-deb -x "$deb" "$unpacked"
desktop-file-validate "$unpacked/usr/share/applications/shutdown-timer.desktop"
metainfo=$(echo "$unpacked"/usr/share/metainfo/*.metainfo.xml)
appstreamcli validate --no-net "$metainfo"
# The metadata's desktop entry and icon are in the package too.
appstreamcli validate-tree --no-net "$unpacked"
[[ "$(dpkg-deb -f "$deb" Version)" == "$version" ]] || fail "package version $(dpkg-deb -f "$deb" Version)"
grep -q "<release version=\"$version\"" "$metainfo" || fail "metadata is not of version $version"
zgrep -q "^\.TH .* \"shutdown-timer $version\"" "$unpacked/usr/share/man/man1/shutdown-timer.1.gz" ||
    fail "manual page is not of version $version"
zcat "$unpacked/usr/share/doc/shutdown-timer/changelog.gz" | head -n 1 | grep -qF "shutdown-timer ($version)" ||
    fail "changelog has no entry for $version at the top"
# The dependencies are what dpkg-shlibdeps found the program linked against.
[[ "$(dpkg-deb -f "$deb" Depends)" == *libqt6widgets6* ]] || fail "Depends: $(dpkg-deb -f "$deb" Depends)"
[[ "$(dpkg-deb -f "$deb" Recommends)" == *qt6-wayland* ]] || fail "Recommends: $(dpkg-deb -f "$deb" Recommends)"

if [[ $(id -u) -ne 0 ]]; then
    echo "== not root: started from the package unpacked into $unpacked with dpkg-deb -x, not installed"
    "$root/tests/support/with_xvfb.sh" bash "$root/tests/support/start_by_name.sh" "$unpacked/usr/bin"
    exit 0
fi

echo "== apt-get install, start, apt-get purge"
lock_wait=(-o DPkg::Lock::Timeout=600)
dpkg-query -W shutdown-timer > /dev/null 2>&1 && fail "shutdown-timer is installed already; purge it first"
trap 'apt-get "${lock_wait[@]}" purge -y -q shutdown-timer > /dev/null 2>&1 || true; rm -rf "$work"' EXIT
DEBIAN_FRONTEND=noninteractive apt-get "${lock_wait[@]}" install -y -q "$deb"
dpkg -L shutdown-timer > "$work/files"
"$root/tests/support/with_xvfb.sh" bash "$root/tests/support/start_by_name.sh" /usr/bin
DEBIAN_FRONTEND=noninteractive apt-get "${lock_wait[@]}" purge -y -q shutdown-timer
[[ "$(dpkg-query -W -f='${db:Status-Status}' shutdown-timer 2>/dev/null || true)" =~ ^(not-installed)?$ ]] ||
    fail "shutdown-timer is still known to dpkg after the purge"
# Folders that other packages share stay; any other path of the package must be gone.
while IFS= read -r path; do
    if [[ -d "$path" && ! -L "$path" ]]; then
        dpkg-query -S "$path" > /dev/null 2>&1 || [[ -n "$(ls -A "$path")" ]] ||
            fail "the purge left the empty folder $path"
    elif [[ -e "$path" || -L "$path" ]]; then
        fail "the purge left $path"
    fi
done < "$work/files"
echo "PASS: the package installs, starts and purges cleanly"

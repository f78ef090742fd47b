#!/usr/bin/env bash
# Makes a release of this checkout in dist/: the Debian package, the Windows zip and SHA256SUMS,
# the checksums of both, each built afresh. Everything they hold carries the time of the top
# entry of packaging/linux/changelog instead of the time of the build, and no build folder's
# name, so a run in another clone, at another path, gives the same bytes.
#   scripts/release.sh
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
dist="$root/dist"
deb_build="$root/build-release-deb"
windows_build="$root/build-release-windows"

BUILD_DIR="$deb_build" "$root/scripts/package-deb.sh"
rm -rf "$windows_build"
BUILD_DIR="$windows_build" "$root/scripts/build-windows.sh"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$deb_build/CMakeCache.txt")
rm -rf "$dist"
mkdir "$dist"
cp "$deb_build/shutdown-timer_${version}_amd64.deb" \
    "$windows_build/shutdown-timer-$version-windows-x64.zip" "$dist/"
(cd "$dist" && sha256sum -- *.deb *.zip > SHA256SUMS)
echo "Released shutdown-timer $version in $dist:"
(cd "$dist" && cat SHA256SUMS)

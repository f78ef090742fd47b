#!/usr/bin/env bash
# Builds the Debian package build-deb/shutdown-timer_<version>_amd64.deb with CPack's DEB
# generator, in a fresh build folder, with Debian's own compiler and linker flags.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${BUILD_DIR:-$root/build-deb}"

"$root/scripts/install-deps.sh" --package
rm -rf "$build"
# Debian's hardening (stack protector, fortified calls, read-only relocations bound at start)
# and its path mapping, which keeps the build folder's name out of the program. It maps the
# current folder away, so that folder is the checkout's wherever the script is started from: the
# same sources give the same package.
cd "$root"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
    cmake -S "$root" --preset program -B "$build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build"
cpack --config "$build/CPackConfig.cmake" -B "$build"

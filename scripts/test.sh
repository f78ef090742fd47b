#!/usr/bin/env bash
# Installs what is missing, builds in fresh build directories and runs every test: the Linux
# program's, then the Windows program's, built with MinGW-w64 as it ships (a Release build, the
# same bytes as the release's exe) and run under Wine.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${BUILD_DIR:-$root/build-test}"
windows_build="${WINDOWS_BUILD_DIR:-$root/build-test-windows}"

"$root/scripts/install-deps.sh" --test
rm -rf "$build"
cmake -S "$root" --preset default -B "$build"
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure --timeout 300 -j "$(nproc)"

rm -rf "$windows_build"
cmake -S "$root" --preset windows -B "$windows_build"
cmake --build "$windows_build"
ctest --test-dir "$windows_build" --output-on-failure --timeout 300 -j "$(nproc)"

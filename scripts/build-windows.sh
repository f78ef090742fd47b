#!/usr/bin/env bash
# Builds the Windows program on Linux with MinGW-w64: build-windows/shutdown-timer.exe with its
# assets folder beside it, and build-windows/shutdown-timer-windows-x64.zip, which holds
# shutdown-timer/shutdown-timer.exe and shutdown-timer/assets/ for a user to unzip and start.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${BUILD_DIR:-$root/build-windows}"

"$root/scripts/install-deps.sh" --windows
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DBUILD_TESTING=OFF
cmake --build "$build" --target shutdown-timer

"$root/scripts/check-windows-imports.sh" "$build/shutdown-timer.exe"

package="$build/package"
rm -rf "$package" "$build/shutdown-timer-windows-x64.zip"
mkdir -p "$package/shutdown-timer"
cp "$build/shutdown-timer.exe" "$package/shutdown-timer/"
cp -r "$build/assets" "$package/shutdown-timer/"
(cd "$package" && cmake -E tar cf "$build/shutdown-timer-windows-x64.zip" --format=zip shutdown-timer)
rm -rf "$package"
echo "Built $build/shutdown-timer.exe and $build/shutdown-timer-windows-x64.zip"

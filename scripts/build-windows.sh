#!/usr/bin/env bash
# Builds the Windows program on Linux with MinGW-w64, as it ships: build-windows/shutdown-timer.exe
# with its assets folder beside it, and build-windows/shutdown-timer-<version>-windows-x64.zip,
# which holds shutdown-timer/shutdown-timer.exe, shutdown-timer/assets/ and shutdown-timer/README.txt
# for a user to unzip and start.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${BUILD_DIR:-$root/build-windows}"

"$root/scripts/install-deps.sh" --windows
cmake -S "$root" --preset windows -B "$build" -DBUILD_TESTING=OFF
cmake --build "$build" --target shutdown-timer windows_zip

"$root/scripts/check-windows-imports.sh" "$build/shutdown-timer.exe"
echo "Built $build/shutdown-timer.exe and" "$build"/shutdown-timer-*-windows-x64.zip

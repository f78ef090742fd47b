#!/usr/bin/env bash
# Installs what is missing, builds the program, and only what it needs, then starts it.
# The program keeps its settings file in the directory it is started from.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${BUILD_DIR:-$root/build}"

"$root/scripts/install-deps.sh"
cmake -S "$root" --preset default -B "$build"
cmake --build "$build" --target shutdown-timer
exec "$build/shutdown-timer"

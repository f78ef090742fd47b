#!/usr/bin/env bash
# Installs what is missing, builds the program, and only what it needs, then starts it. The
# program preset leaves the tests out, so nothing that only they need (doctest, Xvfb, Wine, Python)
# is looked for. The program keeps its settings file in the directory it is started from.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${BUILD_DIR:-$root/build-program}"

"$root/scripts/install-deps.sh"
cmake -S "$root" --preset program -B "$build"
cmake --build "$build" --target shutdown-timer
exec "$build/shutdown-timer"

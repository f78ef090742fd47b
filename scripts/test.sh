#!/usr/bin/env bash
# Installs what is missing, builds in fresh build directories and runs every test: the Linux
# program's, then the Windows program's, built with MinGW-w64 as it ships (a Release build, the
# same bytes as the release's exe) and run under Wine. Both halves run even when the first fails;
# the script ends with the result of each and fails when either did.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${BUILD_DIR:-$root/build-test}"
windows_build="${WINDOWS_BUILD_DIR:-$root/build-test-windows}"

"$root/scripts/install-deps.sh" --test

# half PRESET FOLDER: configures in a fresh FOLDER, builds and runs the tests. With everything
# installed no test may be left out, so a warning from the configure step (a component not found)
# fails the half rather than scrolling by.
half() {
    local preset=$1 folder=$2 warnings
    rm -rf "$folder"
    cmake -S "$root" --preset "$preset" -B "$folder" 2>&1 | tee "$configure_log" || return 1
    warnings=$(grep -c "^CMake Warning" "$configure_log" || true)
    if [[ "$warnings" -ne 0 ]]; then
        echo "The configure step warned (above): with everything installed, no test may be left out." >&2
        return 1
    fi
    cmake --build "$folder" || return 1
    ctest --test-dir "$folder" --output-on-failure --timeout 300 -j "$(nproc)"
}

configure_log=$(mktemp)
trap 'rm -f "$configure_log"' EXIT
linux=passed
windows=passed
half default "$build" || linux=failed
half windows "$windows_build" || windows=failed

echo "The Linux program's tests: $linux. The Windows program's tests, under Wine: $windows."
[[ "$linux" == passed && "$windows" == passed ]]

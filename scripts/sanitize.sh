#!/usr/bin/env bash
# Builds the program and its tests with sanitizers, each configuration in a fresh build folder of
# its own, and runs the tests; any sanitizer report fails the run.
#   scripts/sanitize.sh [address] [thread]      (both when none is named)
# address: AddressSanitizer with UndefinedBehaviorSanitizer, every test, in build-asan.
# thread:  ThreadSanitizer, the tests that run the ticker thread beside the GUI, in build-tsan.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
configurations=("$@")
[[ ${#configurations[@]} -gt 0 ]] || configurations=(address thread)

"$root/scripts/install-deps.sh" --test --clang

# Each report stops its test; leaks and races in Qt's own libraries are told apart in the
# suppression files, which say why.
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/support/lsan_suppressions.txt"
export TSAN_OPTIONS="suppressions=$root/tests/support/tsan_suppressions.txt:halt_on_error=1"

# build_with FOLDER PRESET
build_with() {
    rm -rf "$1"
    cmake -S "$root" --preset "$2" -B "$1"
    cmake --build "$1"
}

for configuration in "${configurations[@]}"; do
    case "$configuration" in
    address)
        build="${ASAN_BUILD_DIR:-$root/build-asan}"
        build_with "$build" asan
        ctest --test-dir "$build" --output-on-failure --timeout 600 -j "$(nproc)"
        ;;
    thread)
        build="${TSAN_BUILD_DIR:-$root/build-tsan}"
        build_with "$build" tsan
        ctest --test-dir "$build" --output-on-failure --timeout 600 -j "$(nproc)" -L threaded
        ;;
    *)
        echo "Unknown configuration '$configuration': name address or thread." >&2
        exit 2
        ;;
    esac
done

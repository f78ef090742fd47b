#!/usr/bin/env bash
# Builds the fuzz target and fuzzes from the committed seed corpus for the given number of seconds
# (60 by default). Further arguments go to libFuzzer, e.g. -fork=8 to use eight cores.
#   fuzz/run.sh [SECONDS] [LIBFUZZER-FLAGS...]
# The inputs it finds are kept in the build folder and grow from run to run; fuzz/corpus is never
# written. A broken property or sanitizer report fails the run and leaves the input in findings/.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${BUILD_DIR:-$root/build-fuzz}"
seconds="${1:-60}"
[[ $# -gt 0 ]] && shift

"$root/scripts/install-deps.sh" --clang
CC=clang CXX=clang++ cmake -S "$root/fuzz" -B "$build" -G Ninja
cmake --build "$build"

mkdir -p "$build/corpus" "$build/findings"
# New inputs go to the first folder; the committed seeds are only read.
if ! "$build/fuzz_typed_text" -max_total_time="$seconds" -max_len=2048 -timeout=10 \
    -rss_limit_mb=4096 -print_final_stats=1 -dict="$root/fuzz/typed_text.dict" \
    -artifact_prefix="$build/findings/" "$@" "$build/corpus" "$root/fuzz/corpus"; then
    echo "The fuzzer found a fault; its input is in $build/findings/." >&2
    echo "Replay it with: $build/fuzz_typed_text FILE. Once fixed, keep it in fuzz/corpus/." >&2
    exit 1
fi

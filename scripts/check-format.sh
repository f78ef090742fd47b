#!/usr/bin/env bash
# Fails, naming each file and line, when clang-format would change a C++ source or header of the
# project: the sources follow .clang-format, written in forms that clang-format 14 (Debian 12) and
# 19 (Debian 13) lay out alike (see HACKING.md), so that the check passes with either. To put a file
# right: clang-format -i FILE.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/install-deps.sh" --format
cd "$root"
# One file a clang-format, which stops at the first file it would change: so every such file is named.
if ! git ls-files -z -- '*.cpp' '*.h' | xargs -0 -n 1 -P "$(nproc)" clang-format --dry-run -Werror; then
    echo "These files do not follow .clang-format ($(clang-format --version)); run clang-format -i on them." >&2
    exit 1
fi

#!/usr/bin/env bash
# Runs a command with a Wine prefix of its own, made from the tests' booted one (wine_prefix.sh)
# in a moment, so that tests that open windows side by side never share a Wine desktop.
#   own_prefix.sh BUILD_DIR COMMAND [ARGS...]
set -euo pipefail
# Wine names the files on the host in the host's character set: UTF-8 keeps "关机.txt" as it is.
export LC_ALL=C.UTF-8

record="$1/wine-prefix-path"
shift
[[ -s "$record" ]] || { echo "No Wine prefix: run tests/win32/wine_prefix.sh create first" >&2; exit 1; }
template=$(cat "$record")
export WINEPREFIX
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/shutdown-timer-wine-own.XXXXXX")
trap 'wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX"' EXIT
# Hard links for the system's files, which Wine only reads; the registry is written, so it is
# copied.
cp -al "$template/." "$WINEPREFIX/"
for hive in "$template"/*.reg; do
    cp --remove-destination "$hive" "$WINEPREFIX/"
done
"$@"

#!/usr/bin/env bash
# Runs a Windows program under Wine: in the prefix already named by WINEPREFIX (own_prefix.sh),
# or else in the tests' shared one (wine_prefix.sh).
#   wine_run.sh BUILD_DIR PROGRAM [ARGS...]
set -euo pipefail
# Wine names the files on the host in the host's character set: UTF-8 keeps "关机.txt" as it is.
export LC_ALL=C.UTF-8

record="$1/wine-prefix-path"
shift
if [[ -z "${WINEPREFIX:-}" ]]; then
    [[ -s "$record" ]] || { echo "No Wine prefix: run tests/win32/wine_prefix.sh create first" >&2; exit 1; }
    export WINEPREFIX
    WINEPREFIX=$(cat "$record")
fi
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
exec wine "$@"

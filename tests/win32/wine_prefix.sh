#!/usr/bin/env bash
# Makes the Wine prefix that the Windows build's tests run in, fresh in a temporary folder (never
# the user's own), and removes it again. Its path is kept in the build folder for wine_run.sh.
# The stand-in (shutdown_stand_in.cpp) takes the place of the system folder's shutdown.exe, which
# is where the program's command processor finds the command, and Wine is told to run it rather
# than its own.
#   wine_prefix.sh create BUILD_DIR SHUTDOWN_STAND_IN.exe
#   wine_prefix.sh remove BUILD_DIR
set -euo pipefail
# Wine names the files on the host in the host's character set: UTF-8 keeps "关机.txt" as it is.
export LC_ALL=C.UTF-8

action=$1
record="$2/wine-prefix-path"
export WINEDEBUG=-all
# No Mono or Gecko installer: a modal dialog would never be answered. No menu entries in $HOME.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

case "$action" in
create)
    [[ -f "${3:-}" ]] || { echo "No stand-in shutdown.exe given: '${3:-}'" >&2; exit 2; }
    if [[ -s "$record" ]]; then
        WINEPREFIX=$(cat "$record") wineserver -k 2>/dev/null || true
        rm -rf "$(cat "$record")"
    fi
    export WINEPREFIX
    WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/shutdown-timer-wine.XXXXXX")
    wineboot -i
    # The Chinese texts need CJK glyphs: the fonts that Wine falls back on for them, and the
    # message font of a Chinese Windows, are mapped to Noto Sans CJK.
    for font in SimSun "MS UI Gothic" "Microsoft YaHei UI" "Microsoft YaHei"; do
        wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$font" /t REG_SZ \
            /d "Noto Sans CJK SC" /f > /dev/null
    done
    cp "$3" "$WINEPREFIX/drive_c/windows/system32/shutdown.exe"
    wine reg add 'HKCU\Software\Wine\DllOverrides' /v shutdown.exe /t REG_SZ /d native /f \
        > /dev/null
    # Checked before any test starts: the command processor, in the system folder as the program
    # starts it, reaches the stand-in and not Wine's own shutdown.exe.
    check_log="$WINEPREFIX/drive_c/stand-in-check.log"
    SHUTDOWN_STAND_IN_LOG='C:\stand-in-check.log' \
        wine cmd /c 'cd /d %SystemRoot%\system32 && shutdown -s -t 0 ' > /dev/null || true
    [[ "$({ tr -d '\r' < "$check_log"; } 2> /dev/null)" == "shutdown -s -t 0 " ]] || {
        echo "The prefix's shutdown.exe is not the stand-in" >&2
        wineserver -k 2> /dev/null || true
        rm -rf "$WINEPREFIX"
        exit 1
    }
    rm "$check_log"
    wineserver -w
    echo "$WINEPREFIX" > "$record"
    ;;
remove)
    [[ -s "$record" ]] || exit 0
    WINEPREFIX=$(cat "$record") wineserver -k 2>/dev/null || true
    rm -rf "$(cat "$record")" "$record"
    ;;
*)
    echo "Unknown action '$action': use create or remove." >&2
    exit 2
    ;;
esac

#!/usr/bin/env bash
# Checks the Windows program as it is shipped, and the zip that ships it: the exe stripped, small,
# stamped with the release's time and described by its version information; the zip holding the
# program, its assets and a README.txt that Notepad reads rightly, every entry with the release's
# time; and the zip's exe, the very one the other tests run, starting from the unzipped folder
# with its pictures found. Run it under tests/support/with_xvfb.sh and own_prefix.sh.
#   release_test.sh PROGRAM.exe ZIP VERSION_PROBE.exe WINDOW_PROBE.exe VERSION EPOCH COPYRIGHT_FILE
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/wait_for.sh"

program=$(readlink -f "$1")
zip=$(readlink -f "$2")
version_probe=$(readlink -f "$3")
window_probe=$(readlink -f "$4")
version=$5
epoch=$6
copyright=$(sed -n 's/^Copyright: //p' "$7" | head -n 1)
work=$(mktemp -d)
trap 'kill "${pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# A little-endian 32-bit number at an offset of a file.
u32_at() { od -An -tu4 -j "$2" -N 4 "$1" | tr -d ' '; }

echo "The exe: stripped, at most 512 KiB, its header stamped with the release's time"
size=$(stat -c %s "$program")
((size <= 512 * 1024)) || fail "the exe has $size bytes"
symbols=$(x86_64-w64-mingw32-nm "$program" 2>&1 || true)
[[ "$symbols" == *"no symbols"* ]] || fail "the exe has symbols: $(head -n 3 <<< "$symbols")"
x86_64-w64-mingw32-objdump -h "$program" | grep -q '\.debug' && fail "the exe has debug sections"
header=$(u32_at "$program" 60)
[[ "$(u32_at "$program" $((header + 8)))" == "$epoch" ]] ||
    fail "header time $(u32_at "$program" $((header + 8))), not $epoch"

echo "Its version information"
numbers="$version"
while [[ "$numbers" =~ ^[0-9]+(\.[0-9]+){0,2}$ ]]; do numbers+=".0"; done
expected="FILEVERSION=$numbers
PRODUCTVERSION=$numbers
Translation=080404b0
StringFileInfo.FileDescription=定时关机
StringFileInfo.ProductName=定时关机 Shutdown Timer
StringFileInfo.FileVersion=$version
StringFileInfo.ProductVersion=$version
StringFileInfo.InternalName=shutdown-timer
StringFileInfo.OriginalFilename=shutdown-timer.exe
StringFileInfo.LegalCopyright=$copyright"
actual=$(WINEDEBUG=-all wine "$version_probe" "$(winepath -w "$program")" | tr -d '\r')
[[ "$actual" == "$expected" ]] || fail "version information:
$actual
expected:
$expected"

echo "The zip: its entries, each with the release's time, and a README.txt in UTF-8 with a BOM and CRLF"
[[ "$(basename "$zip")" == "shutdown-timer-$version-windows-x64.zip" ]] || fail "zip named $(basename "$zip")"
expected_entries=$( (echo shutdown-timer/README.txt shutdown-timer/shutdown-timer.exe
    for asset in "$(dirname "$program")"/assets/*; do echo "shutdown-timer/assets/$(basename "$asset")"; done) |
    tr ' ' '\n' | sort)
[[ "$(zipinfo -1 "$zip" | sort)" == "$expected_entries" ]] || fail "zip holds: $(zipinfo -1 "$zip")"
release_time=$(TZ=UTC date -d "@$epoch" +%Y%m%d.%H%M%S)
[[ "$(TZ=UTC zipinfo -T -s "$zip" | awk '/^-/ { print $7 }' | sort -u)" == "$release_time" ]] ||
    fail "entry times: $(TZ=UTC zipinfo -T -s "$zip")"
unzip -q "$zip" -d "$work"
readme="$work/shutdown-timer/README.txt"
[[ "$(head -c 3 "$readme" | od -An -tx1 | tr -d ' ')" == efbbbf ]] || fail "README.txt has no byte-order mark"
iconv -f UTF-8 -t UTF-16 "$readme" > /dev/null || fail "README.txt is not UTF-8"
lines=$(wc -l < "$readme")
[[ $(grep -c $'\r$' "$readme") -eq $lines ]] || fail "README.txt has line ends without CR"
grep -q "$version" "$readme" && grep -q "关机.txt" "$readme" || fail "README.txt lacks the version or the settings file"

echo "The zip's exe is the one tested, and starts from the unzipped folder with its pictures found"
cmp "$program" "$work/shutdown-timer/shutdown-timer.exe" || fail "the zip's exe is not the one tested"
mkdir "$work/run"
cd "$work/run"
# A picture that cannot be loaded is named in the debugger's output, which Wine logs as a warning.
# A shutdown would reach the prefix's stand-in shutdown.exe, which records it in calls.log.
SHUTDOWN_STAND_IN_LOG="Z:${PWD//\//\\}\\calls.log" WINEDEBUG=-all,warn+seh \
    wine "$work/shutdown-timer/shutdown-timer.exe" 2> "$work/debug.log" &
pid=$!
has_window() { xdotool search --onlyvisible --pid "$pid" > /dev/null 2>&1; }
has_ended() { ! kill -0 "$pid" 2>/dev/null; }
wait_for 60 has_window || fail "no window appeared"
WINEDEBUG=-all wine "$window_probe" close
wait_for 15 has_ended || fail "the program did not end after WM_CLOSE"
wait "$pid" || fail "the program exited with status $?"
grep -a "Cannot load" "$work/debug.log" && fail "pictures not found"
[[ ! -e calls.log ]] || fail "shutdown called: $(cat calls.log)"
echo "PASS"

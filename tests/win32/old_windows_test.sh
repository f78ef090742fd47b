#!/usr/bin/env bash
# Checks that the Windows program as built can start on Windows 7 SP1 and later: it imports none of
# the calls that came with Windows 10 (it looks them up where they exist), its header names 6.1 as
# the oldest system, and its manifest lists Windows 7, 8, 8.1 and 10 as systems it supports and
# asks for no elevation. Nor does it import comctl32, or shell32, which it loads only for the
# notification area's icon.
#   old_windows_test.sh PROGRAM.exe
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/wait_for.sh"

program=$1
headers=$(x86_64-w64-mingw32-objdump -p "$program")

echo "The imports"
for call in AdjustWindowRectExForDpi GetDpiForWindow GetSystemMetricsForDpi \
    SystemParametersInfoForDpi; do
    grep -qw "$call" <<< "$headers" && fail "the exe imports $call"
done
dlls=$(sed -n 's/^\s*DLL Name: //p' <<< "$headers")
grep -Eiq '^(COMCTL32|SHELL32)\.dll$' <<< "$dlls" && fail "the exe imports: $(tr '\n' ' ' <<< "$dlls")"

echo "The header's system versions"
for field in MajorOSystemVersion MinorOSystemVersion MajorSubsystemVersion MinorSubsystemVersion; do
    value=$(awk -v field="$field" '$1 == field { print $2 }' <<< "$headers")
    case "$field" in Major*) expected=6 ;; *) expected=1 ;; esac
    [[ "$value" == "$expected" ]] || fail "$field is '$value', not $expected"
done

echo "The manifest"
python3 - "$program" <<'PYTHON'
import sys
import xml.etree.ElementTree as tree

data = open(sys.argv[1], "rb").read()
start = data.index(b"<?xml")
end = data.index(b"</assembly>", start) + len(b"</assembly>")
manifest = tree.fromstring(data[start:end])
compatibility = "{urn:schemas-microsoft-com:compatibility.v1}"
systems = {element.get("Id").lower() for element in manifest.iter(compatibility + "supportedOS")}
wanted = {
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "Windows 7",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "Windows 8",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "Windows 8.1",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": "Windows 10 and 11",
}
missing = [name for guid, name in wanted.items() if guid not in systems]
if missing:
    sys.exit("the manifest does not list " + ", ".join(missing))
security = "{urn:schemas-microsoft-com:asm.v3}"
levels = [element.get("level") for element in manifest.iter(security + "requestedExecutionLevel")]
if levels != ["asInvoker"]:
    sys.exit(f"requested execution levels: {levels}")
# The buttons are drawn by the program: no version 6 of the common controls is asked for.
for identity in manifest.iter("{urn:schemas-microsoft-com:asm.v1}assemblyIdentity"):
    if identity.get("name") == "Microsoft.Windows.Common-Controls":
        sys.exit("the manifest depends on the common controls")
PYTHON

echo "PASS"

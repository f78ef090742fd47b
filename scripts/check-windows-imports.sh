#!/usr/bin/env bash
# Fails when the Windows program imports a DLL that Windows itself does not have: MinGW-w64's C++
# runtime, libgcc and winpthread must be linked in, so that the exe runs with nothing installed.
#   check-windows-imports.sh PROGRAM.exe
set -euo pipefail

dlls=$(x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p')
system_dlls='^(KERNEL32|USER32|GDI32|ole32|COMCTL32|MSIMG32|WindowsCodecs|msvcrt|ADVAPI32|SHELL32)\.dll$'
if grep -Eviq "$system_dlls" <<< "$dlls"; then
    echo "$1 needs a DLL that Windows does not have:" >&2
    grep -Evi "$system_dlls" <<< "$dlls" >&2
    exit 1
fi
echo "$1 imports only the system's DLLs:" $dlls

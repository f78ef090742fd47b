// Reads a program's version information as Explorer's properties and Task Manager do, for the
// test of the exe that is shipped.
//   version_probe PROGRAM.exe
// Prints FILEVERSION and PRODUCTVERSION (the four numbers) and Translation, then each string
// of the first translation, one "name=value" a line in UTF-8; exits with 1 when the file has no
// version information.

#include "tests/win32/utf8_output.h"

#include <string>
#include <vector>
#include <windows.h>

namespace
{

std::wstring four_numbers(DWORD most, DWORD least)
{
    return std::to_wstring(HIWORD(most)) + L"." + std::to_wstring(LOWORD(most)) + L"." +
           std::to_wstring(HIWORD(least)) + L"." + std::to_wstring(LOWORD(least));
}

std::wstring hex4(unsigned value)
{
    wchar_t digits[5];
    swprintf(digits, 5, L"%04x", value);
    return digits;
}

} // namespace

int wmain(int argc, wchar_t *argv[])
{
    if (argc != 2)
        return 2;
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(argv[1], &ignored);
    std::vector<BYTE> block(size);
    if (size == 0 || !GetFileVersionInfoW(argv[1], 0, size, block.data()))
        return 1;

    VS_FIXEDFILEINFO *fixed = nullptr;
    WORD *translation = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), L"\\", reinterpret_cast<void **>(&fixed), &length) ||
        !VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                        reinterpret_cast<void **>(&translation), &length) ||
        length < 2 * sizeof(WORD))
        return 1;
    print(L"FILEVERSION=" + four_numbers(fixed->dwFileVersionMS, fixed->dwFileVersionLS));
    print(L"PRODUCTVERSION=" + four_numbers(fixed->dwProductVersionMS, fixed->dwProductVersionLS));
    const std::wstring language = hex4(translation[0]) + hex4(translation[1]);
    print(L"Translation=" + language);

    for (const wchar_t *name :
         {L"FileDescription", L"ProductName", L"FileVersion", L"ProductVersion", L"InternalName",
          L"OriginalFilename", L"LegalCopyright"}) {
        wchar_t *value = nullptr;
        const std::wstring path = L"\\StringFileInfo\\" + language + L"\\" + name;
        if (VerQueryValueW(block.data(), path.c_str(), reinterpret_cast<void **>(&value), &length))
            print(std::wstring(L"StringFileInfo.") + name + L"=" + value);
    }
    return 0;
}

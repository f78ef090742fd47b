#pragma once

#include <string>
#include <windows.h>

// Writes a line to standard output in UTF-8, which the tests' shell reads as it is, whatever the
// console's code page.
inline void print(const std::wstring &text)
{
    const std::wstring line = text + L"\n";
    const int length = WideCharToMultiByte(CP_UTF8, 0, line.data(), int(line.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string bytes(std::size_t(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, line.data(), int(line.size()), bytes.data(), length, nullptr,
                        nullptr);
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), DWORD(bytes.size()), &written,
              nullptr);
}

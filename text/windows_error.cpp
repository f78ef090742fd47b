#include "windows_error.h"

#include <cwctype>
#include <iterator>

std::wstring windows_error_text(DWORD error)
{
    wchar_t words[512];
    DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, error, 0, words, DWORD(std::size(words)), nullptr);
    // The system's texts end with a full stop and a line break, which a diagnostic line has no
    // room for.
    while (length > 0 && (std::iswspace(words[length - 1]) || words[length - 1] == L'.'))
        --length;
    if (length == 0)
        return L"error " + std::to_wstring(error);
    return std::wstring(words, length);
}

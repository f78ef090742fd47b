#pragma once

#include <string>
#include <string_view>

// The program's UTF-16 texts as the Windows API takes them: wchar_t is UTF-16 there too, so each
// code unit is copied as it is.
static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 wide characters (Windows only)");

inline std::wstring to_wide(std::u16string_view text)
{
    return std::wstring(text.begin(), text.end());
}

inline std::u16string from_wide(std::wstring_view text)
{
    return std::u16string(text.begin(), text.end());
}

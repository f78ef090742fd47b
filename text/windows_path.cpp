#include "windows_path.h"

std::optional<std::wstring> final_path_of(HANDLE file)
{
    // The longest path that Windows has.
    std::wstring path(32768, L'\0');
    const DWORD length = GetFinalPathNameByHandleW(file, path.data(), DWORD(path.size()),
                                                   FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0 || length >= path.size())
        return std::nullopt;
    path.resize(length);
    return path;
}

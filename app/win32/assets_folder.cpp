/*
 * Finds the assets folder from the program's own path: the path is read, its links are resolved
 * through an open handle, the long-path prefix is removed, and the last component is replaced by
 * the folder's name.
 */
#include "assets_folder.h"

#include "text/unique_handle.h"
#include "text/windows_path.h"

#include <optional>
#include <windows.h>

namespace
{

std::wstring own_path()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        // A truncated path returns the full buffer size, so only a smaller length shows that the
        // path is whole; otherwise the buffer doubles, from 260 to 520 and so on.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

// "\\?\C:\dir" as "C:\dir", and "\\?\UNC\server\share" as "\\server\share".
std::wstring without_long_path_prefix(const std::wstring &path)
{
    static constexpr std::wstring_view unc = L"\\\\?\\UNC\\";
    static constexpr std::wstring_view local = L"\\\\?\\";
    // The UNC prefix is tested first because it begins with the local one, which would leave
    // "UNC\server\share".
    if (path.compare(0, unc.size(), unc) == 0)
        return L"\\\\" + path.substr(unc.size());
    if (path.compare(0, local.size(), local) == 0)
        return path.substr(local.size());
    return path;
}

// The path with every link in it resolved; the path itself when that cannot be done.
std::wstring resolved(const std::wstring &path)
{
    // Zero access is enough to query the path, and full sharing lets others keep the file open for
    // reading, writing or deletion.
    const unique_handle file(
        CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    const std::optional<std::wstring> final_path =
        file.is_open() ? final_path_of(file.get()) : std::nullopt;
    return final_path ? without_long_path_prefix(*final_path) : path;
}

} // namespace

std::wstring assets_folder()
{
    const std::wstring program = resolved(own_path());
    const std::size_t separator = program.find_last_of(L"\\/");
    const std::wstring folder =
        separator == std::wstring::npos ? L"." : program.substr(0, separator);
    return folder + L"\\assets";
}

std::wstring relative_to_assets(const std::wstring &program_assets, std::string_view file_name)
{
    // The names in the window table are ASCII.
    return program_assets + L'\\' + std::wstring(file_name.begin(), file_name.end());
}

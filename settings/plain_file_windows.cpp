#include "plain_file.h"

#include "countdown/text_encoding.h"
#include "countdown/wide_text.h"

#include <algorithm>
#include <climits>
#include <windows.h>

namespace
{

// A file handle that closes itself.
class file_handle
{
  public:
    explicit file_handle(HANDLE handle) : handle(handle) {}
    ~file_handle()
    {
        if (is_open())
            CloseHandle(handle);
    }
    file_handle(const file_handle &) = delete;
    file_handle &operator=(const file_handle &) = delete;

    HANDLE get() const { return handle; }
    bool is_open() const { return handle != INVALID_HANDLE_VALUE; }
    // Closes it now and tells whether that went well.
    bool close()
    {
        const HANDLE closing = handle;
        handle = INVALID_HANDLE_VALUE;
        return CloseHandle(closing) != 0;
    }

  private:
    HANDLE handle;
};

constexpr DWORD share_everything = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE open_existing(const std::wstring &path, DWORD access)
{
    return CreateFileW(path.c_str(), access, share_everything, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Where a save goes: the path itself, or the file that a link at the path leads to. Empty for a
// link to nowhere, which is left as it is.
std::optional<std::wstring> save_target(const std::wstring &path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return path;
    const file_handle target(open_existing(path, 0));
    if (!target.is_open())
        return std::nullopt;
    // The longest path that Windows has.
    std::wstring final_path(32768, L'\0');
    const DWORD length =
        GetFinalPathNameByHandleW(target.get(), final_path.data(), DWORD(final_path.size()),
                                  FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0 || length >= final_path.size())
        return std::nullopt;
    final_path.resize(length);
    return final_path;
}

// The folder part of a path with its separator kept, since "C:" alone would mean the current
// folder of drive C.
std::wstring folder_of(const std::wstring &path)
{
    const std::size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? L"." : path.substr(0, separator + 1);
}

bool write_all(HANDLE file, std::string_view bytes)
{
    while (!bytes.empty()) {
        const DWORD chunk = DWORD(std::min<std::size_t>(bytes.size(), 1 << 20));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0)
            return false;
        bytes.remove_prefix(written);
    }
    return true;
}

// The bytes in a new file beside the target, flushed to the disk; its name, or nothing when that
// failed, in which case no file is left behind.
std::optional<std::wstring> written_beside(const std::wstring &target, std::string_view bytes)
{
    wchar_t name[MAX_PATH];
    if (GetTempFileNameW(folder_of(target).c_str(), L"关机", 0, name) == 0)
        return std::nullopt;
    file_handle file(CreateFileW(name, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    // A write that fails, even one that fails only when flushed, as on a full disk, drops the
    // save and keeps the old file.
    if (file.is_open() && write_all(file.get(), bytes) && FlushFileBuffers(file.get()) &&
        file.close())
        return std::wstring(name);
    DeleteFileW(name);
    return std::nullopt;
}

} // namespace

bool something_at(const std::u16string &path)
{
    return GetFileAttributesW(to_wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::optional<std::string> read_plain_file(const std::u16string &path, std::size_t limit)
{
    // A folder cannot be opened this way; a device or a pipe can, and is no plain file.
    const file_handle file(open_existing(to_wide(path), GENERIC_READ));
    if (!file.is_open() || GetFileType(file.get()) != FILE_TYPE_DISK)
        return std::nullopt;

    std::string bytes;
    char block[4096];
    while (bytes.size() <= limit) {
        DWORD read = 0;
        if (!ReadFile(file.get(), block, sizeof block, &read, nullptr))
            return std::nullopt;
        if (read == 0)
            break;
        bytes.append(block, read);
    }
    if (bytes.size() > limit + 1)
        bytes.resize(limit + 1);
    return bytes;
}

bool replace_file(const std::u16string &path, std::string_view bytes)
{
    const std::optional<std::wstring> target = save_target(to_wide(path));
    if (!target)
        return false;
    const std::optional<std::wstring> temporary = written_beside(*target, bytes);
    if (!temporary)
        return false;
    if (MoveFileExW(temporary->c_str(), target->c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    DeleteFileW(temporary->c_str());
    return false;
}

std::u16string decode_legacy_text(std::string_view bytes)
{
    // Notepad before Windows 10 saved text in the system's ANSI code page.
    if (bytes.empty() || bytes.size() > INT_MAX)
        return decode_utf8_replacing(bytes);
    const int length = MultiByteToWideChar(CP_ACP, 0, bytes.data(), int(bytes.size()), nullptr, 0);
    std::wstring text(std::size_t(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), int(bytes.size()), text.data(), length);
    return from_wide(text);
}

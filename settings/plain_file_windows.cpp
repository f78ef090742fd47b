#include "plain_file.h"

#include "text/diagnostic_line.h"
#include "text/text_encoding.h"
#include "text/unique_handle.h"
#include "text/wide_text.h"
#include "text/windows_error.h"
#include "text/windows_path.h"

#include <algorithm>
#include <climits>
#include <windows.h>

namespace
{

constexpr DWORD share_everything = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE open_existing(const std::wstring &path, DWORD access)
{
    return CreateFileW(path.c_str(), access, share_everything, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// A failed save is not shown in the window, and a program with windows has no standard error:
// this line goes to the debugger's output, where DebugView or a debugger shows it.
bool report_failed_save(const std::wstring &path, const std::wstring &reason)
{
    write_diagnostic_line(u"Cannot save settings file " + from_wide(path) + u": " +
                          from_wide(reason));
    return false;
}

bool report_failed_save(const std::wstring &path)
{
    return report_failed_save(path, windows_error_text(GetLastError()));
}

// Whether the open handle is a plain file on a disk: no folder, device or pipe.
bool is_plain_file(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION information;
    return GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &information) &&
           !(information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Where a save goes: the path itself, or the file that a link at the path leads to. Empty, and
// reported, for a link to nowhere and for a link to anything but a plain file, which are left as
// they are: a folder or a device at the far end of a link is not the program's to replace.
std::optional<std::wstring> save_target(const std::wstring &path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return path;
    // Backup semantics open a folder too, so that it can be told from a file.
    const unique_handle target(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, share_everything,
                                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                           nullptr));
    if (!target.is_open()) {
        report_failed_save(path);
        return std::nullopt;
    }
    if (!is_plain_file(target.get())) {
        report_failed_save(path, L"Not a regular file");
        return std::nullopt;
    }
    std::optional<std::wstring> final_path = final_path_of(target.get());
    if (!final_path)
        report_failed_save(path);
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

// Deletes the new file of a save that failed, keeping the error that failed it for the report.
void delete_keeping_error(const wchar_t *name)
{
    const DWORD error = GetLastError();
    DeleteFileW(name);
    SetLastError(error);
}

// The bytes in the file, flushed to the disk, and the file closed again.
bool write_through(const wchar_t *name, std::string_view bytes)
{
    unique_handle file(CreateFileW(name, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
    return file.is_open() && write_all(file.get(), bytes) && FlushFileBuffers(file.get()) &&
           file.close();
}

// The bytes in a new file beside the target; its name, or nothing when that failed, in which
// case no file is left behind.
std::optional<std::wstring> written_beside(const std::wstring &target, std::string_view bytes)
{
    wchar_t name[MAX_PATH];
    if (GetTempFileNameW(folder_of(target).c_str(), L"关机", 0, name) == 0)
        return std::nullopt;
    // A write that fails, even one that fails only when flushed, as on a full disk, drops the
    // save and keeps the old file. The new file is closed by then, so that it can be deleted.
    if (write_through(name, bytes))
        return std::wstring(name);
    delete_keeping_error(name);
    return std::nullopt;
}

// The attributes of the file that a save replaces that a user sets in Explorer, such as hidden,
// kept on the new file. A move would give the file the new one's otherwise.
void take_attributes(const wchar_t *name, DWORD replaced_attributes)
{
    constexpr DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                           FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    if (replaced_attributes & kept)
        SetFileAttributesW(name, replaced_attributes & kept);
}

} // namespace

bool something_at(const std::u16string &path)
{
    return GetFileAttributesW(to_wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::optional<std::string> read_plain_file(const std::u16string &path, std::size_t limit)
{
    // A folder cannot be opened this way; a device or a pipe can, and is no plain file.
    const unique_handle file(open_existing(to_wide(path), GENERIC_READ));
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
    const std::wstring name = to_wide(path);
    const std::optional<std::wstring> target = save_target(name);
    if (!target)
        return false;
    const DWORD attributes = GetFileAttributesW(target->c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    // A file made read-only is the user's word that it stays as it is. The attribute decides, not
    // a try at replacing it, which Wine lets through.
    if (exists && (attributes & FILE_ATTRIBUTE_READONLY))
        return report_failed_save(name, L"the file is read-only");
    const std::optional<std::wstring> temporary = written_beside(*target, bytes);
    if (!temporary)
        return report_failed_save(name);
    if (exists)
        take_attributes(temporary->c_str(), attributes);
    if (MoveFileExW(temporary->c_str(), target->c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    delete_keeping_error(temporary->c_str());
    return report_failed_save(name);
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

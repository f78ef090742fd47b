#pragma once

#include "text/unique_handle.h"
#include "text/wide_text.h"

#include <doctest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <windows.h>

// A new, empty folder that is the working directory while the object lives, removed afterwards
// with what is in it (plain files only).
class scratch_folder
{
  public:
    scratch_folder()
    {
        wchar_t temporary[MAX_PATH];
        GetTempPathW(MAX_PATH, temporary);
        // The process id keeps parallel test runs apart and the counter keeps folders of one run
        // apart: process 1234 makes names ending in 1234-1, then 1234-2.
        path = std::wstring(temporary) + L"shutdown-timer-test-" +
               std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++made);
        // Fails if the folder already exists, which is what guarantees an empty one.
        REQUIRE(CreateDirectoryW(path.c_str(), nullptr));
        wchar_t current[MAX_PATH];
        GetCurrentDirectoryW(MAX_PATH, current);
        previous = current;
        REQUIRE(SetCurrentDirectoryW(path.c_str()));
    }
    ~scratch_folder()
    {
        // Windows does not remove a folder that is a process's working directory, so the old one
        // is restored first.
        SetCurrentDirectoryW(previous.c_str());
        for (const std::wstring &name : names()) {
            const std::wstring inside = path + L"\\" + name;
            if (!DeleteFileW(inside.c_str()))
                RemoveDirectoryW(inside.c_str());
        }
        RemoveDirectoryW(path.c_str());
    }
    // A copy would remove the same folder a second time.
    scratch_folder(const scratch_folder &) = delete;
    scratch_folder &operator=(const scratch_folder &) = delete;

    // The names in the folder, as the file system holds them.
    std::vector<std::wstring> names() const
    {
        std::vector<std::wstring> found;
        WIN32_FIND_DATAW entry;
        const search_handle search(FindFirstFileW((path + L"\\*").c_str(), &entry));
        if (search.get() == INVALID_HANDLE_VALUE)
            return found;
        do {
            const std::wstring name = entry.cFileName;
            if (name != L"." && name != L"..")
                found.push_back(name);
        } while (FindNextFileW(search.get(), &entry));
        return found;
    }

  private:
    // A search's handle, which FindClose ends, even when a check throws.
    struct search_closer {
        void operator()(HANDLE search) const
        {
            if (search != INVALID_HANDLE_VALUE)
                FindClose(search);
        }
    };
    using search_handle = std::unique_ptr<void, search_closer>;

    static inline int made = 0;
    std::wstring path;
    std::wstring previous;
};

// The whole content of a file in the working directory; nothing when it cannot be opened.
inline std::optional<std::string> file_bytes(const std::wstring &name)
{
    const unique_handle file(CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.is_open())
        return std::nullopt;
    std::string bytes;
    char block[4096];
    DWORD read = 0;
    while (ReadFile(file.get(), block, sizeof block, &read, nullptr) && read > 0)
        bytes.append(block, read);
    return bytes;
}

inline void write_file(const std::wstring &name, const std::string &bytes)
{
    // Closed by its owner even when a check fails, so that no later test finds the file locked.
    const unique_handle file(CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
    INFO("error ", GetLastError());
    REQUIRE(file.is_open());
    DWORD written = 0;
    REQUIRE(WriteFile(file.get(), bytes.data(), DWORD(bytes.size()), &written, nullptr));
}

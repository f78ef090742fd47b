#pragma once

#include <optional>
#include <string>
#include <windows.h>

// The path of an open file or folder with every link in it resolved, as GetFinalPathNameByHandleW
// gives it: a drive letter's path in its long form ("\\?\C:\dir", "\\?\UNC\server\share").
// Nothing when it cannot be had, with the reason left in GetLastError. Windows only.
std::optional<std::wstring> final_path_of(HANDLE file);

// The system folder (C:\Windows\System32), where the system's own programs and DLLs are, as
// GetSystemDirectoryW gives it; nothing when it cannot be had, with the reason left in
// GetLastError. Windows only.
std::optional<std::wstring> system_folder();

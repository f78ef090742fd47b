#pragma once

#include <string>
#include <windows.h>

// A Windows error code as the system words it (FormatMessageW), in the system's language, as one
// line without the closing full stop: "Access is denied" where the POSIX build says "Permission
// denied". "error 1234" for a code that the system has no words for. Windows only.
std::wstring windows_error_text(DWORD error);

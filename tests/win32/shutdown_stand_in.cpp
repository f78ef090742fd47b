// A stand-in for the system's shutdown.exe, for the tests under Wine: it appends "shutdown" and its
// arguments, as the command processor passed them on, to the file that the environment variable
// named by CALLS_LOG_VARIABLE names (a Windows path), and ends with the exit status that
// SHUTDOWN_STAND_IN_STATUS gives, 0 when it is not set. It never shuts anything down.
#include "utf8_output.h"

#include <string>
#include <windows.h>

namespace
{

// The command line without the program's own name, which may be quoted.
const wchar_t *arguments(const wchar_t *line)
{
    if (*line == L'"') {
        ++line;
        while (*line && *line != L'"')
            ++line;
        return *line ? line + 1 : line;
    }
    while (*line && *line != L' ' && *line != L'\t')
        ++line;
    return line;
}

std::wstring variable(const wchar_t *name)
{
    wchar_t value[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(value, length) : std::wstring();
}

bool append_line(const std::wstring &path, const std::wstring &line)
{
    const HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const std::string bytes = utf8(line + L"\r\n");
    DWORD written = 0;
    const bool wrote = WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr) &&
                       written == DWORD(bytes.size());
    CloseHandle(file);
    return wrote;
}

} // namespace

int wmain()
{
    const std::wstring log = variable(CALLS_LOG_VARIABLE);
    if (log.empty() || !append_line(log, L"shutdown" + std::wstring(arguments(GetCommandLineW()))))
        return 2;
    const std::wstring status = variable(L"SHUTDOWN_STAND_IN_STATUS");
    return status.empty() ? 0 : _wtoi(status.c_str());
}

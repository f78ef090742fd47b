#include "shutdown_command.h"

#include "text/wide_text.h"

#include <optional>
#include <string>
#include <windows.h>

namespace
{

// The command processor of the system folder, never one that happens to lie in the working
// directory or on the PATH.
std::optional<std::wstring> system_command_processor()
{
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return std::nullopt;
    return std::wstring(folder, length) + L"\\cmd.exe";
}

} // namespace

int run_in_command_processor(const std::u16string &command)
{
    constexpr int not_started = -1;
    const std::optional<std::wstring> program = system_command_processor();
    if (!program)
        return not_started;
    // CreateProcessW may write into the command line, so it gets a buffer of its own.
    std::wstring command_line = L"cmd.exe /c " + to_wide(command);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // No console window flashes up for the command processor.
    if (!CreateProcessW(program->c_str(), command_line.data(), nullptr, nullptr, FALSE,
                        CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process))
        return not_started;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exit_code = DWORD(not_started);
    GetExitCodeProcess(process.hProcess, &exit_code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return int(exit_code);
}

#include "shutdown_command.h"

#include "text/unique_handle.h"
#include "text/wide_text.h"

#include <optional>
#include <string>
#include <windows.h>

namespace
{

// The system folder, where the system's own cmd.exe and shutdown.exe are.
std::optional<std::wstring> system_folder()
{
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return std::nullopt;
    return std::wstring(folder, length);
}

} // namespace

int run_in_command_processor(const std::u16string &command)
{
    constexpr int not_started = -1;
    const std::optional<std::wstring> folder = system_folder();
    if (!folder)
        return not_started;
    // The system folder's command processor, never one that happens to lie in the working
    // directory or on the PATH.
    const std::wstring program = *folder + L"\\cmd.exe";
    // CreateProcessW may write into the command line, so it gets a buffer of its own.
    std::wstring command_line = L"cmd.exe /c " + to_wide(command);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // No console window flashes up for the command processor. It runs in the system folder: it
    // looks for a command in its current folder before the PATH, and the program's working folder
    // (where the settings file is kept, often Downloads or a USB stick) may hold a shutdown.bat
    // or shutdown.exe of anyone's.
    if (!CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, FALSE,
                        CREATE_NO_WINDOW, nullptr, folder->c_str(), &startup, &process))
        return not_started;
    const unique_handle child(process.hProcess);
    const unique_handle child_thread(process.hThread);
    WaitForSingleObject(child.get(), INFINITE);
    DWORD exit_code = DWORD(not_started);
    GetExitCodeProcess(child.get(), &exit_code);
    return int(exit_code);
}

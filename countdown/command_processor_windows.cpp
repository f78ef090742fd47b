#include "shutdown_command.h"

#include "text/diagnostic_line.h"
#include "text/unique_handle.h"
#include "text/wide_text.h"
#include "text/windows_error.h"
#include "text/windows_path.h"

#include <optional>
#include <string>
#include <windows.h>

namespace
{

int report_not_started(DWORD error)
{
    write_diagnostic_line(u"the command processor cannot be started: " +
                          from_wide(windows_error_text(error)));
    return command_not_run;
}

} // namespace

int run_in_command_processor(const std::u16string &command)
{
    // The system folder holds the system's own cmd.exe and shutdown.exe.
    const std::optional<std::wstring> folder = system_folder();
    if (!folder)
        return report_not_started(GetLastError());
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
        return report_not_started(GetLastError());
    const unique_handle child(process.hProcess);
    const unique_handle child_thread(process.hThread);
    WaitForSingleObject(child.get(), INFINITE);
    DWORD exit_code = DWORD(command_not_run);
    GetExitCodeProcess(child.get(), &exit_code);
    return int(exit_code);
}

#include "core_test.h"
#include "scratch_folder.h"

#include "countdown/shutdown_command.h"
#include "text/windows_path.h"

namespace
{

std::wstring working_folder()
{
    wchar_t folder[MAX_PATH];
    const DWORD length = GetCurrentDirectoryW(MAX_PATH, folder);
    return std::wstring(folder, length);
}

// The test prefix's system folder holds a stand-in shutdown.exe, which records its arguments in
// the file named by SHUTDOWN_STAND_IN_LOG and ends with SHUTDOWN_STAND_IN_STATUS
// (tests/win32/wine_prefix.sh); the command processor passes both on from this process.
struct recording_stand_in {
    recording_stand_in() { SetEnvironmentVariableW(L"SHUTDOWN_STAND_IN_LOG", log.c_str()); }
    ~recording_stand_in()
    {
        SetEnvironmentVariableW(L"SHUTDOWN_STAND_IN_LOG", nullptr);
        SetEnvironmentVariableW(L"SHUTDOWN_STAND_IN_STATUS", nullptr);
    }
    recording_stand_in(const recording_stand_in &) = delete;
    recording_stand_in &operator=(const recording_stand_in &) = delete;

    const scratch_folder folder;
    const std::wstring log = working_folder() + L"\\calls.log";
};

} // namespace

TEST_CASE("the shutdown command goes to the system's shutdown.exe, which is waited for")
{
    const recording_stand_in stand_in;
    CHECK(run_in_command_processor(shutdown_command()) == 0);
    // Recorded by the time the call returns, with the arguments as they were given.
    CHECK(file_bytes(L"calls.log") == "shutdown -s -t 0 \r\n");
}

TEST_CASE("a shutdown.bat or shutdown.cmd in the working folder is never what runs")
{
    const recording_stand_in stand_in;
    write_file(L"shutdown.bat", "@echo shutdown.bat %*>> calls.log\r\n");
    write_file(L"shutdown.cmd", "@echo shutdown.cmd %*>> calls.log\r\n");
    CHECK(run_in_command_processor(shutdown_command()) == 0);
    CHECK(file_bytes(L"calls.log") == "shutdown -s -t 0 \r\n");
}

TEST_CASE("the command processor's exit status comes back")
{
    const recording_stand_in stand_in;
    SetEnvironmentVariableW(L"SHUTDOWN_STAND_IN_STATUS", L"1190");
    CHECK(run_in_command_processor(shutdown_command()) == 1190);
}

TEST_CASE("a command processor that cannot be started is told apart from one that failed")
{
    const recording_stand_in stand_in;
    // This test's Wine prefix is its own (own_prefix.sh): the system folder's cmd.exe may go.
    const std::wstring processor = *system_folder() + L"\\cmd.exe";
    const std::wstring away = processor + L".away";
    REQUIRE(MoveFileW(processor.c_str(), away.c_str()));
    const int status = run_in_command_processor(shutdown_command());
    MoveFileW(away.c_str(), processor.c_str());
    CHECK(status == command_not_run);
    CHECK_FALSE(file_bytes(L"calls.log"));
}

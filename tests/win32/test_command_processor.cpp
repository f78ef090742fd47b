#include "core_test.h"
#include "scratch_folder.h"

#include "countdown/shutdown_command.h"

TEST_CASE("the shutdown command goes to the command processor, which is waited for")
{
    const scratch_folder folder;
    // The command processor finds this stand-in in the working directory before the system's
    // own shutdown.exe.
    write_file(L"shutdown.bat", "@echo %*> calls.log\r\n");
    CHECK(run_in_command_processor(shutdown_command()) == 0);
    // Recorded by the time the call returns, with the arguments as they were given.
    CHECK(file_bytes(L"calls.log") == "-s -t 0 \r\n");
}

TEST_CASE("the command processor's exit status comes back")
{
    const scratch_folder folder;
    write_file(L"shutdown.bat", "@exit /b 1190\r\n");
    CHECK(run_in_command_processor(shutdown_command()) == 1190);
}

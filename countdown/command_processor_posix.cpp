#include "shutdown_command.h"

#include "text/text_encoding.h"

#include <cstdlib>
#include <sys/wait.h>

int run_in_command_processor(const std::u16string &command)
{
    const int status = std::system(utf8_bytes(command).c_str());
    // -1: no shell could be started; a shell killed by a signal has no exit status of its own.
    if (status == -1 || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

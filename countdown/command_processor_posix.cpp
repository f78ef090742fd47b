#include "shutdown_command.h"

#include "text/decimal_text.h"
#include "text/diagnostic_line.h"
#include "text/text_encoding.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>

int run_in_command_processor(const std::u16string &command)
{
    const int status = std::system(utf8_bytes(command).c_str());
    if (status == -1) {
        write_diagnostic_line(u"the command processor cannot be started: " +
                              decode_utf8_replacing(std::strerror(errno)));
        return command_not_run;
    }
    // A shell killed by a signal has no exit status of its own.
    if (!WIFEXITED(status)) {
        write_diagnostic_line(u"the command processor was ended by signal " +
                              decimal_text(WTERMSIG(status)));
        return command_not_run;
    }
    return WEXITSTATUS(status);
}

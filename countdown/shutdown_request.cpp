#include "shutdown_request.h"

#include "countdown/shutdown_command.h"
#include "text/decimal_text.h"
#include "text/diagnostic_line.h"

shutdown_request shut_down_with_command(command_runner run_command)
{
    return [run_command = std::move(run_command)](const shutdown_answer &answer) {
        const std::u16string command = shutdown_command();
        const int exit_status = run_command(command);
        if (exit_status == 0) {
            write_diagnostic_line(u"shutting down with the command " + command);
            answer(shutdown_outcome::taken);
            return;
        }
        write_diagnostic_line(u"the shutdown command " + command + u" failed with exit status " +
                              decimal_text(exit_status));
        answer(shutdown_outcome::refused);
    };
}

#include "shutdown_command.h"

#include "countdown/text_encoding.h"

#include <cstdlib>

void run_in_command_processor(const std::u16string &command)
{
    [[maybe_unused]] const int exit_status = std::system(utf8_bytes(command).c_str());
}

#pragma once

#include <string>

// The system's command that powers the computer off at once. Each system has its own
// (shutdown_command_linux.cpp, shutdown_command_windows.cpp).
std::u16string shutdown_command();

// What run_in_command_processor gives when the command processor could not be started, or did not
// end by itself (killed by a signal); the reason is written to the diagnostic log then.
inline constexpr int command_not_run = -1;

// Hands a command to the system's command processor, waits for it and gives its exit status;
// anything but 0 when the command failed, and command_not_run when it could not be run
// (command_processor_posix.cpp, command_processor_windows.cpp).
int run_in_command_processor(const std::u16string &command);

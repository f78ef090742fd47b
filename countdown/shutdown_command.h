#pragma once

#include <string>

// The system's command that powers the computer off at once. Each system has its own
// (shutdown_command_linux.cpp, shutdown_command_windows.cpp).
std::u16string shutdown_command();

// Hands a command to the system's command processor, waits for it and gives its exit status;
// anything but 0 when the command failed or could not be started (command_processor_posix.cpp,
// command_processor_windows.cpp).
int run_in_command_processor(const std::u16string &command);

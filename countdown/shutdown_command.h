#pragma once

#include <QString>

// The system's command that powers the computer off at once.
QString shutdown_command();

// Hands a command to the system's command processor and waits for it; its result is not used,
// since nothing more can be done when a shutdown fails.
void run_in_command_processor(const QString &command);

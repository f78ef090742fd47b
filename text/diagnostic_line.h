#pragma once

#include <string_view>

// Writes one line to the program's log: standard error, or on Windows, where a program with a
// window has none, the debugger's output (OutputDebugStringW). The user is never shown it.
void write_diagnostic_line(std::u16string_view line);

#pragma once

#include <string_view>

// What begins every line of the program's log, so that a line in a shared log says whose it is.
inline constexpr std::u16string_view diagnostic_prefix = u"shutdown-timer: ";

// Writes one line to the program's log, after the prefix: standard error, or on Windows, where a
// program with a window has none, the debugger's output (OutputDebugStringW). The lines tell
// whoever looks into the log why something did not happen; the one a user is likely to see is
// the line of a start on Linux without a graphical display, in the terminal that started it.
void write_diagnostic_line(std::u16string_view line);

/*
 * Hands the line, newline added, to the debugger as UTF-16.
 */
#include "diagnostic_line.h"

#include "text/wide_text.h"

#include <windows.h>

void write_diagnostic_line(std::u16string_view line)
{
    OutputDebugStringW((to_wide(line) + L"\n").c_str());
}

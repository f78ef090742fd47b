/*
 * Joins prefix, text and newline first, so one OutputDebugStringW call carries the whole line.
 */
#include "diagnostic_line.h"

#include "text/wide_text.h"

#include <string>
#include <windows.h>

void write_diagnostic_line(std::u16string_view line)
{
    std::u16string whole(diagnostic_prefix);
    whole += line;
    whole += u'\n';
    OutputDebugStringW(to_wide(whole).c_str());
}

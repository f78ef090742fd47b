/*
 * Writes the line to standard error as UTF-8, newline added.
 */
#include "diagnostic_line.h"

#include "text/text_encoding.h"

#include <cstdio>

void write_diagnostic_line(std::u16string_view line)
{
    std::fputs((utf8_bytes(line) + '\n').c_str(), stderr);
}

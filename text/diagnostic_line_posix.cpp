/*
 * Builds prefix, text and newline as one string, then writes it with one fputs.
 */
#include "diagnostic_line.h"

#include "text/text_encoding.h"

#include <cstdio>
#include <string>

void write_diagnostic_line(std::u16string_view line)
{
    std::u16string whole(diagnostic_prefix);
    whole += line;
    whole += u'\n';
    std::fputs(utf8_bytes(whole).c_str(), stderr);
}

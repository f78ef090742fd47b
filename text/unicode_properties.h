#pragma once

#include <string_view>

// The two Unicode properties that the number reading needs, from the Unicode Character Database
// (see unicode_tables.h).

// The value of a decimal digit of any script (general category Nd), or -1 for any other code
// point.
int decimal_digit_value(char32_t c);

// Whether a code point is white space (the White_Space property).
bool is_white_space(char32_t c);

// The version of the Unicode Character Database the tables come from.
std::string_view unicode_version();

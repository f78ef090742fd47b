#pragma once

#include <cstdint>
#include <string>

// A whole number in decimal, with a "-" in front when it is negative and no leading zeros.
std::u16string decimal_text(std::int64_t n);

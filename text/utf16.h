#pragma once

#include <string>
#include <string_view>

// The code points of a UTF-16 text. A lone surrogate stands for itself, as a text field can hold
// one; it is no digit and no white space, so it never reads as part of a number.
std::u32string code_points(std::u16string_view text);

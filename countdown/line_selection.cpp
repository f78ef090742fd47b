#include "line_selection.h"

#include "text/unicode_properties.h"

#include <algorithm>

namespace
{

// Where the count's digits lie in a text, in UTF-16 code units.
struct digit_run {
    std::size_t begin = 0;
    std::size_t end = 0;
};

bool is_high_surrogate(char16_t unit)
{
    return unit >= 0xd800 && unit < 0xdc00;
}

bool is_low_surrogate(char16_t unit)
{
    return unit >= 0xdc00 && unit < 0xe000;
}

// The code units the code point at a place takes, and whether it is a decimal digit. Digits of
// some scripts lie outside the Basic Multilingual Plane.
struct code_point_at {
    std::size_t width = 1;
    bool digit = false;
};

code_point_at read_code_point(std::u16string_view text, std::size_t at)
{
    const char16_t unit = text[at];
    if (is_high_surrogate(unit) && at + 1 < text.size() && is_low_surrogate(text[at + 1])) {
        const char32_t point =
            0x10000 + ((char32_t(unit) - 0xd800) << 10) + (char32_t(text[at + 1]) - 0xdc00);
        return {2, decimal_digit_value(point) >= 0};
    }
    return {1, decimal_digit_value(unit) >= 0};
}

digit_run find_digits(std::u16string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && !read_code_point(text, at).digit)
        at += read_code_point(text, at).width;
    if (at == text.size())
        return {};
    const std::size_t begin = at;
    std::size_t end = at;
    while (at < text.size()) {
        const code_point_at point = read_code_point(text, at);
        if (point.digit) {
            at += point.width;
            end = at;
        } else if (text[at] == u'_' && at + 1 < text.size() &&
                   read_code_point(text, at + 1).digit) {
            ++at; // between two digits: the one before ended the last round

        } else {
            break;
        }
    }
    return {begin, end};
}

std::size_t place_after_rewrite(std::size_t place, digit_run before, digit_run after,
                                std::size_t new_size)
{
    if (place <= before.begin)
        return after.begin - std::min(after.begin, before.begin - place);
    if (place < before.end)
        return after.end - std::min(after.end - after.begin, before.end - place);
    return std::min(new_size, after.end + (place - before.end));
}

} // namespace

line_selection selection_after_rewrite(std::u16string_view old_text, std::u16string_view new_text,
                                       line_selection before)
{
    const std::size_t old_size = old_text.size();
    if (old_size > 0 && std::min(before.anchor, before.cursor) == 0 &&
        std::max(before.anchor, before.cursor) == old_size)
        return before.cursor == 0 ? line_selection{new_text.size(), 0}
                                  : line_selection{0, new_text.size()};
    const digit_run old_digits = find_digits(old_text);
    const digit_run new_digits = find_digits(new_text);
    return {place_after_rewrite(before.anchor, old_digits, new_digits, new_text.size()),
            place_after_rewrite(before.cursor, old_digits, new_digits, new_text.size())};
}

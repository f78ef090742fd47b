/*
 * Reads a signed integer by trimming white space, taking one sign and gathering digits into an
 * unsigned magnitude, to which signed_value applies the sign last. Malformed text gives nullopt,
 * even once the magnitude has reached its limit, whereas an oversized number is clamped.
 */
#include "whole_number.h"

#include "text/unicode_properties.h"
#include "text/utf16.h"

#include <cstddef>
#include <limits>
#include <string>

namespace
{

// 2^63, the size of the lowest int64_t and one more than the highest.
constexpr std::uint64_t magnitude_limit =
    std::uint64_t(std::numeric_limits<std::int64_t>::max()) + 1;

bool is_digit(char32_t c)
{
    return decimal_digit_value(c) >= 0;
}

std::int64_t signed_value(std::uint64_t magnitude, bool negative)
{
    // The limit itself does not fit int64_t, so it is answered before the cast and negation.
    if (negative)
        return magnitude >= magnitude_limit ? std::numeric_limits<std::int64_t>::min()
                                            : -std::int64_t(magnitude);
    return magnitude >= magnitude_limit ? std::numeric_limits<std::int64_t>::max()
                                        : std::int64_t(magnitude);
}

} // namespace

std::optional<std::int64_t> read_whole_number(std::u16string_view text)
{
    // Work on code points: digits of some scripts lie outside the Basic Multilingual Plane.
    const std::u32string points = code_points(text);
    std::size_t begin = 0;
    std::size_t end = points.size();
    while (begin < end && is_white_space(points[begin]))
        ++begin;
    while (end > begin && is_white_space(points[end - 1]))
        --end;

    bool negative = false;
    if (begin < end && (points[begin] == U'+' || points[begin] == U'-')) {
        negative = points[begin] == U'-';
        ++begin;
    }
    // Blank text or a lone sign ends here.
    if (begin == end)
        return std::nullopt;

    std::uint64_t magnitude = 0;
    for (std::size_t i = begin; i < end; ++i) {
        const char32_t c = points[i];
        if (c == U'_') {
            // The bounds come first, so both lookups stay inside the number; "_1", "1_" and "1__2"
            // fail.
            const bool between_digits =
                i > begin && i + 1 < end && is_digit(points[i - 1]) && is_digit(points[i + 1]);
            if (!between_digits)
                return std::nullopt;
            continue;
        }
        const int digit = decimal_digit_value(c);
        if (digit < 0)
            return std::nullopt;
        // Past the range the value is pinned at its edge and stays there.
        const auto value = std::uint64_t(digit);
        // Dividing tests the bound without overflow: after 922337203685477580, digit 8 lands
        // exactly on the limit and 9 is pinned to it.
        magnitude =
            magnitude > (magnitude_limit - value) / 10 ? magnitude_limit : magnitude * 10 + value;
    }
    return signed_value(magnitude, negative);
}

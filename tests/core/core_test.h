/*
 * Names the ends of the 64-bit range and specializes doctest's StringMaker, so that a failed check
 * prints UTF-16 text, optionals and vectors readably. The optional and vector forms pass their
 * content to toString, so they nest.
 */
#pragma once

// What every table test of the core shares: doctest, and how its values read in a failure.

#include "text/text_encoding.h"

#include <doctest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
inline constexpr std::int64_t smallest = std::numeric_limits<std::int64_t>::min();

namespace doctest
{

template <> struct StringMaker<std::u16string_view> {
    static String convert(std::u16string_view text)
    {
        // The quotes make an empty text or white space at its ends visible.
        return ('"' + utf8_bytes(text) + '"').c_str();
    }
};

template <> struct StringMaker<std::u16string> {
    static String convert(const std::u16string &text)
    {
        return StringMaker<std::u16string_view>::convert(text);
    }
};

template <typename T> struct StringMaker<std::optional<T>> {
    static String convert(const std::optional<T> &value)
    {
        if (!value)
            return "nothing";
        return toString(*value);
    }
};

template <typename T> struct StringMaker<std::vector<T>> {
    static String convert(const std::vector<T> &values)
    {
        String text = "{";
        // A size of 1 is the opening brace alone, so no comma precedes the first value.
        for (const T &value : values)
            text += (text.size() > 1 ? ", " : "") + toString(value);
        return text + "}";
    }
};

} // namespace doctest

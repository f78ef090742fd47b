#pragma once

// What every table test of the core shares: doctest, and how its values read in a failure.

#include "countdown/text_encoding.h"

#include <doctest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

inline constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
inline constexpr std::int64_t smallest = std::numeric_limits<std::int64_t>::min();

namespace std
{

inline ostream &operator<<(ostream &out, u16string_view text)
{
    return out << '"' << utf8_bytes(text) << '"';
}

inline ostream &operator<<(ostream &out, const u16string &text)
{
    return out << u16string_view(text);
}

template <typename T> ostream &operator<<(ostream &out, const optional<T> &value)
{
    if (!value)
        return out << "nothing";
    return out << *value;
}

} // namespace std

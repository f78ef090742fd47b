#include "unicode_properties.h"

#include "unicode_tables.h"

#include <algorithm>
#include <iterator>

namespace
{

// The entry of a table sorted by first code point whose range holds c, or the table's end.
template <typename Table> auto find_range(const Table &table, char32_t c)
{
    const auto end = std::end(table);
    const auto after = std::upper_bound(
        std::begin(table), end, c, [](char32_t x, const auto &range) { return x < range.first; });
    if (after == std::begin(table) || std::prev(after)->last < c)
        return end;
    return std::prev(after);
}

} // namespace

int decimal_digit_value(char32_t c)
{
    const auto run = find_range(decimal_digit_runs, c);
    return run == std::end(decimal_digit_runs) ? -1 : run->first_value + int(c - run->first);
}

bool is_white_space(char32_t c)
{
    return find_range(white_space_ranges, c) != std::end(white_space_ranges);
}

std::string_view unicode_version()
{
    return unicode_tables_version;
}

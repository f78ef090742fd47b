#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Reads a whole number the way every field of the program does: Unicode white space around it
// is ignored, an optional sign, then decimal digits of any script, with a single "_" allowed
// between two digits. Numbers beyond 64 bits are clamped to the nearest end of the range, so a
// huge count stays huge and never wraps round to zero or below.
std::optional<std::int64_t> read_whole_number(std::u16string_view text);

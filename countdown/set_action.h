#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// The number of seconds that the hours and minutes entries ask for. An entry that holds no whole
// number counts as 0; no range is enforced, and a result beyond 64 bits is clamped to the nearest
// end of the range, never wrapped.
std::int64_t seconds_from_entries(std::u16string_view hours, std::u16string_view minutes);

// Whole hours and the whole minutes left over, both rounded toward minus infinity, so that
// hours * 3600 + minutes * 60 gives back any whole number of minutes, negative ones included.
std::pair<std::int64_t, std::int64_t> hours_minutes(std::int64_t seconds);

// What a click on set does with the status line and the settings file.
struct set_outcome {
    std::u16string status_text;
    std::optional<std::int64_t> stored_seconds; // empty: the settings file is left as it is
};

// A count above zero is written to the status line and stored. Entries that give no time, zero
// or less, start no count and store nothing: a typo must not power the machine off at the next
// turn, nor leave a file whose next start makes a single click do so.
set_outcome decide_set(std::u16string_view hours, std::u16string_view minutes);

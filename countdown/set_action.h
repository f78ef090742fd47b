#pragma once

#include <cstdint>
#include <string_view>

// The number of seconds that the hours and minutes entries ask for. An entry that holds no whole
// number counts as 0; no range is enforced, and a result beyond 64 bits is clamped to the nearest
// end of the range, never wrapped.
std::int64_t seconds_from_entries(std::u16string_view hours, std::u16string_view minutes);

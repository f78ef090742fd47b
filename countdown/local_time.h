#pragma once

#include <ctime>
#include <optional>

// The local date and time of a moment, in the system's time zone (TZ where it is set). Nothing
// where the system cannot say, as for a moment beyond the years its calendar holds.
std::optional<std::tm> local_time(std::time_t at);

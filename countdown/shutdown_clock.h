#pragma once

#include <chrono>
#include <ctime>
#include <optional>
#include <string_view>

// The local time at which the count that the status line holds shuts the computer down, read at
// now: now and the line's seconds. Nothing where the line holds no count, or a count below zero,
// or one whose time lies beyond the system's calendar.
std::optional<std::tm> shutdown_local_time(std::u16string_view line_text,
                                           std::chrono::system_clock::time_point now);

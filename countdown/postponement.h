#pragma once

#include "countdown/ticker.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// How far the warning's 推迟10分钟 puts the shutdown off.
inline constexpr std::int64_t postponement_seconds = 600;

// The status line's text with its count put off by postponement_seconds, as far as the count can
// go (a count within that of the largest number ends there). Nothing where the line holds no
// running count: no number (idle, cleared, a bad count, the failure text), or a count at zero or
// below, which has asked for the shutdown or does so on the next turn.
std::optional<std::u16string> postponed_text(std::u16string_view text);

// On the GUI thread: rewrites the host's status line with its count put off, as a turn rewrites
// it; the saved duration stays as set. False where the line holds no running count, or is gone.
bool postpone_count(const status_line_host &host);

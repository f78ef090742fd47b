#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The suffix of every count: "seconds until shutdown".
inline constexpr std::u16string_view countdown_suffix = u"秒后关机";
// Shown while no count is set.
inline constexpr std::u16string_view idle_text = u"x秒后关机，by.Morvane";
// Replaces a status line that holds no number.
inline constexpr std::u16string_view bad_count_text = u"xx秒后关机";

// The count followed by the suffix, e.g. "120秒后关机".
std::u16string countdown_text(std::int64_t n);

// What one tick of the countdown does with the status line.
struct Turn {
    std::optional<std::u16string> new_text; // empty: leave the line as it is
    bool shut_down = false;                 // the count has run out
};

Turn decide_turn(std::u16string_view text);

// Whether a count runs after the turn: it counted a number above zero down by one. Idle, bad-count
// and cleared lines are no count, nor is a count that has run out and handed over the shutdown.
bool count_runs_after(const Turn &turn);

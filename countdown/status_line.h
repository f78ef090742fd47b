#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The suffix of every count: "seconds until shutdown".
inline constexpr std::u16string_view countdown_suffix = u"秒后关机";
// Shown while no count is set.
inline constexpr std::u16string_view idle_text = u"x秒后关机，by.Morvane";
// Replaces a status line that holds no number, or a negative one.
inline constexpr std::u16string_view bad_count_text = u"xx秒后关机";
// Shown when the system or the desktop refused the shutdown that a count asked for.
inline constexpr std::u16string_view shutdown_failed_text = u"关机失败";

// The count followed by the suffix, e.g. "120秒后关机".
std::u16string countdown_text(std::int64_t n);

// The seconds a line's text holds, read as a turn reads them: the number with every suffix taken
// out. Nothing where it holds no number, as the idle and failure texts do.
std::optional<std::int64_t> seconds_in_line(std::u16string_view text);

// What one tick of the countdown does with the status line.
struct turn_decision {
    std::optional<std::u16string> new_text;   // empty: leave the line as it is
    bool shut_down = false;                   // the count has run out: ask for the shutdown
    std::optional<std::int64_t> seconds_left; // set when the turn counted a number down
};

// asked_with is the text the line held when its count asked for the shutdown, for as long as the
// line still holds it: a count asks once, and turns leave that text alone until the line holds
// something else. The idle text and the failure text are left alone too.
turn_decision decide_turn(std::u16string_view text,
                          std::optional<std::u16string_view> asked_with = {});

// Whether a count runs after the turn: it counted a number above zero down by one. Idle, bad-count
// and cleared lines are no count, nor is a count that has run out and asked for the shutdown.
bool count_runs_after(const turn_decision &turn);

// How long the user's last change to the line holds the count: a turn within it leaves the line
// alone, neither rewriting it nor asking for the shutdown, so that a count typed key by key is
// never read half-typed. Slow typists leave more than a second between keys.
inline constexpr std::chrono::milliseconds typing_hold = std::chrono::seconds(2);

// Whether a turn at now is held because the user changed the line at last_change (nothing when
// the user has not changed it).
bool held_by_typing(std::optional<std::chrono::steady_clock::time_point> last_change,
                    std::chrono::steady_clock::time_point now);

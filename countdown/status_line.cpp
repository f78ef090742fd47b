#include "status_line.h"

#include "text/decimal_text.h"
#include "text/whole_number.h"

std::u16string countdown_text(std::int64_t n)
{
    return decimal_text(n).append(countdown_suffix);
}

namespace
{

// Cuts the suffix out wherever it stands, so "120秒后关机" leaves "120"; text without it comes back
// whole.
std::u16string without_suffix(std::u16string_view text)
{
    std::u16string rest;
    std::size_t from = 0;
    for (std::size_t at = text.find(countdown_suffix); at != std::u16string_view::npos;
         at = text.find(countdown_suffix, from)) {
        rest.append(text.substr(from, at - from));
        from = at + countdown_suffix.size();
    }
    return rest.append(text.substr(from));
}

bool left_alone(std::u16string_view text, std::optional<std::u16string_view> asked_with)
{
    return text == idle_text || text == shutdown_failed_text || (asked_with && text == *asked_with);
}

} // namespace

std::optional<std::int64_t> seconds_in_line(std::u16string_view text)
{
    return read_whole_number(without_suffix(text));
}

turn_decision decide_turn(std::u16string_view text, std::optional<std::u16string_view> asked_with)
{
    if (text.empty())
        return {std::u16string(idle_text), false, std::nullopt};
    if (left_alone(text, asked_with))
        return {};

    const std::optional<std::int64_t> seconds = seconds_in_line(text);
    // A negative count is a typo, as it is for set, and never a reason to power off.
    if (!seconds || *seconds < 0)
        return {std::u16string(bad_count_text), false, std::nullopt};
    if (*seconds == 0)
        return {std::nullopt, true, std::nullopt};
    return {countdown_text(*seconds - 1), false, *seconds - 1};
}

bool count_runs_after(const turn_decision &turn)
{
    return turn.seconds_left.has_value();
}

bool held_by_typing(std::optional<std::chrono::steady_clock::time_point> last_change,
                    std::chrono::steady_clock::time_point now)
{
    return last_change && now - *last_change < typing_hold;
}

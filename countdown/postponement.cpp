#include "postponement.h"

#include "countdown/status_line.h"

#include <limits>

std::optional<std::u16string> postponed_text(std::u16string_view text)
{
    const std::optional<std::int64_t> seconds = seconds_in_line(text);
    if (!seconds || *seconds <= 0)
        return std::nullopt;
    constexpr std::int64_t furthest = std::numeric_limits<std::int64_t>::max();
    const std::int64_t later =
        *seconds > furthest - postponement_seconds ? furthest : *seconds + postponement_seconds;
    return countdown_text(later);
}

bool postpone_count(const status_line_host &host)
{
    const std::optional<std::u16string> text = host.read_line();
    if (!text)
        return false;
    const std::optional<std::u16string> later = postponed_text(*text);
    if (!later)
        return false;
    host.write_line(*later);
    return true;
}

#include "shutdown_clock.h"

#include "countdown/local_time.h"
#include "countdown/status_line.h"

#include <cstdint>
#include <limits>

std::optional<std::tm> shutdown_local_time(std::u16string_view line_text,
                                           std::chrono::system_clock::time_point now)
{
    const std::optional<std::int64_t> seconds = seconds_in_line(line_text);
    if (!seconds || *seconds < 0)
        return std::nullopt;
    const std::time_t from = std::chrono::system_clock::to_time_t(now);
    if (*seconds > std::numeric_limits<std::time_t>::max() - from)
        return std::nullopt;
    return local_time(from + std::time_t(*seconds));
}

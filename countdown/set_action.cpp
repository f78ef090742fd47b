#include "set_action.h"

#include "countdown/status_line.h"
#include "text/whole_number.h"

#include <limits>
#include <optional>

namespace
{

constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t smallest = std::numeric_limits<std::int64_t>::min();

std::int64_t clamped_to_sign(bool negative)
{
    return negative ? smallest : largest;
}

// a + b, or nothing when the sum lies beyond 64 bits.
std::optional<std::int64_t> checked_sum(std::int64_t a, std::int64_t b)
{
    if ((b > 0 && a > largest - b) || (b < 0 && a < smallest - b))
        return std::nullopt;
    return a + b;
}

// 60 * a + b, clamped. b is small (|b| < 60), so when 60 * a overflows, b cannot bring it back.
std::int64_t times_sixty_plus(std::int64_t a, std::int64_t b)
{
    if (a > largest / 60 || a < smallest / 60)
        return clamped_to_sign(a < 0);
    const std::int64_t product = a * 60;
    return checked_sum(product, b).value_or(clamped_to_sign(product < 0));
}

} // namespace

std::int64_t seconds_from_entries(std::u16string_view hours, std::u16string_view minutes)
{
    const std::int64_t h = read_whole_number(hours).value_or(0);
    const std::int64_t m = read_whole_number(minutes).value_or(0);

    // seconds = 60 * (60 * h + m). Whole hours are moved out of the minutes first, so that the
    // sum only overflows when the true result lies beyond the range.
    const std::optional<std::int64_t> total_hours = checked_sum(h, m / 60);
    if (!total_hours)
        return clamped_to_sign(h < 0);
    const std::int64_t total_minutes = times_sixty_plus(*total_hours, m % 60);
    return times_sixty_plus(total_minutes, 0);
}

std::pair<std::int64_t, std::int64_t> hours_minutes(std::int64_t seconds)
{
    std::int64_t hours = seconds / 3600;
    std::int64_t remainder = seconds % 3600;
    if (remainder < 0) {
        remainder += 3600;
        --hours;
    }
    return {hours, remainder / 60};
}

set_outcome decide_set(std::u16string_view hours, std::u16string_view minutes)
{
    const std::int64_t seconds = seconds_from_entries(hours, minutes);
    if (seconds <= 0)
        return {std::u16string(bad_count_text), std::nullopt};
    return {countdown_text(seconds), seconds};
}

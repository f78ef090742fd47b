#include "set_action.h"

#include "whole_number.h"

#include <QtNumeric>

#include <limits>

namespace {

qint64 clamped_to_sign(bool negative)
{
    return negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
}

// 60 * a + b, clamped. b is small (|b| < 60), so when 60 * a overflows, b cannot bring it back.
qint64 times_sixty_plus(qint64 a, qint64 b)
{
    qint64 product = 0;
    if (qMulOverflow(a, qint64(60), &product))
        return clamped_to_sign(a < 0);
    qint64 sum = 0;
    if (qAddOverflow(product, b, &sum))
        return clamped_to_sign(product < 0);
    return sum;
}

} // namespace

qint64 seconds_from_entries(QStringView hours, QStringView minutes)
{
    const qint64 h = read_whole_number(hours).value_or(0);
    const qint64 m = read_whole_number(minutes).value_or(0);

    // seconds = 60 * (60 * h + m). Whole hours are moved out of the minutes first, so that the
    // sum only overflows when the true result lies beyond the range.
    qint64 total_hours = 0;
    if (qAddOverflow(h, m / 60, &total_hours))
        return clamped_to_sign(h < 0);
    const qint64 total_minutes = times_sixty_plus(total_hours, m % 60);
    return times_sixty_plus(total_minutes, 0);
}

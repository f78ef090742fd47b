/*
 * Reads a signed whole number in any script's decimal digits: the ends are trimmed, one sign is
 * taken, and the digits build an unsigned magnitude that is clamped to 64 bits at the end.
 */
#include "whole_number.h"

#include <QChar>
#include <QList>

#include <limits>

namespace {

// 2^63, the magnitude of the lowest qint64 and one more than the highest.
constexpr quint64 magnitude_limit = quint64(std::numeric_limits<qint64>::max()) + 1;

bool is_digit(char32_t c)
{
    return QChar::category(c) == QChar::Number_DecimalDigit;
}

qint64 signed_value(quint64 magnitude, bool negative)
{
    // The lowest value is returned directly, because 2^63 has no positive qint64 to negate.
    if (negative)
        return magnitude >= magnitude_limit ? std::numeric_limits<qint64>::min()
                                            : -qint64(magnitude);
    return magnitude >= magnitude_limit ? std::numeric_limits<qint64>::max() : qint64(magnitude);
}

} // namespace

std::optional<qint64> read_whole_number(QStringView text)
{
    // Work on code points: digits of some scripts lie outside the Basic Multilingual Plane.
    const QList<uint> code_points = text.toUcs4();
    qsizetype begin = 0;
    qsizetype end = code_points.size();
    while (begin < end && QChar::isSpace(code_points[begin]))
        ++begin;
    while (end > begin && QChar::isSpace(code_points[end - 1]))
        --end;

    bool negative = false;
    if (begin < end && (code_points[begin] == '+' || code_points[begin] == '-')) {
        negative = code_points[begin] == '-';
        ++begin;
    }
    // Empty text, white space alone or a bare sign is no number.
    if (begin == end)
        return std::nullopt;

    quint64 magnitude = 0;
    for (qsizetype i = begin; i < end; ++i) {
        const char32_t c = code_points[i];
        if (c == '_') {
            // 1_000 passes; _1, 1_, -_1 and 1__0 do not.
            const bool between_digits =
                i > begin && i + 1 < end && is_digit(code_points[i - 1]) && is_digit(code_points[i + 1]);
            if (!between_digits)
                return std::nullopt;
            continue;
        }
        if (!is_digit(c))
            return std::nullopt;
        // Past the range the value is pinned at its edge and stays there.
        const quint64 digit = quint64(QChar::digitValue(c));
        // Comparing before multiplying avoids overflow: for digit 8 the bound is
        // 922337203685477580, so 9223372036854775808 is still reached exactly.
        magnitude = magnitude > (magnitude_limit - digit) / 10 ? magnitude_limit
                                                               : magnitude * 10 + digit;
    }
    return signed_value(magnitude, negative);
}

/*
 * Copies the line's text and, given a shutdown time, appends its hour and minute between two fixed
 * texts.
 */
#include "warning_body.h"

#include "app/warning_texts.h"

namespace
{

// Holds for 0 to 99 only: 7 gives "07", but 123 would start with '<'.
void append_two_digits(std::u16string &text, int number)
{
    text.push_back(char16_t(u'0' + number / 10));
    text.push_back(char16_t(u'0' + number % 10));
}

} // namespace

std::u16string warning_body(std::u16string_view line_text,
                            const std::optional<std::tm> &shutdown_at)
{
    std::u16string body(line_text);
    if (!shutdown_at)
        return body;
    body.append(warning_texts::before_clock);
    append_two_digits(body, shutdown_at->tm_hour);
    body.push_back(u':');
    append_two_digits(body, shutdown_at->tm_min);
    body.append(warning_texts::after_clock);
    return body;
}

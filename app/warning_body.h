#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

// The warning's text: the status line's, with the clock time of the shutdown beside it where the
// count has one, hours and minutes on a 24-hour clock: "59秒后关机，将于 23:40 关机".
std::u16string warning_body(std::u16string_view line_text,
                            const std::optional<std::tm> &shutdown_at);

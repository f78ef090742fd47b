#include "settings_file.h"

#include "text/decimal_text.h"
#include "text/whole_number.h"

namespace
{

constexpr std::u16string_view time_key = u"time=";

} // namespace

std::optional<std::int64_t> parse_settings(std::u16string_view text)
{
    // White space around the text and around the number needs no trimming here: the number
    // reading ignores it.
    const std::size_t last_key = text.rfind(time_key);
    const std::u16string_view last_piece =
        last_key == std::u16string_view::npos ? text : text.substr(last_key + time_key.size());
    return read_whole_number(last_piece);
}

std::u16string settings_text(std::int64_t seconds)
{
    return std::u16string(time_key).append(decimal_text(seconds));
}

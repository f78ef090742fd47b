#include "settings_store.h"

#include "settings/plain_file.h"
#include "settings/settings_file.h"
#include "text/text_encoding.h"

#include <optional>

namespace
{

// Far more than any settings text. A larger file is no settings file, and reading it whole would
// hold it in memory several times over before the window could appear.
constexpr std::size_t largest_settings_file = 64 * 1024;

std::u16string settings_file_text(std::string_view bytes)
{
    if (std::optional<std::u16string> text = decode_marked_utf16(bytes))
        return *std::move(text);
    if (std::optional<std::u16string> text = decode_utf8(bytes))
        return *std::move(text);
    return decode_legacy_text(bytes);
}

} // namespace

std::int64_t load_stored_seconds(const std::u16string &path)
{
    if (!something_at(path))
        save_settings(path, default_seconds);

    const std::optional<std::string> bytes = read_plain_file(path, largest_settings_file);
    if (!bytes || bytes->size() > largest_settings_file)
        return default_seconds;
    return parse_settings(settings_file_text(*bytes)).value_or(default_seconds);
}

bool save_settings(const std::u16string &path, std::int64_t seconds)
{
    return replace_file(path, ascii_bytes(settings_text(seconds)));
}

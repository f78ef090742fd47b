#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The settings file holds one line, "time=" and the last duration set, in seconds.

// The stored duration, taken from the last "time=" piece of the text (or the whole text when it
// has no key); empty when that piece is no whole number.
std::optional<std::int64_t> parse_settings(std::u16string_view text);

// The exact text that a save writes, with no line end.
std::u16string settings_text(std::int64_t seconds);

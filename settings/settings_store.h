#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The settings file, relative to the working directory the program was started in.
inline constexpr std::u16string_view settings_file_name = u"关机.txt";

// The duration a first start and an unusable settings file give: one hour.
inline constexpr std::int64_t default_seconds = 3600;

// Makes sure the settings file exists, creating it with the default when it is absent, and reads
// the stored duration. A file that cannot be created or read (only a plain file of at most 64 KiB
// is read), or holds no whole number, gives the default and is left as it is. A file that starts
// with a UTF-16 byte-order mark is read as UTF-16, little or big endian; any other as UTF-8, a
// byte-order mark left out, and one that is not UTF-8 in the system's older encoding for text
// files, as older editors saved it.
std::int64_t load_stored_seconds(const std::u16string &path);

// Replaces the whole file with the duration. The new text replaces the old in one step, so a
// crash or a full disk mid-save leaves the old content whole. Returns whether it was saved.
bool save_settings(const std::u16string &path, std::int64_t seconds);

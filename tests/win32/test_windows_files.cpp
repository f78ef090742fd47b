#include "core_test.h"
#include "scratch_folder.h"

#include "settings/settings_store.h"

#include <windows.h>

namespace
{

const std::u16string settings_path(settings_file_name);
// Written out instead of derived from settings_file_name, so that the tests pin down the name
// itself.
const std::wstring settings_name = L"关机.txt";

// The text as Notepad saves it in its "Unicode" encoding (UTF-16, little endian) or its "Unicode
// big endian", each behind its byte-order mark.
std::string notepad_unicode(std::u16string_view text, bool big_endian)
{
    std::string bytes = big_endian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t c : text) {
        // "t" is U+0074: bytes 74 00 in little endian, 00 74 in big endian.
        const char low = char(c & 0xFF);
        const char high = char(c >> 8);
        bytes += big_endian ? high : low;
        bytes += big_endian ? low : high;
    }
    return bytes;
}

} // namespace

TEST_CASE("a first start creates the settings file under its Chinese name, with one hour")
{
    const scratch_folder folder;
    CHECK(load_stored_seconds(settings_path) == default_seconds);
    CHECK(folder.names() == std::vector<std::wstring>{settings_name});
    CHECK(file_bytes(settings_name) == "time=3600");
}

TEST_CASE("a save replaces the whole file and leaves nothing else behind")
{
    const scratch_folder folder;
    // Longer than what is saved next, so old bytes left behind the new text would show.
    write_file(settings_name, "time=1 time=600\r\nmore text than the new one has");
    CHECK(save_settings(settings_path, -60));
    CHECK(file_bytes(settings_name) == "time=-60");
    CHECK(save_settings(settings_path, 9000));
    CHECK(file_bytes(settings_name) == "time=9000");
    // A temporary file left by a save would be listed here too.
    CHECK(folder.names() == std::vector<std::wstring>{settings_name});
}

TEST_CASE("what a settings file is read as")
{
    // Text that is not UTF-8 is read in the ANSI code page. The same bytes are full-width digits
    // in the Chinese one, and letters in the Western one.
    const std::string full_width_600_in_gbk = "time=\xA3\xB6\xA3\xB0\xA3\xB0";
    const UINT code_page = GetACP();
    // The expected values are known for these two code pages only. The inner parentheses are
    // needed because doctest cannot take an || apart.
    REQUIRE((code_page == 1252 || code_page == 936));
    // "time=600" has 8 bytes, so with this padding the file is exactly 65536 bytes long, and one
    // more space makes 65537.
    const std::string padding(64 * 1024 - 8, ' ');
    const struct {
        const char *name;
        std::string bytes;
        std::int64_t seconds;
    } cases[] = {
        {"UTF-8", "time=600", 600},
        {"a byte-order mark before it", "\xEF\xBB\xBFtime=600", 600},
        {"the ANSI code page's digits", full_width_600_in_gbk, code_page == 936 ? 600 : 3600},
        // 0xA0 is no UTF-8, and a no-break space, which is white space, in code page 1252.
        {"the ANSI code page's white space", "time=600\xA0", code_page == 1252 ? 600 : 3600},
        {"Unicode", notepad_unicode(u"time=5400", false), 5400},
        {"Unicode with CRLF", notepad_unicode(u"time=5400\r\n", false), 5400},
        {"Unicode big endian", notepad_unicode(u"time=5400", true), 5400},
        {"Unicode big endian with CRLF", notepad_unicode(u"time=5400\r\n", true), 5400},
        {"64 KiB", "time=600" + padding, 600},
        {"one byte more than 64 KiB", "time=600" + padding + " ", 3600},
        {"no number", "time=abc", 3600},
    };
    for (const auto &row : cases) {
        INFO(std::string(row.name));
        // A new folder for each row, so no file from the row before is read.
        const scratch_folder folder;
        write_file(settings_name, row.bytes);
        CHECK(load_stored_seconds(settings_path) == row.seconds);
        // Loading must not rewrite the file, even where it falls back to 3600.
        CHECK(file_bytes(settings_name) == row.bytes);
    }
}

TEST_CASE("a folder under the settings name gives one hour and is left alone")
{
    const scratch_folder folder;
    REQUIRE(CreateDirectoryW(settings_name.c_str(), nullptr));
    CHECK(load_stored_seconds(settings_path) == default_seconds);
    CHECK_FALSE(save_settings(settings_path, 60));
    // A missing entry would pass this as well, since INVALID_FILE_ATTRIBUTES has every bit set;
    // the names checked next rule that out.
    CHECK((GetFileAttributesW(settings_name.c_str()) & FILE_ATTRIBUTE_DIRECTORY) != 0);
    CHECK(folder.names() == std::vector<std::wstring>{settings_name});
}

TEST_CASE("a save into a folder that does not exist fails and creates nothing")
{
    const scratch_folder folder;
    CHECK_FALSE(save_settings(u"missing\\" + settings_path, 60));
    CHECK(folder.names().empty());
}

// Wine let the save replace it; the read-only attribute is the user's word that it stays.
TEST_CASE("a read-only settings file is left as it is")
{
    const scratch_folder folder;
    write_file(settings_name, "time=60");
    REQUIRE(SetFileAttributesW(settings_name.c_str(), FILE_ATTRIBUTE_READONLY));
    CHECK_FALSE(save_settings(settings_path, 10800));
    CHECK(file_bytes(settings_name) == "time=60");
    CHECK((GetFileAttributesW(settings_name.c_str()) & FILE_ATTRIBUTE_READONLY) != 0);
    CHECK(folder.names() == std::vector<std::wstring>{settings_name});
    SetFileAttributesW(settings_name.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// A hidden file came back visible.
TEST_CASE("a replaced settings file keeps its attributes")
{
    const scratch_folder folder;
    write_file(settings_name, "time=60");
    REQUIRE(SetFileAttributesW(settings_name.c_str(), FILE_ATTRIBUTE_HIDDEN));
    CHECK(save_settings(settings_path, 10800));
    CHECK(file_bytes(settings_name) == "time=10800");
    CHECK((GetFileAttributesW(settings_name.c_str()) & FILE_ATTRIBUTE_HIDDEN) != 0);
    CHECK(folder.names() == std::vector<std::wstring>{settings_name});
}

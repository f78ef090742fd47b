/*
 * Checks the conversions between bytes and UTF-16 text, and the writing of whole numbers as text.
 * decode_utf8 and decode_marked_utf16 give nothing for bytes that are not in their form, so a
 * caller can tell which one applies; decode_utf8_replacing gives text even for faulty bytes.
 * utf8_bytes goes the other way and is also checked by decoding its result.
 */
#include "core_test.h"

#include "text/decimal_text.h"
#include "text/text_encoding.h"

#include <string>

TEST_CASE("UTF-8 that a settings file may hold")
{
    const struct {
        const char *name;
        std::string_view bytes;
        // Empty text and no text differ: zero bytes are valid UTF-8 and give an empty string,
        // while a single faulty byte rejects the whole input, with the good part before it.
        std::optional<std::u16string> text;
    } cases[] = {
        {"ASCII", "time=60", u"time=60"},
        {"empty", "", u""},
        {"byte-order mark left out", "\xEF\xBB\xBFtime=60", u"time=60"},
        {"only the first byte-order mark",
         "\xEF\xBB\xBF\xEF\xBB\xBF"
         "1",
         u"\ufeff1"},
        {"two, three and four bytes", "\xC3\xA9\xE5\x85\xB3\xF0\x9D\x9F\x8F",
         u"\u00e9\u5173\U0001d7cf"},
        {"full-width digits", "\xEF\xBC\x91\xEF\xBC\x90", u"\uff11\uff10"},
        {"highest code point", "\xF4\x8F\xBF\xBF", u"\U0010ffff"},

        {"Latin-1 byte", "time=6\xB0", std::nullopt},
        {"GBK text", "\xB9\xD8\xBB\xFA", std::nullopt},
        {"cut short", "\xE5\x85", std::nullopt},
        {"lone continuation", "\x80", std::nullopt},
        {"overlong slash", "\xC0\xAF", std::nullopt},
        {"overlong three bytes", "\xE0\x80\xAF", std::nullopt},
        {"surrogate", "\xED\xA0\x80", std::nullopt},
        {"past U+10FFFF", "\xF4\x90\x80\x80", std::nullopt},
        {"five-byte form", "\xF8\x88\x80\x80\x80", std::nullopt},
    };
    for (const auto &row : cases) {
        CAPTURE(row.name);
        CHECK(decode_utf8(row.bytes) == row.text);
    }
}

TEST_CASE("UTF-16 with a byte-order mark, as Notepad saves Unicode text")
{
    using namespace std::string_view_literals;
    const struct {
        const char *name;
        // The sv suffix keeps the zero bytes, since a view made from a plain literal ends at the
        // first one. Digits are written as \x36 because \0 followed by 6 would be read as one
        // octal escape.
        std::string_view bytes;
        // A mark with nothing behind it is an empty text, not a failure. An odd last byte does not
        // reject the input either: it becomes one U+FFFD. Without a mark there is no result, as
        // the byte order is unknown.
        std::optional<std::u16string> text;
    } cases[] = {
        {"little endian", "\xFF\xFEt\0i\0m\0e\0=\0\x36\0\x30\0"sv, u"time=60"},
        {"big endian", "\xFE\xFF\0t\0i\0m\0e\0=\0\x36\0\x30"sv, u"time=60"},
        {"little endian, CRLF", "\xFF\xFE\x36\0\x30\0\r\0\n\0"sv, u"60\r\n"},
        {"big endian, CRLF", "\xFE\xFF\0\x36\0\x30\0\r\0\n"sv, u"60\r\n"},
        {"mark alone", "\xFF\xFE", u""},
        {"Chinese and beyond the BMP, little endian", "\xFF\xFE\x73\x51\x35\xD8\xCF\xDF",
         u"\u5173\U0001d7cf"},
        {"Chinese and beyond the BMP, big endian", "\xFE\xFF\x51\x73\xD8\x35\xDF\xCF",
         u"\u5173\U0001d7cf"},
        {"odd last byte", "\xFF\xFE\x31\0\x32"sv, u"1\ufffd"},

        {"no mark", "t\0i\0m\0e\0"sv, std::nullopt},
        {"UTF-8", "time=60", std::nullopt},
        {"UTF-8 with its mark", "\xEF\xBB\xBFtime=60", std::nullopt},
        {"half a mark", "\xFF", std::nullopt},
    };
    for (const auto &row : cases) {
        CAPTURE(row.name);
        CHECK(decode_marked_utf16(row.bytes) == row.text);
    }
}

TEST_CASE("faulty bytes read as replacement characters")
{
    // The literal is split because \xB0 followed by 0 would be read as one longer escape. The 0
    // behind the faulty byte must survive.
    CHECK(decode_utf8_replacing("6\xB0"
                                "0") == u"6\ufffd0");
    // The mark is dropped, and the two bytes of the unfinished character give one U+FFFD each.
    CHECK(decode_utf8_replacing("\xEF\xBB\xBF\xE5\x85") == u"\ufffd\ufffd");
}

TEST_CASE("UTF-16 written as UTF-8")
{
    CHECK(utf8_bytes(u"关机.txt") == "\xE5\x85\xB3\xE6\x9C\xBA.txt");
    CHECK(utf8_bytes(u"\U0001d7cf") == "\xF0\x9D\x9F\x8F");
    // Half a surrogate pair has no UTF-8 form, so it is written as U+FFFD and does not read back
    // as itself.
    CHECK(utf8_bytes(std::u16string(1, u'\xdc00')) == "\xEF\xBF\xBD");
    CHECK(decode_utf8(utf8_bytes(u"x秒后关机，by.Morvane")) == u"x秒后关机，by.Morvane");
}

TEST_CASE("whole numbers in decimal")
{
    CHECK(decimal_text(0) == u"0");
    CHECK(decimal_text(-7) == u"-7");
    CHECK(decimal_text(largest) == u"9223372036854775807");
    // The digits of smallest are one more than largest, so negating it first would overflow.
    CHECK(decimal_text(smallest) == u"-9223372036854775808");
}

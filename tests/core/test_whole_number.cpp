/*
 * Checks how text is read as a signed 64-bit whole number. The form decides whether there is a
 * result at all: white space around the number, one sign, decimal digits of several scripts, and
 * single underscores between digits. Size never makes a well-formed number fail here, as a value
 * out of range becomes the nearest limit.
 */
#include "core_test.h"

#include "text/whole_number.h"

#include <string>

namespace
{

struct accepted {
    const char *name;
    // An owned string, because some rows are built at run time from a repeated digit.
    std::u16string text;
    std::int64_t value;
};

} // namespace

TEST_CASE("whole numbers in every accepted form")
{
    // Clamping goes by value and not by length: forty zeros before a 1 still give 1, while twenty
    // nines give largest. The mathematical and Nag Mundari digits take two UTF-16 units each, so
    // the units must be joined before a digit can be recognised. Digits of different scripts may
    // stand in one number, so 1 and a full-width 2 make 12.
    const accepted cases[] = {
        {"plain", u"42", 42},
        {"zero", u"0", 0},
        {"plus sign", u"+7", 7},
        {"minus sign", u"-7", -7},
        {"minus zero", u"-0", 0},
        {"leading zeros", u"007", 7},
        {"many leading zeros", std::u16string(40, u'0') + u"1", 1},
        {"space before", u"  12", 12},
        {"space after", u"12  ", 12},
        {"tab and line end", u"\t5\r\n", 5},
        {"ideographic space", u"\u30003\u3000", 3},
        {"no-break and em space", u"\u00a0\u20039", 9},
        {"next line and narrow no-break space", u"\u00858\u202f", 8},
        {"space before sign", u" -3", -3},
        {"underscore", u"1_000", 1000},
        {"several underscores", u"1_0_0", 100},
        {"underscore after sign digit", u"-1_5", -15},
        {"full-width digits", u"\uff11\uff10", 10},
        {"mixed scripts", u"1\uff12", 12},
        {"arabic-indic", u"\u0664\u0662", 42},
        {"devanagari", u"\u096a\u0968", 42},
        {"thai", u"\u0e57", 7},
        {"mathematical bold, outside the BMP", u"\U0001d7cf\U0001d7ce", 10},
        {"mathematical monospace nine", u"\U0001d7ff", 9},
        {"nag mundari, new in Unicode 15", u"\U0001e4f3", 3},
        {"full-width with underscore", u"\uff11_\uff10", 10},

        {"largest", u"9223372036854775807", largest},
        {"smallest", u"-9223372036854775808", smallest},
        {"one past largest", u"9223372036854775808", largest},
        {"one past smallest", u"-9223372036854775809", smallest},
        {"twenty nines", u"99999999999999999999", largest},
        {"minus twenty nines", u"-99999999999999999999", smallest},
        {"a thousand digits", std::u16string(1000, u'7'), largest},
        {"overflow in full-width digits", std::u16string(25, u'\uff19'), largest},
    };
    for (const accepted &row : cases) {
        CAPTURE(row.name);
        // A missing result is unequal to any value, so this also fails when the text is refused.
        CHECK(read_whole_number(row.text) == row.value);
    }
}

TEST_CASE("texts that are no whole number")
{
    // A good start does not count: 1h and 1.5 give nothing rather than 1. Space may stand before
    // the sign but not between sign and digits, and an underscore needs a digit on both sides.
    // Superscripts, circled and Roman numerals have a numeric value but are not decimal digits.
    const std::u16string cases[] = {
        u"",
        u" \u3000\t",
        u"+",
        u" - ",
        u"+-1",
        u"--1",
        u"1-",
        u"- 1",
        u"1 2",
        u"1\u30002",
        u"1.5",
        u"1h",
        u"1e3",
        u"0x10",
        u"_1",
        u"1_",
        u"1__2",
        u"+_1",
        u"_",
        u"\u00b2",                           // superscript two
        u"\u2460",                           // circled one
        u"\u216b",                           // roman numeral twelve
        u"\u4e00",                           // chinese numeral one
        u"\uff0b1",                          // full-width plus
        u"\u200b1",                          // zero-width space, which is no white space
        u"1\ufeff",                          // byte-order mark
        std::u16string(1, u'\xd835') + u"1", // a lone surrogate
        u"abc",
    };
    for (const std::u16string &text : cases) {
        CAPTURE(text);
        // Nothing is expected rather than 0, which is the value of a valid text.
        CHECK(read_whole_number(text) == std::nullopt);
    }
}

/*
 * Checks the stored duration in three passes: reading it from settings text, writing it and
 * reading it back, and splitting it into hours and minutes that are then joined again.
 * parse_settings gives seconds or nothing, so a text without a usable duration stays distinct from
 * a stored 0. The written text is compared exactly before it is parsed, so an error shared by
 * writer and reader cannot cancel out.
 */
#include "core_test.h"

#include "countdown/set_action.h"
#include "settings/settings_file.h"
#include "text/decimal_text.h"

TEST_CASE("the stored duration in a settings text")
{
    const struct {
        const char *name;
        std::u16string_view text;
        std::optional<std::int64_t> seconds;
    } cases[] = {
        {"default", u"time=3600", 3600},
        {"no key", u"120", 120},
        {"line end", u"time=120\n", 120},
        {"windows line end", u"time=120\r\n", 120},
        {"spaces around", u"  time=120  ", 120},
        {"space after key", u"time= 120", 120},
        {"two keys, last wins", u"time=1 time=600", 600},
        {"two lines, last wins", u"time=1\ntime=600\n", 600},
        {"negative", u"time=-60", -60},
        {"full-width", u"time=\uff16\uff10", 60},
        {"huge is clamped", u"time=99999999999999999999", largest},

        {"empty", u"", std::nullopt},
        {"key alone", u"time=", std::nullopt},
        {"unit", u"time=1h", std::nullopt},
        {"good piece before a bad one", u"time=60 time=x", std::nullopt},
        {"other key", u"seconds=60", std::nullopt},
    };
    for (const auto &row : cases) {
        CAPTURE(row.name);
        CHECK(parse_settings(row.text) == row.seconds);
    }
}

TEST_CASE("the text a save writes reads back")
{
    const struct {
        std::int64_t seconds;
        std::u16string_view text;
    } cases[] = {
        {3600, u"time=3600"},
        {600, u"time=600"},
        {0, u"time=0"},
        {-3600, u"time=-3600"},
        {smallest, u"time=-9223372036854775808"},
    };
    for (const auto &row : cases) {
        CAPTURE(row.seconds);
        CHECK(settings_text(row.seconds) == row.text);
        CHECK(parse_settings(row.text) == row.seconds);
    }
}

// What the entries are pre-filled with gives the stored duration back when the user clicks set.
TEST_CASE("every whole number of minutes comes back through the entries")
{
    // The division rounds toward zero, so largest loses 7 seconds and smallest rises by 8, and
    // both stay in range. The last value splits into an hour that starts 1800 seconds below it,
    // which is less than std::int64_t holds: turning the hours alone into seconds would overflow,
    // although the sum fits.
    for (const std::int64_t seconds :
         {std::int64_t(0), std::int64_t(60), std::int64_t(-60), std::int64_t(3600),
          std::int64_t(-3600), std::int64_t(5400), std::int64_t(-5460), std::int64_t(86400 * 365),
          largest / 60 * 60, smallest / 60 * 60}) {
        CAPTURE(seconds);
        const auto [hours, minutes] = hours_minutes(seconds);
        // The sign is carried by the hours alone: -60 seconds is -1 hour and 59 minutes, and -5460
        // is -2 hours and 29 minutes.
        CHECK((minutes >= 0 && minutes < 60));
        CHECK(seconds_from_entries(decimal_text(hours), decimal_text(minutes)) == seconds);
    }
}

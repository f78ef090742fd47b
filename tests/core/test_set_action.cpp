/*
 * Checks, as tables, the arithmetic between the two entries, the stored duration and the status
 * line. The entries' text becomes seconds, clamped to the 64-bit range; seconds are split back
 * into hours and minutes; and a set turns the entries into a status text and an optional value to
 * store. The tables meet at the edges: smallest splits into -2562047788015216 hours and 29
 * minutes, a pair that the first table reads back as smallest.
 */
#include "core_test.h"

#include "countdown/set_action.h"
#include "countdown/status_line.h"

#include <utility>

TEST_CASE("seconds from the hours and minutes entries")
{
    // The clamp applies to the final sum, not to its parts. In the last row the hours make
    // 553402322211286551600 seconds and the minutes -553402322211286548480, each far outside 64
    // bits, yet the result is 3120; clamping each part first would give -1.
    const struct {
        const char *name;
        std::u16string_view hours;
        std::u16string_view minutes;
        std::int64_t seconds;
    } cases[] = {
        {"one hour", u"1", u"0", 3600},
        {"hours empty", u"", u"10", 600},
        {"sixty minutes", u"0", u"60", 3600},
        {"both empty", u"", u"", 0},
        {"both zero", u"0", u"0", 0},
        {"negative hours", u"-1", u"0", -3600},
        {"negative minutes", u"0", u"-30", -1800},
        {"mixed signs", u"-1", u"59", -60},
        {"fraction counts as zero", u"1.5", u"2", 120},
        {"letters count as zero", u"abc", u"5", 300},
        {"full-width hours", u"\uff12", u"", 7200},
        {"white space around", u" 1 ", u"\u30002", 3720},

        {"largest exact", u"2562047788015215", u"30", 9223372036854775800},
        {"one minute past the range", u"2562047788015215", u"31", largest},
        {"huge hours", u"99999999999999999999", u"", largest},
        {"huge minutes", u"", u"99999999999999999999", largest},
        {"hugely negative hours", u"-99999999999999999999", u"0", smallest},
        {"smallest exact", u"-2562047788015216", u"30", -9223372036854775800},
        {"one minute below the range", u"-2562047788015216", u"29", smallest},
        {"huge hours, hugely negative minutes", u"9223372036854775807", u"-9223372036854775808",
         largest},
        {"huge parts that nearly cancel", u"153722867280912931", u"-9223372036854775808", 3120},
    };
    for (const auto &row : cases) {
        CAPTURE(row.name);
        CHECK(seconds_from_entries(row.hours, row.minutes) == row.seconds);
    }
}

TEST_CASE("hours and minutes, rounded toward minus infinity")
{
    // The minutes stay within 0 to 59 even for a negative duration, and the hours carry the sign:
    // -1 second falls in the minute before zero, which is minute 59 of hour -1. Left-over seconds
    // are dropped, so 119 gives one minute.
    const struct {
        std::int64_t seconds;
        std::int64_t hours;
        std::int64_t minutes;
    } cases[] = {
        {3600, 1, 0},
        {60, 0, 1},
        {119, 0, 1},
        {0, 0, 0},
        {-60, -1, 59},
        {-3600, -1, 0},
        {-1, -1, 59},
        {largest, 2562047788015215, 30},
        {smallest, -2562047788015216, 29},
    };
    for (const auto &row : cases) {
        CAPTURE(row.seconds);
        CHECK(hours_minutes(row.seconds) == std::pair(row.hours, row.minutes));
    }
}

TEST_CASE("what set writes to the status line and stores")
{
    const struct {
        const char *name;
        std::u16string_view hours;
        std::u16string_view minutes;
        std::u16string_view status_text;
        // Holds a value only for a total above zero. A stored -5 shows as -1 and 59, which add up
        // to -60, so setting it unchanged stores nothing.
        std::optional<std::int64_t> stored;
    } cases[] = {
        {"one hour", u"1", u"0", u"3600秒后关机", 3600},
        {"one minute", u"0", u"1", u"60秒后关机", 60},
        {"minutes beyond an hour", u"", u"90", u"5400秒后关机", 5400},
        {"one part holds no number", u"abc", u"5", u"300秒后关机", 300},
        {"huge", u"99999999999999999999", u"", u"9223372036854775807秒后关机", largest},

        {"both empty", u"", u"", bad_count_text, std::nullopt},
        {"both zero", u"0", u"0", bad_count_text, std::nullopt},
        {"words", u"one", u"two", bad_count_text, std::nullopt},
        {"a stored -5 as the entries show it", u"-1", u"59", bad_count_text, std::nullopt},
        {"negative hours", u"-1", u"0", bad_count_text, std::nullopt},
        {"parts that cancel", u"1", u"-60", bad_count_text, std::nullopt},
        {"hugely negative", u"-99999999999999999999", u"", bad_count_text, std::nullopt},
    };
    for (const auto &row : cases) {
        CAPTURE(row.name);
        const set_outcome set = decide_set(row.hours, row.minutes);
        CHECK(set.status_text == row.status_text);
        CHECK(set.stored_seconds == row.stored);
        // Whatever set writes, the next turn does not shut down.
        CHECK_FALSE(decide_turn(set.status_text).shut_down);
    }
}

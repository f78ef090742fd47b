/*
 * Checks the status line's rules, from its fixed texts to the decision taken on each turn.
 * decide_turn reads a text and returns a new text to write, if any, and whether to shut down;
 * count_runs_after tells from that decision whether a count is still going. The tests take single
 * turns, then whole countdowns in which each new text feeds the next turn, then turns after a
 * shutdown was asked for. The last test covers held_by_typing, which depends on times alone.
 */
#include "core_test.h"

#include "countdown/status_line.h"

#include <string>

TEST_CASE("the fixed texts")
{
    // Spelled as code points, so these checks hold however the compiler reads the source file's
    // encoding. The tables below write the same characters directly.
    CHECK(countdown_suffix == u"\u79d2\u540e\u5173\u673a");
    CHECK(idle_text == u"x\u79d2\u540e\u5173\u673a\uff0cby.Morvane");
    CHECK(bad_count_text == u"xx\u79d2\u540e\u5173\u673a");
    CHECK(shutdown_failed_text == u"\u5173\u673a\u5931\u8d25");
}

TEST_CASE("the countdown text")
{
    // The two ends of the 64-bit range are included because the smallest value has no positive
    // counterpart: negating it before writing the digits would overflow.
    const struct {
        std::int64_t seconds;
        std::u16string_view text;
    } cases[] = {
        {120, u"120秒后关机"},
        {0, u"0秒后关机"},
        {-3600, u"-3600秒后关机"},
        {largest, u"9223372036854775807秒后关机"},
        {smallest, u"-9223372036854775808秒后关机"},
    };
    for (const auto &row : cases) {
        CAPTURE(row.seconds);
        CHECK(countdown_text(row.seconds) == row.text);
    }
}

namespace
{

// One text and what a single turn should make of it. The texts are owned strings, not views,
// because some rows are built from temporaries such as idle.substr(1).
struct turn_case {
    const char *name;
    std::u16string text;
    std::optional<std::u16string> new_text; // nothing: the line is left alone
    bool shut_down;
    bool count_runs;
};

const std::u16string idle(idle_text);
const std::u16string bad(bad_count_text);

} // namespace

TEST_CASE("one turn of the status line, and whether a count runs after it")
{
    // The suffix is taken out wherever it stands, so a 2 typed behind "1秒后关机" makes 12, and the
    // turn writes 11. Too large a number is first cut to the largest count and then lowered by
    // one, hence the final 806. A negative number is a bad count, but -0 is zero and shuts down. A
    // shutdown comes with no new text, so the line keeps the count that asked for it.
    const turn_case cases[] = {
        {"empty line gets the idle text", u"", idle, false, false},
        {"idle text stays", idle, std::nullopt, false, false},
        {"count goes down", u"3秒后关机", u"2秒后关机", false, true},
        {"one goes to zero", u"1秒后关机", u"0秒后关机", false, true},
        {"zero shuts down", u"0秒后关机", std::nullopt, true, false},
        {"negative is a typo", u"-5秒后关机", bad, false, false},
        {"bare negative is a typo", u"-30", bad, false, false},
        {"negative zero shuts down", u"-0", std::nullopt, true, false},
        {"bare number", u"10", u"9秒后关机", false, true},
        {"bare zero shuts down", u"0", std::nullopt, true, false},
        {"spaces around the number", u" 7 秒后关机", u"6秒后关机", false, true},
        {"suffix inside the number", u"1秒后关机2", u"11秒后关机", false, true},
        {"suffix twice", u"秒后关机5秒后关机", u"4秒后关机", false, true},
        {"full-width digits", u"\uff11\uff10秒后关机", u"9秒后关机", false, true},
        {"digit typed behind a count", u"120秒后关机", u"119秒后关机", false, true},
        {"letters", u"abc", bad, false, false},
        {"fraction", u"1.5秒后关机", bad, false, false},
        {"suffix alone", std::u16string(countdown_suffix), bad, false, false},
        {"white space alone", u"\u3000", bad, false, false},
        {"bad-count text stays bad", bad, bad, false, false},
        {"idle text with a letter deleted", idle.substr(0, idle.size() - 1), bad, false, false},
        {"idle text with its x deleted", idle.substr(1), bad, false, false},
        {"huge count is clamped, not wrapped", u"99999999999999999999秒后关机",
         u"9223372036854775806秒后关机", false, true},
        {"hugely negative count is a typo", u"-99999999999999999999秒后关机", bad, false, false},
        {"failure text stays", std::u16string(shutdown_failed_text), std::nullopt, false, false},
        {"failure text with more typed in", u"关机失败5", bad, false, false},
    };
    for (const turn_case &row : cases) {
        CAPTURE(row.name);
        const turn_decision turn = decide_turn(row.text);
        // Compares optionals, so a turn that rewrites the line with the same text differs from one
        // that leaves it alone. The bad-count text is written again, while the idle text stays
        // untouched.
        CHECK(turn.new_text == row.new_text);
        CHECK(turn.shut_down == row.shut_down);
        CHECK(count_runs_after(turn) == row.count_runs);
    }
}

// A count of N shows N - 1 down to 0 and shuts down on the turn after that: N + 1 turns.
TEST_CASE("a count runs down to the shutdown")
{
    // Starting from 3, the turns write 2, 1 and 0, and the fourth shuts down. Starting from 0, the
    // loop below does not run at all, and the first turn is the last.
    const struct {
        std::int64_t start;
        int turns;
    } cases[] = {{3, 4}, {1, 2}, {0, 1}, {120, 121}};
    for (const auto &row : cases) {
        CAPTURE(row.start);
        std::u16string line = countdown_text(row.start);
        for (int turn_number = 1; turn_number < row.turns; ++turn_number) {
            const turn_decision turn = decide_turn(line);
            // REQUIRE ends the test at the first wrong turn. The next one also makes sure that
            // new_text holds a value before it is dereferenced below.
            REQUIRE(!turn.shut_down);
            REQUIRE(turn.new_text == countdown_text(row.start - turn_number));
            CHECK(count_runs_after(turn));
            line = *turn.new_text;
        }
        const turn_decision last = decide_turn(line);
        CHECK(last.shut_down);
        CHECK(!count_runs_after(last));
    }
}

// Once a count has asked for the shutdown, the text it asked with is left alone for as long as the
// line holds it; any other text is read as ever, so a new count asks again.
TEST_CASE("turns after a count has asked for the shutdown")
{
    // The match is on the exact text, not on the number: with "0秒后关机" remembered, the same text
    // plus a space counts as new and asks again.
    const struct {
        const char *name;
        std::u16string asked_with;
        std::u16string text;
        std::optional<std::u16string> new_text;
        bool shut_down;
    } cases[] = {
        {"its last count stays", u"0秒后关机", u"0秒后关机", std::nullopt, false},
        {"a typed count stays", u"0", u"0", std::nullopt, false},
        {"a new count runs", u"0秒后关机", u"5", u"4秒后关机", false},
        {"a new count of zero asks", u"0秒后关机", u"0", std::nullopt, true},
        {"the same number written otherwise asks", u"0秒后关机", u"0秒后关机 ", std::nullopt, true},
        {"a cleared line is idle", u"0秒后关机", u"", idle, false},
        {"no number is a bad count", u"0秒后关机", u"abc", bad, false},
        {"the failure text stays", u"0秒后关机", std::u16string(shutdown_failed_text), std::nullopt,
         false},
    };
    for (const auto &row : cases) {
        CAPTURE(row.name);
        // The second argument is the text that the earlier request was made with; the calls above
        // leave it out, as no request has been made there.
        const turn_decision turn = decide_turn(row.text, row.asked_with);
        CHECK(turn.new_text == row.new_text);
        CHECK(turn.shut_down == row.shut_down);
    }
}

TEST_CASE("whether a turn waits for the user's typing")
{
    using std::chrono::milliseconds;
    // A made-up present, so the result does not hang on the real clock or the machine's speed. One
    // hour after the clock's epoch leaves room for the longest row, 600000 ms or ten minutes
    // earlier.
    const std::chrono::steady_clock::time_point now{std::chrono::hours(1)};
    // The hold lasts two seconds and its end is exclusive: a change 1999 ms ago still holds the
    // turn, one 2000 ms ago no longer does.
    const struct {
        const char *name;
        std::optional<milliseconds> changed_before;
        bool held;
    } cases[] = {
        {"never changed", std::nullopt, false},
        {"changed just now", milliseconds(0), true},
        {"a key a second and a bit ago", milliseconds(1300), true},
        {"just within the hold", milliseconds(1999), true},
        {"the hold over", milliseconds(2000), false},
        {"long ago", milliseconds(600000), false},
    };
    for (const auto &row : cases) {
        CAPTURE(row.name);
        // Stays empty for the row that was never changed, which must not hold the turn.
        std::optional<std::chrono::steady_clock::time_point> changed;
        if (row.changed_before)
            changed = now - *row.changed_before;
        CHECK(held_by_typing(changed, now) == row.held);
    }
}

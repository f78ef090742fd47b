/*
 * Checks where the anchor and the cursor land when the status line's text is replaced by another.
 * Each row holds an old text, a new text and the selection before, and one loop passes these to
 * selection_after_rewrite and compares what comes back with the selection expected. Positions
 * count UTF-16 code units, and the two ends keep their roles, so a backwards selection stays
 * backwards.
 */
#include "core_test.h"

#include "countdown/line_selection.h"
#include "countdown/status_line.h"

#include <string>

namespace doctest
{

// doctest prints a selection through this when a check fails. The specialization has to stand
// before the first CHECK that compares two selections.
template <> struct StringMaker<line_selection> {
    static String convert(const line_selection &selection)
    {
        // The temporary string lives until the return value is built, and doctest's String copies
        // the characters, so no pointer into the temporary is kept.
        return ("{" + std::to_string(selection.anchor) + ", " + std::to_string(selection.cursor) +
                "}")
            .c_str();
    }
};

} // namespace doctest

TEST_CASE("the cursor and the selection across a rewrite of the line")
{
    // Named strings, because the rows hold only views: a temporary made inside a row would be gone
    // before the loop reads it.
    const std::u16string idle(idle_text);
    const std::u16string bad(bad_count_text);
    // Two rows traced: with the cursor in the suffix, 5 lies 2 past the digits' end at 3, and the
    // new digits end at 2, so it lands on 4. In "5 and more", 10 lies 9 past the digits' end,
    // which would give 10 again, but the result stops at the new text's length, 5.
    const struct {
        const char *name;
        std::u16string_view old_text;
        std::u16string_view new_text;
        line_selection before;
        line_selection after;
    } cases[] = {
        // Ctrl+A, then a pause: what is typed next replaces the whole line.
        {"whole line selected", u"600秒后关机", u"599秒后关机", {0, 7}, {0, 7}},
        {"whole line selected backwards", u"600秒后关机", u"599秒后关机", {7, 0}, {7, 0}},
        {"whole line as the count loses a digit", u"100秒后关机", u"99秒后关机", {0, 7}, {0, 6}},
        {"whole typed number", u"100", u"99秒后关机", {0, 3}, {0, 6}},
        {"whole line of no number", u"abc", bad, {0, 3}, {0, 6}},
        {"whole negative number", u"-5", bad, {0, 2}, {0, 6}},
        // A place among the digits keeps its distance from their end.
        {"cursor after the first digit", u"600秒后关机", u"599秒后关机", {1, 1}, {1, 1}},
        {"cursor after a digit that goes", u"100秒后关机", u"99秒后关机", {1, 1}, {0, 0}},
        {"cursor at the digits' start", u"100秒后关机", u"99秒后关机", {0, 0}, {0, 0}},
        {"last two digits selected", u"600秒后关机", u"599秒后关机", {1, 3}, {1, 3}},
        {"last two digits as a digit goes", u"100秒后关机", u"99秒后关机", {3, 1}, {2, 0}},
        {"all the digits selected", u"100秒后关机", u"99秒后关机", {0, 3}, {0, 2}},
        {"full-width digits", u"\uff11\uff10秒后关机", u"9秒后关机", {1, 1}, {0, 0}},
        {"digits beyond the first plane",
         u"\U0001d7cf\U0001d7ce秒后关机",
         u"9秒后关机",
         {4, 4},
         {1, 1}},
        {"underscore between digits", u"1_000秒后关机", u"999秒后关机", {3, 3}, {1, 1}},
        // Before and after the digits a place keeps its distance from them.
        {"cursor at the digits' end", u"100秒后关机", u"99秒后关机", {3, 3}, {2, 2}},
        {"cursor after a typed number", u"57", u"56秒后关机", {2, 2}, {2, 2}},
        {"cursor in the suffix", u"100秒后关机", u"99秒后关机", {5, 5}, {4, 4}},
        {"cursor at the line's end", u"100秒后关机", u"99秒后关机", {7, 7}, {6, 6}},
        {"suffix selected", u"100秒后关机", u"99秒后关机", {3, 7}, {2, 6}},
        {"space before the digits", u" 7 秒后关机", u"6秒后关机", {0, 1}, {0, 0}},
        {"sign before the digits", u"+5", u"4秒后关机", {1, 1}, {0, 0}},
        {"more after the digits than the new text holds",
         u"5 and more",
         u"4秒后关机",
         {10, 10},
         {5, 5}},
        // A text without digits has them as an empty run at its start.
        {"no digits on either side", u"abc", bad, {1, 2}, {1, 2}},
        {"empty line", u"", idle, {0, 0}, {0, 0}},
        {"digits go", u"-5", bad, {2, 2}, {0, 0}},
    };
    for (const auto &row : cases) {
        CAPTURE(row.name);
        CHECK(selection_after_rewrite(row.old_text, row.new_text, row.before) == row.after);
    }
}

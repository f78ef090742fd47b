/*
 * Checks when the warning before a shutdown is shown and when it is taken back. Each turn's
 * decision comes from decide_turn and goes into decide_warning, with whether a warning stands and
 * whether the same count continues. The warned flag that comes out must be passed in on the next
 * turn, as the second test does.
 */
#include "core_test.h"

#include "countdown/status_line.h"
#include "countdown/warning.h"

namespace
{

// The turn that a line's text gets when no shutdown has been asked for.
turn_decision turn_on(std::u16string_view text)
{
    return decide_turn(text);
}

} // namespace

TEST_CASE("whether a turn shows the warning before the shutdown or takes it back")
{
    const struct {
        const char *name;
        bool warned;
        // False when the line was set anew, so a standing warning belongs to an older count and is
        // taken back even if the new count is short.
        bool continues;
        // The limit applies to the number the turn shows, not the one it reads: 61 shows 60 and
        // warns, 62 shows 61 and does not.
        std::u16string text; // what the turn reads
        // Can be true together with show: setting 20 over a warned count takes the old warning
        // back and shows a new one.
        bool withdraw;
        bool show;
        bool warned_after;
    } cases[] = {
        {"a count above the last minute", false, true, u"62秒后关机", false, false, false},
        {"the count enters its last minute", false, true, u"61秒后关机", false, true, true},
        {"a warned count goes on", true, true, u"30秒后关机", false, false, true},
        {"a warned count reaches zero", true, true, u"1秒后关机", false, false, true},
        {"a count set within the last minute warns at once", false, false, u"8秒后关机", false,
         true, true},
        {"a count set at one minute warns at once", false, false, u"60秒后关机", false, true, true},
        {"a count set at 62 seconds waits", false, false, u"62秒后关机", false, false, false},
        {"a count set above the last minute", false, false, u"3600秒后关机", false, false, false},
        {"a new set replaces a warned count", true, false, u"3600秒后关机", true, false, false},
        {"a new short count replaces a warned one", true, false, u"20秒后关机", true, true, true},
        {"the line cleared", true, false, u"", true, false, false},
        {"the line holds no number", true, false, u"abc", true, false, false},
        {"the idle text", true, false, std::u16string(idle_text), true, false, false},
        {"the count asks for the shutdown", true, true, u"0秒后关机", true, false, false},
        {"a count that never warned asks", false, true, u"0秒后关机", false, false, false},
        {"nothing to take back on an idle line", false, false, u"", false, false, false},
    };
    for (const auto &row : cases) {
        CAPTURE(row.name);
        const warning_step step = decide_warning(row.warned, row.continues, turn_on(row.text));
        CHECK(step.withdraw == row.withdraw);
        CHECK(step.show == row.show);
        CHECK(step.warned == row.warned_after);
    }
}

// A count of 64 shows 63, 62, 61 and warns on the turn that shows 60; none after that.
TEST_CASE("a count warns once, on the turn that shows its last minute")
{
    std::u16string line = countdown_text(64);
    bool warned = false;
    std::u16string warned_at;
    int warnings = 0;
    for (;;) {
        const turn_decision turn = turn_on(line);
        const warning_step step = decide_warning(warned, true, turn);
        // Without this, the turns that show 59 and below would each count as the first in the last
        // minute and warn again.
        warned = step.warned;
        if (step.show) {
            ++warnings;
            warned_at = *turn.new_text;
        }
        // The shutdown turn has no new text, so the loop must end before the line is taken from
        // it. The warning still stands from the turn that showed 60, hence the withdrawal.
        if (turn.shut_down) {
            CHECK(step.withdraw);
            break;
        }
        line = *turn.new_text;
    }
    CHECK(warnings == 1);
    CHECK(warned_at == u"60秒后关机");
}

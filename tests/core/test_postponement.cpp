/*
 * Checks that postponing adds 600 seconds to a running count and leaves any other line alone. The
 * first test gives texts straight to postponed_text, which returns the new text or nothing; the
 * second goes through postpone_count with a host made of two lambdas over local variables, so that
 * reads and writes can be watched.
 */
#include "core_test.h"

#include "countdown/postponement.h"
#include "countdown/status_line.h"

TEST_CASE("推迟10分钟 puts a running count off by 600 seconds")
{
    // A count above zero gains 600, so 59 becomes 659. Near the top the sum stops at the largest
    // count: largest - 599 plus 600 would be one too many for 64 bits. Zero and below give
    // nothing, as do texts without a number.
    const struct {
        const char *name;
        std::u16string text; // what the line holds
        std::optional<std::u16string> later;
    } cases[] = {
        {"a count in its last minute", u"59秒后关机", u"659秒后关机"},
        {"a count at one second", u"1秒后关机", u"601秒后关机"},
        {"a long count", u"7200秒后关机", u"7800秒后关机"},
        {"a count typed without the suffix", u" 45 ", u"645秒后关机"},
        {"a count 600 below the largest", countdown_text(largest - 600), countdown_text(largest)},
        {"a count just short of that ends at the largest", countdown_text(largest - 599),
         countdown_text(largest)},
        {"the largest count stays", countdown_text(largest), countdown_text(largest)},
        {"a count at zero, which asks", u"0秒后关机", std::nullopt},
        {"a count below zero, which asks", u"-5秒后关机", std::nullopt},
        {"the smallest count", countdown_text(smallest), std::nullopt},
        {"a cleared line", u"", std::nullopt},
        {"the idle text", std::u16string(idle_text), std::nullopt},
        {"the bad-count text", std::u16string(bad_count_text), std::nullopt},
        {"the failure text", std::u16string(shutdown_failed_text), std::nullopt},
        {"no number", u"abc秒后关机", std::nullopt},
    };
    for (const auto &row : cases) {
        CAPTURE(row.name);
        CHECK(postponed_text(row.text) == row.later);
    }
}

// Through the host, as the warning's button does it: the line is read and rewritten by the same
// two functions as a turn's, and a line that is gone is left alone.
TEST_CASE("postponing a count rewrites the host's line")
{
    // The reader captures this by reference, so each later assignment changes what the host reads.
    // The writer only records and never updates it.
    std::optional<std::u16string> line = std::u16string(u"42秒后关机");
    std::vector<std::u16string> written;
    status_line_host host;
    host.read_line = [&line] { return line; };
    host.write_line = [&written](const std::u16string &text) { written.push_back(text); };

    CHECK(postpone_count(host));
    CHECK(written == std::vector<std::u16string>{u"642秒后关机"});

    line = std::u16string(idle_text);
    CHECK_FALSE(postpone_count(host));
    // An empty optional stands for a line that is gone, unlike an empty string, which is a cleared
    // line.
    line.reset();
    CHECK_FALSE(postpone_count(host));
    // Still the one write from the first call: neither refused call wrote anything.
    CHECK(written.size() == 1);
}

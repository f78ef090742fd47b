#include "core_test.h"
#include "fake_status_line.h"

#include "countdown/postponement.h"
#include "countdown/status_line.h"
#include "countdown/ticker.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>
#include <vector>

namespace
{

using told_list = std::vector<std::u16string>;

constexpr std::chrono::milliseconds no_pause(0);

// Waits, without running anything, until the condition holds; false when it still does not after
// a time far longer than any test needs.
bool eventually(const std::function<bool()> &condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A ticker with no pause on a fake line, asking for shutdowns that the test answers, on a clock
// that the test sets. Its first turn waits until the test runs it, so a test may first put a text
// into the line.
struct ticker_on_fake_line {
    ticker_on_fake_line() { ticker.start(); }

    fake_status_line line;
    held_requests requests;
    std::chrono::steady_clock::time_point now{};
    countdown_ticker ticker{line.host(), requests.request(), no_pause, [this] { return now; }};
};

} // namespace

TEST_CASE_FIXTURE(ticker_on_fake_line,
                  "a count asks for the shutdown once, and the ticker goes on to count the next")
{
    line.text = u"2";

    REQUIRE(line.run_until([&] { return requests.count() == 1; }));
    CHECK(line.text == u"0秒后关机");
    line.run_pieces(20);
    CHECK(requests.count() == 1);
    CHECK(line.text == u"0秒后关机");

    line.text = u"1";
    REQUIRE(line.run_until([&] { return requests.count() == 2; }));
    line.run_pieces(5);
    CHECK(requests.count() == 2);
    CHECK(line.told == told_list{u"runs", u"stops", u"runs", u"stops"});
}

TEST_CASE_FIXTURE(ticker_on_fake_line, "a second start leaves the running ticker as it was")
{
    ticker.start();
    line.text = u"3";

    REQUIRE(line.run_until([&] { return requests.count() == 1; }));
    line.run_pieces(20);
    CHECK(requests.count() == 1);
    CHECK(line.told == told_list{u"runs", u"stops"});
}

TEST_CASE_FIXTURE(ticker_on_fake_line, "what the answer to a request does to the line")
{
    line.text = u"1";
    REQUIRE(line.run_until([&] { return requests.count() == 1; }));

    SUBCASE("a refusal shows the failure text, which later turns leave alone")
    {
        requests.answer(1, shutdown_outcome::refused);
        REQUIRE(line.run_until([&] { return line.text == shutdown_failed_text; }));
        line.run_pieces(20);
        CHECK(line.text == shutdown_failed_text);
        CHECK(requests.count() == 1);
        // The failure stops nothing for good: the next count runs and asks again.
        line.text = u"1";
        CHECK(line.run_until([&] { return requests.count() == 2; }));
    }
    SUBCASE("a request taken leaves the last count")
    {
        requests.answer(1, shutdown_outcome::taken);
        line.run_pieces(20);
        CHECK(line.text == u"0秒后关机");
        CHECK(requests.count() == 1);
    }
    SUBCASE("a request never answered leaves the last count")
    {
        line.run_pieces(20);
        CHECK(line.text == u"0秒后关机");
        CHECK(requests.count() == 1);
    }
    SUBCASE("a refusal that comes after a new count was set leaves that count")
    {
        line.text = u"100";
        REQUIRE(line.run_until([&] { return line.text == u"95秒后关机"; }));
        requests.answer(1, shutdown_outcome::refused);
        line.run_pieces(10);
        CHECK(line.text != shutdown_failed_text);
        CHECK(requests.count() == 1);
    }
    SUBCASE("a refusal of an older request leaves the newer one")
    {
        line.text = u"1";
        REQUIRE(line.run_until([&] { return requests.count() == 2; }));
        requests.answer(1, shutdown_outcome::refused);
        line.run_pieces(10);
        CHECK(line.text == u"0秒后关机");
        requests.answer(2, shutdown_outcome::refused);
        CHECK(line.run_until([&] { return line.text == shutdown_failed_text; }));
    }
}

TEST_CASE("a turn still queued when the ticker ends never asks for the shutdown")
{
    fake_status_line line;
    held_requests requests;
    line.text = u"0秒后关机";
    auto ticker = std::make_unique<countdown_ticker>(line.host(), requests.request(), no_pause);
    ticker->start();
    REQUIRE(eventually([&] { return line.has_waiting_work(); }));

    SUBCASE("stopped")
    {
        ticker->stop();
    }
    SUBCASE("the line gone")
    {
        line.close();
    }
    SUBCASE("destroyed")
    {
        ticker.reset();
    }

    line.run_pieces(1);
    ticker.reset();
    CHECK(requests.count() == 0);
    CHECK(!line.has_waiting_work());
}

TEST_CASE_FIXTURE(ticker_on_fake_line, "no turn comes once the line is gone")
{
    REQUIRE(line.run_until([&] { return line.text == idle_text; }));
    line.text = u"500";
    REQUIRE(line.run_until([&] { return line.text == u"498秒后关机"; }));
    line.close();
    line.run_waiting(); // a turn queued before the close finds no line
    CHECK(line.told == told_list{u"runs", u"stops"});
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    CHECK(!line.has_waiting_work());
}

// Told only when the answer changes: not once a turn, not when a new count replaces a running one,
// and not before the request for the shutdown has returned, as a slow command processor does.
TEST_CASE("whether a count runs is told when it changes")
{
    fake_status_line line;
    std::atomic<bool> asked = false;
    std::promise<void> command_returns;
    const std::shared_future<void> returned = command_returns.get_future().share();
    countdown_ticker ticker(
        line.host(),
        [&asked, returned](const shutdown_answer &) {
            asked = true;
            returned.wait();
        },
        no_pause);
    ticker.start();

    REQUIRE(line.run_until([&] { return line.text == idle_text; }));
    line.text = u"abc";
    REQUIRE(line.run_until([&] { return line.text == bad_count_text; }));
    CHECK(line.told.empty());
    line.text = u"500";
    REQUIRE(line.run_until([&] { return line.text == u"495秒后关机"; }));
    line.text = u"300";
    REQUIRE(line.run_until([&] { return line.text == u"295秒后关机"; }));
    CHECK(line.told == told_list{u"runs"});
    line.text = u"abc";
    REQUIRE(line.run_until([&] { return line.text == bad_count_text; }));
    CHECK(line.told == told_list{u"runs", u"stops"});

    line.text = u"1";
    REQUIRE(line.run_until([&] { return line.text == u"0秒后关机"; }));
    line.run_pieces(1); // the turn that runs out, and asks
    CHECK(eventually([&] { return asked.load(); }));
    CHECK(line.told == told_list{u"runs", u"stops", u"runs"});
    command_returns.set_value();
    CHECK(line.run_until([&] { return line.told.size() == 4; }));
    CHECK(line.told.back() == u"stops");
}

TEST_CASE_FIXTURE(ticker_on_fake_line, "the warning before the shutdown follows the count")
{
    line.text = u"62";

    REQUIRE(line.run_until([&] { return line.text == u"55秒后关机"; }));
    CHECK(line.warnings == told_list{u"60秒后关机"});

    // Cleared, the count stops and takes its warning back.
    line.text = u"";
    REQUIRE(line.run_until([&] { return line.text == idle_text; }));
    CHECK(line.warnings == told_list{u"60秒后关机", u"withdrawn"});
    // A count within its last minute warns on its first turn, and takes the warning back once it
    // has asked for the shutdown.
    line.text = u"5";
    REQUIRE(line.run_until([&] { return requests.count() == 1; }));
    line.run_pieces(3);
    CHECK(line.warnings == told_list{u"60秒后关机", u"withdrawn", u"4秒后关机", u"withdrawn"});
    // A new count replaces the old one's warning with its own.
    line.text = u"100";
    REQUIRE(line.run_until([&] { return line.text == u"98秒后关机"; }));
    line.text = u"30";
    REQUIRE(line.run_until([&] { return line.text == u"28秒后关机"; }));
    line.text = u"3";
    REQUIRE(line.run_until([&] { return line.text == u"1秒后关机"; }));
    // Closing the window takes it back too.
    line.close();
    CHECK(line.warnings == told_list{u"60秒后关机", u"withdrawn", u"4秒后关机", u"withdrawn",
                                     u"29秒后关机", u"withdrawn", u"2秒后关机", u"withdrawn"});
}

// 推迟10分钟 on the warning at 60: the line is rewritten at once, the next turn counts on from 660
// and takes the warning back, the count never stops running in between, and the same count warns
// again when it shows 60 once more.
TEST_CASE_FIXTURE(ticker_on_fake_line, "a postponed count warns again in its new last minute")
{
    line.text = u"61";
    REQUIRE(line.run_until([&] { return !line.warnings.empty(); }));
    CHECK(line.text == u"60秒后关机");

    CHECK(postpone_count(line.host()));
    CHECK(line.text == u"660秒后关机");
    REQUIRE(line.run_until([&] { return line.text == u"659秒后关机"; }));
    CHECK(line.warnings == told_list{u"60秒后关机", u"withdrawn"});

    REQUIRE(line.run_until([&] { return line.warnings.size() == 3; }));
    CHECK(line.warnings == told_list{u"60秒后关机", u"withdrawn", u"60秒后关机"});
    CHECK(line.text == u"60秒后关机");
    CHECK(requests.count() == 0);
    CHECK(line.told == told_list{u"runs"});
}

namespace
{

using std::chrono::milliseconds;

// A count running, turns a second apart, and the user typing over it key by key: each key at
// delay after the one before, the first replacing the whole line (selected first) and each after
// it adding one character. Records the line after each turn.
struct typing_over_a_count {
    milliseconds delay;
    milliseconds first_key; // after the turn before it
    std::u16string typed;
};

struct after_typing {
    std::vector<std::u16string> lines; // after each turn, from the first after the first key
    milliseconds last_key{};
};

// A count of 57 that has run one turn.
void run_a_count(fake_status_line &line)
{
    line.text = u"57秒后关机";
    REQUIRE(line.run_until([&] { return line.text == u"56秒后关机"; }));
}

after_typing type_over_a_count(ticker_on_fake_line &fixture, const typing_over_a_count &typing,
                               int turns_after)
{
    fake_status_line &line = fixture.line;
    run_a_count(line);

    after_typing result;
    const auto start = fixture.now;
    const auto key_time = [&](std::size_t key) { return typing.first_key + typing.delay * key; };
    result.last_key = key_time(typing.typed.size() - 1);
    std::size_t keys_typed = 0;
    for (milliseconds turn = milliseconds(1000);
         turn <= result.last_key + milliseconds(1000) * turns_after; turn += milliseconds(1000)) {
        for (; keys_typed < typing.typed.size() && key_time(keys_typed) <= turn; ++keys_typed) {
            line.text = typing.typed.substr(0, keys_typed + 1);
            line.changed_by_user = start + key_time(keys_typed);
        }
        fixture.now = start + turn;
        REQUIRE(line.run_next());
        result.lines.push_back(*line.text);
    }
    return result;
}

} // namespace

// The bug this guards against: at 1.3 s a key, the 1 of 100 counted down to 0 and asked for the
// shutdown before the first 0 came.
TEST_CASE("a count typed key by key waits until the user has finished")
{
    const typing_over_a_count cases[] = {
        {milliseconds(250), milliseconds(100), u"100"},
        {milliseconds(250), milliseconds(900), u"100"},
        {milliseconds(1300), milliseconds(100), u"100"},
        {milliseconds(1300), milliseconds(999), u"100"},
        {milliseconds(1999), milliseconds(500), u"100"},
        {milliseconds(1300), milliseconds(500), u"1000"},
    };
    for (const typing_over_a_count &typing : cases) {
        CAPTURE(typing.delay.count());
        CAPTURE(typing.first_key.count());
        ticker_on_fake_line fresh;
        const after_typing seen = type_over_a_count(fresh, typing, 5);
        CHECK(fresh.requests.count() == 0);
        // Turns within two seconds of the last key leave the typed number; the first after them
        // counts it down, and the next ones on.
        const std::int64_t typed = std::stoll(utf8_bytes(typing.typed));
        std::int64_t next = typed - 1;
        for (std::size_t turn = 0; turn < seen.lines.size(); ++turn) {
            const milliseconds at = milliseconds(1000) * std::int64_t(turn + 1);
            CAPTURE(at.count());
            if (at < seen.last_key)
                CHECK(typing.typed.find(seen.lines[turn]) == 0); // what was typed so far
            else if (at - seen.last_key < typing_hold)
                CHECK(seen.lines[turn] == typing.typed);
            else
                CHECK(seen.lines[turn] == countdown_text(next--));
        }
        CHECK(next < typed - 1);
    }
}

TEST_CASE("what is left in the line once the user has finished")
{
    const struct {
        const char *name;
        std::u16string typed;
        std::u16string line_then;
        std::size_t requests;
    } cases[] = {
        {"a typed 0 asks once", u"0", u"0", 1},
        {"a typed negative count is a typo", u"-5", std::u16string(bad_count_text), 0},
        {"a cleared line turns idle", u"", std::u16string(idle_text), 0},
        {"letters turn bad", u"ab", std::u16string(bad_count_text), 0},
    };
    for (const auto &row : cases) {
        CAPTURE(row.name);
        ticker_on_fake_line fixture;
        fake_status_line &line = fixture.line;
        run_a_count(line);
        const auto typed_at = fixture.now;
        line.text = row.typed;
        line.changed_by_user = typed_at;
        for (milliseconds after : {milliseconds(0), milliseconds(1000), milliseconds(1999)}) {
            fixture.now = typed_at + after;
            REQUIRE(line.run_next());
            CHECK(line.text == row.typed);
            CHECK(fixture.requests.count() == 0);
        }
        fixture.now = typed_at + typing_hold;
        line.run_pieces(20);
        CHECK(line.text == row.line_then);
        CHECK(fixture.requests.count() == row.requests);
    }
}

TEST_CASE("a count held by typing goes on as soon as the hold ends, not a whole pause later")
{
    fake_status_line line;
    held_requests requests;
    std::chrono::steady_clock::time_point now{};
    // A pause far longer than any test: the turn after the hold can only come from the hold's end.
    countdown_ticker ticker{line.host(), requests.request(), std::chrono::hours(1),
                            [&] { return now; }};
    ticker.start();
    line.text = u"10";
    line.changed_by_user = now - typing_hold + milliseconds(300);
    REQUIRE(line.run_next());
    CHECK(line.text == u"10");
    now += milliseconds(300);
    REQUIRE(line.run_next());
    CHECK(line.text == u"9秒后关机");
}

// Taking the warning away may wait for the notification area (2 s under Wine with no window
// manager): the shutdown is asked for first.
TEST_CASE("the warning goes only after the shutdown has been asked for")
{
    fake_status_line line;
    line.text = u"2";
    // Read on the ticker thread while the GUI thread, the test's, waits for the next piece.
    std::atomic<bool> shown_when_asked{false};
    countdown_ticker ticker(
        line.host(),
        [&](const shutdown_answer &) {
            shown_when_asked = line.warnings == told_list{u"1秒后关机"};
        },
        no_pause);
    ticker.start();
    REQUIRE(line.run_until([&] { return line.warnings.size() == 2; }));
    CHECK(line.warnings == told_list{u"1秒后关机", u"withdrawn"});
    CHECK(shown_when_asked);
}

#include "core_test.h"
#include "fake_status_line.h"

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

// A ticker with no pause on a fake line, asking for shutdowns that the test answers. Its first turn
// waits until the test runs it, so a test may first put a text into the line.
struct ticker_on_fake_line {
    ticker_on_fake_line() { ticker.start(); }

    fake_status_line line;
    held_requests requests;
    countdown_ticker ticker{line.host(), requests.request(), no_pause};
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

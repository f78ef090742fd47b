#include "core_test.h"
#include "window_fixture.h"

#include "app/win32/keep_awake.h"
#include "app/win32/text_entry.h"

namespace
{

constexpr EXECUTION_STATE hold = ES_CONTINUOUS | ES_SYSTEM_REQUIRED;
constexpr EXECUTION_STATE let_go = ES_CONTINUOUS;
constexpr EXECUTION_STATE shutdown_command_given = 0; // not a state: the command's place

// The execution states set, and the shutdown command, in the order they came, with the threads
// that set the states.
class event_log
{
  public:
    execution_state_setter setter()
    {
        return [this](EXECUTION_STATE state) {
            const std::lock_guard lock(mutex);
            events.push_back(state);
            threads.push_back(GetCurrentThreadId());
        };
    }
    command_runner runner()
    {
        return [this](const std::u16string &) {
            const std::lock_guard lock(mutex);
            events.push_back(shutdown_command_given);
            return 0;
        };
    }
    std::vector<EXECUTION_STATE> taken() const
    {
        const std::lock_guard lock(mutex);
        return events;
    }
    std::vector<DWORD> setting_threads() const
    {
        const std::lock_guard lock(mutex);
        return threads;
    }

  private:
    mutable std::mutex mutex;
    std::vector<EXECUTION_STATE> events;
    std::vector<DWORD> threads;
};

struct awake_fixture {
    event_log log;
    window_fixture window{std::chrono::milliseconds(5), hold_off_idle_sleep(log.setter()),
                          log.runner()};
    const main_window &ui = window.ui;

    bool events_are(const std::vector<EXECUTION_STATE> &expected) const
    {
        return log.taken() == expected;
    }
    bool settle_at(const std::vector<EXECUTION_STATE> &expected)
    {
        return pump_until(ui, [&] { return events_are(expected); });
    }
};

} // namespace

TEST_CASE("a count from set to the shutdown command holds the computer awake exactly that long")
{
    awake_fixture awake;
    REQUIRE(pump_until(
        awake.ui, [&] { return !entry_text(awake.ui.control(window_part::status_line)).empty(); }));
    CHECK(awake.log.taken().empty()); // the idle line is no count

    // One minute: sixty turns counting down and one request for all of them, let go once the
    // command processor has returned from the command.
    replace_entry_text(awake.ui.control(window_part::hours_entry), u"0");
    replace_entry_text(awake.ui.control(window_part::minutes_entry), u"1");
    SendMessageW(awake.ui.control(window_part::set_button), BM_CLICK, 0, 0);
    CHECK(awake.settle_at({hold, shutdown_command_given, let_go}));
    // Every state is set on the GUI thread, which the request belongs to.
    for (const DWORD thread : awake.log.setting_threads())
        CHECK(thread == GetCurrentThreadId());
}

TEST_CASE("a cleared line, or one that holds no count, lets go; a new count holds again")
{
    awake_fixture awake;
    replace_entry_text(awake.ui.control(window_part::status_line), u"100000");
    REQUIRE(awake.settle_at({hold}));
    replace_entry_text(awake.ui.control(window_part::status_line), u"");
    REQUIRE(awake.settle_at({hold, let_go}));
    replace_entry_text(awake.ui.control(window_part::status_line), u"100000");
    REQUIRE(awake.settle_at({hold, let_go, hold}));
    replace_entry_text(awake.ui.control(window_part::status_line), u"abc");
    CHECK(awake.settle_at({hold, let_go, hold, let_go}));
}

TEST_CASE("closing during a count lets go, and the end of the ticker changes nothing more")
{
    awake_fixture awake;
    replace_entry_text(awake.ui.control(window_part::status_line), u"100000");
    REQUIRE(awake.settle_at({hold}));
    SendMessageW(awake.ui.window, WM_CLOSE, 0, 0);
    CHECK(awake.events_are({hold, let_go}));
    awake.window.ticker.reset();
    CHECK(awake.events_are({hold, let_go}));
}

#include "ticker.h"

#include "countdown/status_line.h"
#include "countdown/warning.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace
{

// What a turn on the GUI thread tells the ticker thread.
struct turn_result {
    bool shut_down = false;
    std::uint64_t request = 0; // the number of the request the turn asks for
    // How long the user's typing still holds the count, when it held this turn.
    std::optional<std::chrono::steady_clock::duration> held_for;
};

} // namespace

// What the ticker thread and the GUI thread share. The queued turns hold it too, so it outlives
// the ticker when a turn is still waiting in the GUI thread's queue.
struct countdown_ticker::shared_state {
    shared_state(status_line_host host, countdown_ticker::turn_clock now)
        : host(std::move(host)), now(std::move(now))
    {
    }

    const status_line_host host;
    const countdown_ticker::turn_clock now;
    std::mutex mutex;
    std::condition_variable changed;
    bool stopping = false;
    std::uint64_t turns_done = 0;
    std::optional<turn_result> last_turn; // empty when the turn found no status line

    // Touched on the GUI thread only.
    bool count_runs = false;
    std::optional<std::u16string> asked_with; // the line's text when its count last asked
    std::uint64_t requests_made = 0;
    bool warned = false;              // the running count has had its warning
    bool withdraw_when_asked = false; // its warning goes once the shutdown has been asked for
    std::optional<std::u16string> last_count_text; // what the last turn that counted wrote

    void request_stop()
    {
        {
            const std::lock_guard lock(mutex);
            stopping = true;
        }
        changed.notify_all();
    }

    bool is_stopping()
    {
        const std::lock_guard lock(mutex);
        return stopping;
    }

    // On the GUI thread: reads, decides and rewrites the line, and says whether to ask for the
    // shutdown. Leaving an unchanged line alone keeps the user's cursor and selection in it.
    turn_result take_turn(const std::u16string &text)
    {
        // The count waits, as it stands, until the user has finished.
        if (const auto held_for = typing_holds_for())
            return {false, 0, held_for};
        if (asked_with && text != *asked_with)
            asked_with.reset(); // the line holds something new, which counts again
        const turn_decision turn = decide_turn(text, asked_with);
        if (turn.new_text && *turn.new_text != text)
            host.write_line(*turn.new_text);
        follow_warning(text, turn);
        if (!turn.shut_down) {
            set_count_runs(count_runs_after(turn));
            return {};
        }
        // The count runs until the shutdown has been asked for (run_ticker_loop).
        asked_with = text;
        return {true, ++requests_made, std::nullopt};
    }

    // How long the user's typing in the line still holds the count; nothing once it does not.
    std::optional<std::chrono::steady_clock::duration> typing_holds_for() const
    {
        if (!host.last_changed_by_user)
            return std::nullopt;
        const std::optional<std::chrono::steady_clock::time_point> last_change =
            host.last_changed_by_user();
        const std::chrono::steady_clock::time_point at = now();
        if (!held_by_typing(last_change, at))
            return std::nullopt;
        return *last_change + typing_hold - at;
    }

    void follow_warning(const std::u16string &text, const turn_decision &turn)
    {
        const warning_step step = decide_warning(warned, text == last_count_text, turn);
        warned = step.warned;
        last_count_text = turn.seconds_left ? turn.new_text : std::nullopt;
        // At zero the warning goes only once the shutdown has been asked for (run_ticker_loop):
        // taking it away may wait for a slow notification area, and must not make the shutdown
        // late.
        if (step.withdraw && turn.shut_down)
            withdraw_when_asked = true;
        else if (step.withdraw && host.withdraw_warning)
            host.withdraw_warning();
        if (step.show && host.show_warning)
            host.show_warning(*turn.new_text);
    }

    // On the GUI thread: a refused request shows in the line while the line still holds the text
    // it was asked with; anything since (a new count, a cleared line) stays.
    void answered(std::uint64_t request, shutdown_outcome outcome)
    {
        if (outcome != shutdown_outcome::refused || request != requests_made || !asked_with ||
            is_stopping())
            return;
        if (host.read_line() == asked_with)
            host.write_line(std::u16string(shutdown_failed_text));
    }

    // On the GUI thread: no count runs any more, and its warning goes.
    void end_count()
    {
        set_count_runs(false);
        if (warned)
            withdraw_when_asked = true;
        withdraw_asked_warning();
        warned = false;
        last_count_text.reset();
    }

    // On the GUI thread, once the shutdown has been asked for.
    void withdraw_asked_warning()
    {
        if (withdraw_when_asked && host.withdraw_warning)
            host.withdraw_warning();
        withdraw_when_asked = false;
    }

    // On the GUI thread: tells the host when the answer changes.
    void set_count_runs(bool runs)
    {
        if (runs == count_runs)
            return;
        count_runs = runs;
        if (host.count_running_changed)
            host.count_running_changed(runs);
    }

    static void run_turn(const std::shared_ptr<shared_state> &state);
    static std::optional<turn_result>
    turn_on_gui_thread(const std::shared_ptr<shared_state> &state);
    static bool stopped_during(shared_state &state, std::chrono::milliseconds pause);
};

// One turn, done on the GUI thread between two events, so that a click is handled wholly before or
// wholly after it. A ticker that is stopping leaves the line alone: a turn still queued when the
// window closes must never shut the machine down.
void countdown_ticker::shared_state::run_turn(const std::shared_ptr<shared_state> &state)
{
    std::optional<turn_result> result;
    const std::optional<std::u16string> text =
        state->is_stopping() ? std::nullopt : state->host.read_line();
    if (text)
        result = state->take_turn(*text);
    else
        state->end_count();
    {
        const std::lock_guard lock(state->mutex);
        state->last_turn = result;
        ++state->turns_done;
    }
    state->changed.notify_all();
}

// Queues one turn on the GUI thread and waits for it. Empty when the ticker is to end instead.
std::optional<turn_result>
countdown_ticker::shared_state::turn_on_gui_thread(const std::shared_ptr<shared_state> &state)
{
    std::unique_lock lock(state->mutex);
    const std::uint64_t turns_before = state->turns_done;
    lock.unlock();

    state->host.run_on_gui_thread([state] { run_turn(state); });

    lock.lock();
    state->changed.wait(lock, [&] { return state->stopping || state->turns_done != turns_before; });
    if (state->stopping)
        return std::nullopt;
    return state->last_turn;
}

// Sleeps for the pause; true when woken because the ticker is to end.
bool countdown_ticker::shared_state::stopped_during(shared_state &state,
                                                    std::chrono::milliseconds pause)
{
    std::unique_lock lock(state.mutex);
    // Even a wait of no time would sleep through the system's timer slack.
    if (pause <= std::chrono::milliseconds::zero())
        return state.stopping;
    return state.changed.wait_for(lock, pause, [&] { return state.stopping; });
}

namespace
{

// The pause after a turn held by typing: no longer than the hold has left to run.
std::chrono::milliseconds pause_until_hold_ends(std::chrono::milliseconds pause,
                                                std::chrono::steady_clock::duration held_for)
{
    return std::min(pause, std::chrono::ceil<std::chrono::milliseconds>(held_for));
}

} // namespace

countdown_ticker::countdown_ticker(status_line_host host, shutdown_request request_shutdown,
                                   std::chrono::milliseconds pause, turn_clock now)
    : state(std::make_shared<shared_state>(std::move(host), std::move(now))),
      request_shutdown(std::move(request_shutdown)), pause(pause)
{
    // A window that is gone ends the count: no shutdown after the user closed the program.
    state->host.when_line_gone([state = state] {
        state->request_stop();
        state->end_count();
    });
}

countdown_ticker::~countdown_ticker()
{
    stop();
    state->end_count();
    if (ticker_thread.joinable())
        ticker_thread.join();
}

void countdown_ticker::start()
{
    // Assigning to a thread that runs would end the process.
    if (ticker_thread.joinable())
        return;
    ticker_thread = std::thread([this] { run_ticker_loop(); });
}

void countdown_ticker::stop()
{
    state->request_stop();
}

void countdown_ticker::run_ticker_loop()
{
    for (;;) {
        const std::optional<turn_result> turn = shared_state::turn_on_gui_thread(state);
        if (!turn)
            return;
        if (turn->shut_down && !state->is_stopping()) {
            // The answer may come from any thread, and long after: it is handled on the GUI
            // thread, for the request it answers.
            request_shutdown([state = state, request = turn->request](shutdown_outcome outcome) {
                state->host.run_on_gui_thread(
                    [state, request, outcome] { state->answered(request, outcome); });
            });
            state->host.run_on_gui_thread([state = state] {
                state->set_count_runs(false);
                state->withdraw_asked_warning();
            });
        }
        // The pause runs from the end of this turn: a turn's own time adds to the count, and
        // time lost is never made up by hurrying the next turn. Only a count held by typing
        // comes back as soon as the hold ends, so that what was typed starts counting then.
        if (shared_state::stopped_during(
                *state, turn->held_for ? pause_until_hold_ends(pause, *turn->held_for) : pause))
            return;
    }
}

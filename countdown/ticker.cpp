#include "ticker.h"

#include "countdown/shutdown_command.h"
#include "countdown/status_line.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>

// What the ticker thread and the GUI thread share. The queued turns hold it too, so it outlives
// the ticker when a turn is still waiting in the GUI thread's queue.
struct countdown_ticker::shared_state {
    explicit shared_state(status_line_host host) : host(std::move(host)) {}

    const status_line_host host;
    std::mutex mutex;
    std::condition_variable changed;
    bool stopping = false;
    std::uint64_t turns_done = 0;
    std::optional<Turn> last_turn; // empty when the turn found no status line
    bool count_runs = false;       // touched on the GUI thread only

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

    // On the GUI thread: tells the host when the answer changes.
    void set_count_runs(bool runs)
    {
        if (runs == count_runs)
            return;
        count_runs = runs;
        if (host.count_running_changed)
            host.count_running_changed(runs);
    }
};

namespace
{

using shared_state = countdown_ticker::shared_state;

// Reading, deciding and rewriting the status line, done on the GUI thread between two events, so
// that a click is handled wholly before or wholly after it. A ticker that is stopping leaves the
// line alone: a turn still queued when the window closes must never shut the machine down.
void run_turn(const std::shared_ptr<shared_state> &state)
{
    std::optional<Turn> turn;
    const std::optional<std::u16string> text =
        state->is_stopping() ? std::nullopt : state->host.read_line();
    if (text) {
        turn = decide_turn(*text);
        // Leaving an unchanged line alone keeps the user's cursor and selection in it.
        if (turn->new_text && *turn->new_text != *text)
            state->host.write_line(*turn->new_text);
    }
    // A count that has run out still runs until its command has been handed over (check).
    if (!turn || !turn->shut_down)
        state->set_count_runs(turn && count_runs_after(*turn));
    {
        const std::lock_guard lock(state->mutex);
        state->last_turn = turn;
        ++state->turns_done;
    }
    state->changed.notify_all();
}

// Queues one turn on the GUI thread and waits for it. Empty when the ticker is to end instead.
std::optional<Turn> turn_on_gui_thread(const std::shared_ptr<shared_state> &state)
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
bool stopped_during(shared_state &state, std::chrono::milliseconds pause)
{
    std::unique_lock lock(state.mutex);
    // Even a wait of no time would sleep through the system's timer slack.
    if (pause <= std::chrono::milliseconds::zero())
        return state.stopping;
    return state.changed.wait_for(lock, pause, [&] { return state.stopping; });
}

} // namespace

countdown_ticker::countdown_ticker(status_line_host host, command_runner run_command,
                                   std::chrono::milliseconds pause)
    : state(std::make_shared<shared_state>(std::move(host))), run_command(std::move(run_command)),
      pause(pause)
{
    // A window that is gone ends the count: no shutdown after the user closed the program.
    state->host.when_line_gone([state = state] {
        state->request_stop();
        state->set_count_runs(false);
    });
}

countdown_ticker::~countdown_ticker()
{
    stop();
    state->set_count_runs(false);
    if (thread_1.joinable())
        thread_1.join();
}

void countdown_ticker::start()
{
    thread_1 = std::thread([this] { check(); });
}

void countdown_ticker::stop()
{
    state->request_stop();
}

void countdown_ticker::check()
{
    for (;;) {
        const std::optional<Turn> turn = turn_on_gui_thread(state);
        if (!turn)
            return;
        if (turn->shut_down) {
            if (!state->is_stopping())
                run_command(shutdown_command());
            state->host.run_on_gui_thread([state = state] { state->set_count_runs(false); });
            return;
        }
        // The pause runs from the end of this turn: a turn's own time adds to the count, and
        // time lost is never made up by hurrying the next turn.
        if (stopped_during(*state, pause))
            return;
    }
}

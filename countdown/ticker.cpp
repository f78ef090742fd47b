#include "ticker.h"

#include "countdown/shutdown_command.h"
#include "countdown/status_line.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMetaObject>
#include <QPointer>

#include <condition_variable>
#include <mutex>
#include <optional>

// What the ticker thread and the GUI thread share. The queued turns hold it too, so it outlives
// the ticker when a turn is still waiting in the GUI thread's queue.
struct countdown_ticker::shared_state {
    QPointer<QLineEdit> entry_3; // touched on the GUI thread only
    std::mutex mutex;
    std::condition_variable changed;
    bool stopping = false;
    quint64 turns_done = 0;
    std::optional<Turn> last_turn; // empty when the turn found no status line

    void request_stop()
    {
        {
            const std::lock_guard lock(mutex);
            stopping = true;
        }
        changed.notify_all();
    }
};

namespace {

using shared_state = countdown_ticker::shared_state;

// Reading, deciding and rewriting the status line, done on the GUI thread between two events, so
// that a click is handled wholly before or wholly after it.
void run_turn(const std::shared_ptr<shared_state> &state)
{
    std::optional<Turn> turn;
    QLineEdit *line = state->entry_3.data();
    // A closed window is deleted only once the event loop comes round to it; a turn queued in
    // between must already count it as gone, or it could still shut the machine down.
    if (line && !line->window()->isHidden()) {
        const QString text = line->text();
        turn = decide_turn(text);
        // Leaving an unchanged line alone keeps the user's cursor and selection in it.
        if (turn->new_text && *turn->new_text != text)
            line->setText(*turn->new_text);
    }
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
    const quint64 turns_before = state->turns_done;
    lock.unlock();

    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [state] { run_turn(state); }, Qt::QueuedConnection);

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

bool is_stopping(shared_state &state)
{
    const std::lock_guard lock(state.mutex);
    return state.stopping;
}

} // namespace

countdown_ticker::countdown_ticker(QLineEdit *entry_3, command_runner run_command,
                                   std::chrono::milliseconds pause)
    : state(std::make_shared<shared_state>()), run_command(std::move(run_command)), pause(pause)
{
    state->entry_3 = entry_3;
    // A window that is gone ends the count: no shutdown after the user closed the program.
    QObject::connect(entry_3, &QObject::destroyed, [state = state] { state->request_stop(); });
}

countdown_ticker::~countdown_ticker()
{
    stop();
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
            if (!is_stopping(*state))
                run_command(shutdown_command());
            return;
        }
        // The pause runs from the end of this turn: a turn's own time adds to the count, and
        // time lost is never made up by hurrying the next turn.
        if (stopped_during(*state, pause))
            return;
    }
}

#pragma once

#include "countdown/ticker.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// A status line whose GUI thread is the test's own: the ticker's work waits in a queue until the
// test runs it, one piece at a time, so that a test says exactly what happens between two turns.
// It records what the ticker tells the window.
class fake_status_line
{
  public:
    std::optional<std::u16string> text = std::u16string(); // nothing once the line is gone
    std::vector<std::u16string> told;                      // "runs" and "stops", as they came
    std::vector<std::u16string> warnings; // each warning's text as shown, and "withdrawn"
    // When the user last changed the line, on the test's clock; nothing when never.
    std::optional<std::chrono::steady_clock::time_point> changed_by_user;

    status_line_host host()
    {
        status_line_host made;
        made.run_on_gui_thread = [this](std::function<void()> work) {
            {
                const std::lock_guard lock(mutex);
                waiting.push_back(std::move(work));
            }
            queued.notify_all();
        };
        made.read_line = [this] { return text; };
        made.write_line = [this](const std::u16string &new_text) { text = new_text; };
        made.when_line_gone = [this](std::function<void()> gone) { line_gone = std::move(gone); };
        made.count_running_changed = [this](bool runs) {
            told.push_back(runs ? u"runs" : u"stops");
        };
        made.show_warning = [this](const std::u16string &shown) { warnings.push_back(shown); };
        made.withdraw_warning = [this] { warnings.push_back(u"withdrawn"); };
        made.last_changed_by_user = [this] { return changed_by_user; };
        return made;
    }

    // Runs the next piece of work the ticker queued, waiting for it as long as need be in any
    // test; false when none came.
    bool run_next()
    {
        std::unique_lock lock(mutex);
        if (!queued.wait_for(lock, std::chrono::seconds(20), [&] { return !waiting.empty(); }))
            return false;
        const std::function<void()> work = std::move(waiting.front());
        waiting.pop_front();
        lock.unlock();
        work();
        return true;
    }

    // Runs queued work until the condition holds; false when it still does not after many pieces.
    bool run_until(const std::function<bool()> &condition)
    {
        for (int piece = 0; piece < 10000; ++piece) {
            if (condition())
                return true;
            if (!run_next())
                return false;
        }
        return condition();
    }

    // Runs the given number of pieces, turns and what goes with them.
    void run_pieces(int count)
    {
        for (int piece = 0; piece < count; ++piece)
            run_next();
    }

    // Runs what is queued now, without waiting for more.
    void run_waiting()
    {
        while (has_waiting_work())
            run_next();
    }

    bool has_waiting_work()
    {
        const std::lock_guard lock(mutex);
        return !waiting.empty();
    }

    // The window closes: the line is gone, and the host says so.
    void close()
    {
        text.reset();
        line_gone();
    }

  private:
    std::mutex mutex;
    std::condition_variable queued;
    std::deque<std::function<void()>> waiting;
    std::function<void()> line_gone;
};

// Shutdown requests that the test answers when it likes, or never.
class held_requests
{
  public:
    shutdown_request request()
    {
        return [this](shutdown_answer answer) {
            const std::lock_guard lock(mutex);
            answers.push_back(std::move(answer));
        };
    }

    std::size_t count()
    {
        const std::lock_guard lock(mutex);
        return answers.size();
    }

    // Answers the request with the given number, from 1, as the system would, from this thread.
    void answer(std::size_t number, shutdown_outcome outcome)
    {
        shutdown_answer answer;
        {
            const std::lock_guard lock(mutex);
            answer = answers.at(number - 1);
        }
        answer(outcome);
    }

  private:
    std::mutex mutex;
    std::vector<shutdown_answer> answers;
};

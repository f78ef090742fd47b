#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

// Hands a command to the system; tests put a recorder in its place.
using command_runner = std::function<void(const std::u16string &command)>;

// What the ticker needs from the window. Each front end fills it in for its status line; every
// function but run_on_gui_thread is called on the GUI thread only.
struct status_line_host {
    // Called from the ticker thread: has the work run on the GUI thread between two events, as
    // one unit, and returns without waiting for it. Work left over when the window is gone may be
    // dropped.
    std::function<void(std::function<void()> work)> run_on_gui_thread;
    // The status line's whole text; nothing once the line is gone or its window is closing.
    std::function<std::optional<std::u16string>()> read_line;
    // Replaces the status line's whole text.
    std::function<void(const std::u16string &text)> write_line;
    // Called once, while the ticker is made, with what to call once the status line is gone.
    std::function<void(std::function<void()> line_gone)> when_line_gone;
    // Told each time it changes whether a count runs: from the first turn that counts a number
    // down until a turn does not, the command processor has returned from the shutdown command,
    // the line is gone, or the ticker ends. May be left empty.
    std::function<void(bool count_runs)> count_running_changed;
};

// The countdown: a thread of its own that, once a pause, has the status line read and rewritten
// on the GUI thread, and when the count there has run out hands the shutdown command to the
// runner and ends. It ends without the command once the status line is gone, its window closes,
// or stop() is called, even while a turn is still queued on the GUI thread.
class countdown_ticker
{
  public:
    // Made and destroyed on the GUI thread, which owns the status line.
    countdown_ticker(status_line_host host, command_runner run_command,
                     std::chrono::milliseconds pause = std::chrono::seconds(1));
    ~countdown_ticker(); // stops, tells that no count runs, and joins the thread
    countdown_ticker(const countdown_ticker &) = delete;
    countdown_ticker &operator=(const countdown_ticker &) = delete;

    void start();
    // May be called from any thread.
    void stop();

    struct shared_state;

  private:
    void check();

    std::shared_ptr<shared_state> state;
    command_runner run_command;
    std::chrono::milliseconds pause;
    std::thread thread_1;
};

#pragma once

#include "countdown/shutdown_request.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

// What the ticker needs from the window. Each front end fills it in for its status line; every
// function but run_on_gui_thread is called on the GUI thread only.
struct status_line_host {
    // Called from the ticker thread: has the work run on the GUI thread between two events, as
    // one unit, and returns without waiting for it. Work left over when the window is gone may be
    // dropped.
    std::function<void(std::function<void()> work)> run_on_gui_thread;
    // The status line's whole text; nothing once the line is gone or its window is closing.
    std::function<std::optional<std::u16string>()> read_line;
    // Replaces the status line's whole text as the program's own change. Where the line has the
    // keyboard focus, the user's cursor and selection stay where selection_after_rewrite
    // (countdown/line_selection.h) puts them.
    std::function<void(const std::u16string &text)> write_line;
    // Called once, while the ticker is made, with what to call once the status line is gone.
    std::function<void(std::function<void()> line_gone)> when_line_gone;
    // Told each time it changes whether a count runs: from the first turn that counts a number
    // down until a turn does not, the shutdown has been asked for, the line is gone, or the ticker
    // ends. May be left empty.
    std::function<void(bool count_runs)> count_running_changed;
    // When the line's text last changed by anything but the program itself (typing, a paste, a
    // cut, an undo, text set from outside, such as through the accessibility interface), on the
    // ticker's clock; nothing while nothing has. An input method's composition, from its first
    // pre-edit until it ends, is a change going on: it gives the time it is asked at. The
    // program's own rewrites are no such change, and the keyboard focus alone is none either. A
    // turn within typing_hold of it leaves the line alone. May be left empty.
    std::function<std::optional<std::chrono::steady_clock::time_point>()> last_changed_by_user;
    // Told when a count enters its last minute, with the line's text then, and when that warning
    // is to go again: the count stopped, a new one replaced it, it asked for the shutdown, or the
    // line is gone. Each count warns once at most. Both may be left empty.
    std::function<void(const std::u16string &text)> show_warning;
    std::function<void()> withdraw_warning;
};

// The countdown: a thread of its own that, once a pause, has the status line read and rewritten
// on the GUI thread, and when the count there has run out asks for the shutdown, once for that
// count. It goes on counting what the line holds next, so that a shutdown that did not happen
// leaves a timer that still works; a refused one shows the failure text in the line. While the
// user is changing the line, turns leave it alone and the count waits. It ends, never asking, once
// the status line is gone, its window closes, or stop() is called, even while a turn is still
// queued on the GUI thread.
class countdown_ticker
{
  public:
    // The time a turn is taken at, read on the GUI thread.
    using turn_clock = std::function<std::chrono::steady_clock::time_point()>;

    // Made and destroyed on the GUI thread, which owns the status line.
    countdown_ticker(status_line_host host, shutdown_request request_shutdown,
                     std::chrono::milliseconds pause = std::chrono::seconds(1),
                     turn_clock now = std::chrono::steady_clock::now);
    ~countdown_ticker(); // stops, tells that no count runs, and joins the thread
    countdown_ticker(const countdown_ticker &) = delete;
    countdown_ticker &operator=(const countdown_ticker &) = delete;

    // Starts the ticker thread; once it runs, a later call changes nothing.
    void start();
    // May be called from any thread.
    void stop();

  private:
    struct shared_state;

    void run_ticker_loop();

    std::shared_ptr<shared_state> state;
    shutdown_request request_shutdown;
    std::chrono::milliseconds pause;
    std::thread ticker_thread;
};

#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

class QLineEdit;

// Hands a command to the system; tests put a recorder in its place.
using command_runner = std::function<void(const QString &command)>;

// The countdown: a thread of its own that, once a pause, has the status line read and rewritten
// on the GUI thread, and when the count there has run out hands the shutdown command to the
// runner and ends. It ends without the command once the status line's window is closed or the
// line destroyed, or stop() is called, even while a turn is still queued on the GUI thread.
class countdown_ticker {
public:
    // Made on the GUI thread, which owns the status line.
    countdown_ticker(QLineEdit *entry_3, command_runner run_command,
                     std::chrono::milliseconds pause = std::chrono::seconds(1));
    ~countdown_ticker(); // stops and joins the thread
    countdown_ticker(const countdown_ticker &) = delete;
    countdown_ticker &operator=(const countdown_ticker &) = delete;

    void start();
    void stop();

    struct shared_state;

private:
    void check();

    std::shared_ptr<shared_state> state;
    command_runner run_command;
    std::chrono::milliseconds pause;
    std::thread thread_1;
};

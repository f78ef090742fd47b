#pragma once

// What the widget tests use to see the GUI thread go on serving its events while a count runs
// beside services that are slow or missing.

#include "app/widget_table.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <memory>

// Waits long enough for many turns at the given pause; used only to show that nothing happens.
inline void let_turns_pass(std::chrono::milliseconds pause, int turns = 20)
{
    QTest::qWait(int(turns * pause.count()));
}

// A timer every 10 ms on the GUI thread while it lives, and the longest time between two of its
// ticks: a call that waited for its answer would show here.
class event_loop_watch
{
  public:
    event_loop_watch()
    {
        QObject::connect(&ticks, &QTimer::timeout,
                         [this] { longest = std::max(longest, since_last.restart()); });
        since_last.start();
        ticks.start(10);
    }

    qint64 longest_gap_ms() const { return longest; }

  private:
    QElapsedTimer since_last;
    qint64 longest = 0;
    QTimer ticks;
};

// Clicks the close button of the window that counting drives, waits for the window to go and
// destroys counting with its ticker: how long that took, or -1 when the window is still there
// after 30 s.
template <typename Counting>
qint64 milliseconds_to_close(std::unique_ptr<Counting> &counting, const QPointer<QWidget> &window)
{
    QElapsedTimer closing;
    closing.start();
    QTest::mouseClick(counting->ui.button(window_part::close_button), Qt::LeftButton);
    if (!QTest::qWaitFor([&] { return window.isNull(); }, 30000))
        return -1;
    counting.reset();
    return closing.elapsed();
}

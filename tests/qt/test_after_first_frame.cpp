// What a start leaves until the window's first frame is out: it waits for that frame, still runs
// for a window that is never drawn, and never runs for a window that has gone.

#include "app/qt/after_first_frame.h"

#include <QEvent>
#include <QTest>
#include <QWidget>

#include <memory>

namespace
{

// Counts the paint events a widget has had.
class paint_count : public QObject
{
  public:
    int painted = 0;

  protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++painted;
        return false;
    }
};

} // namespace

class test_after_first_frame : public QObject
{
    Q_OBJECT

  private slots:
    void runs_once_the_first_frame_is_painted();
    void runs_for_a_window_never_drawn();
    void dropped_with_a_window_that_goes_first();
};

void test_after_first_frame::runs_once_the_first_frame_is_painted()
{
    QWidget window;
    window.resize(400, 225);
    paint_count paints;
    window.installEventFilter(&paints);
    window.show();
    int runs = 0;
    int paints_before = -1;
    after_first_frame(&window, [&] {
        ++runs;
        paints_before = paints.painted;
    });
    QCOMPARE(runs, 0);

    QTRY_COMPARE(runs, 1);
    QVERIFY(paints_before > 0);
    // Neither a later expose nor the time-out runs it again.
    window.hide();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(1500);
    QCOMPARE(runs, 1);
}

// As a window started minimised: it has its window in the window system, but no frame is drawn.
void test_after_first_frame::runs_for_a_window_never_drawn()
{
    QWidget window;
    window.winId();
    bool ran = false;
    after_first_frame(&window, [&] { ran = true; });
    QTRY_VERIFY_WITH_TIMEOUT(ran, 5000);
    QVERIFY(!window.isVisible());
}

void test_after_first_frame::dropped_with_a_window_that_goes_first()
{
    auto *window = new QWidget;
    window->show();
    const auto runs = std::make_shared<int>(0);
    after_first_frame(window, [runs] { ++*runs; });
    delete window;
    // The work, and what it holds, went with the window.
    QCOMPARE(runs.use_count(), 1);
    QCOMPARE(*runs, 0);
}

QTEST_MAIN(test_after_first_frame)
#include "test_after_first_frame.moc"

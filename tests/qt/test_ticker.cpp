#include "test_window_fixture.h"

#include "app/linux/desktop_warning.h"
#include "app/qt/main_window.h"
#include "app/qt/qt_status_line.h"
#include "app/qt_text/qt_text.h"
#include "countdown/shutdown_command.h"
#include "countdown/status_line.h"
#include "countdown/ticker.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>
#include <mutex>
#include <thread>

using namespace std::chrono_literals;

namespace
{

// Stands in for the command processor: records every command the ticker hands over.
struct recorded_commands {
    std::mutex mutex;
    QStringList commands;

    QStringList taken()
    {
        const std::lock_guard lock(mutex);
        return commands;
    }
};

command_runner recorder(const std::shared_ptr<recorded_commands> &record)
{
    return [record](const std::u16string &command) {
        const std::lock_guard lock(record->mutex);
        record->commands.append(to_qstring(command));
        return 0;
    };
}

// What the ticker tells of whether a count runs, on the GUI thread, and the shutdown commands it
// hands over, on its own, in the order they came.
struct recorded_events {
    std::mutex mutex;
    QStringList events;

    void add(const QString &event)
    {
        const std::lock_guard lock(mutex);
        events.append(event);
    }

    QStringList taken()
    {
        const std::lock_guard lock(mutex);
        return events;
    }
};

status_line_host told_of_counts(QLineEdit *line, const std::shared_ptr<recorded_events> &record)
{
    status_line_host host = qt_status_line_host(line);
    host.count_running_changed = [record](bool count_runs) {
        record->add(count_runs ? QStringLiteral("runs") : QStringLiteral("stops"));
    };
    return host;
}

// Waits long enough for many turns at the given pause; used only to show that nothing happens.
void let_turns_pass(std::chrono::milliseconds pause)
{
    QTest::qWait(int(20 * pause.count()));
}

// Destroys the ticker and tells how long joining its thread took.
qint64 milliseconds_to_destroy(std::unique_ptr<countdown_ticker> &ticker)
{
    QElapsedTimer timer;
    timer.start();
    ticker.reset();
    return timer.elapsed();
}

} // namespace

class test_ticker : public QObject
{
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void idle_text_at_start_then_left_alone();
    void count_runs_down_and_shuts_down_once();
    void cleared_line_brings_the_idle_text_back();
    void count_goes_on_while_minimised();
    void closing_during_a_count_issues_no_command_data();
    void closing_during_a_count_issues_no_command();
    void queued_turn_never_holds_up_the_end();
    void destroyed_line_wakes_a_sleeping_ticker();
    void click_lands_wholly_before_or_after_a_turn();
    void set_with_no_time_never_shuts_down();
    void count_running_told_until_the_command_has_returned();
    void count_running_told_once_for_each_change();
    void only_the_users_changes_are_told();
    void rewrite_keeps_the_cursor_and_selection_data();
    void rewrite_keeps_the_cursor_and_selection();
    void composition_holds_the_count();
    void typed_count_waits_for_the_typing();

  private:
    main_window build();

    std::unique_ptr<QTemporaryDir> work;
    QPointer<QWidget> window;
    std::shared_ptr<recorded_commands> record;
};

void test_ticker::init()
{
    work = std::make_unique<QTemporaryDir>();
    QVERIFY(work->isValid());
    record = std::make_shared<recorded_commands>();
}

void test_ticker::cleanup()
{
    delete window;
}

main_window test_ticker::build()
{
    return shown_test_window(*work, window);
}

void test_ticker::idle_text_at_start_then_left_alone()
{
    const main_window ui = build();
    countdown_ticker ticker(qt_status_line_host(ui.entry(window_part::status_line)),
                            shut_down_with_command(recorder(record)), 10ms);
    ticker.start();

    QVERIFY(ui.entry(window_part::status_line)->text().isEmpty());
    QTRY_COMPARE(ui.entry(window_part::status_line)->text(), to_qstring(idle_text));

    // Later turns leave the line, and the user's cursor in it, alone.
    ui.entry(window_part::status_line)->setCursorPosition(3);
    QSignalSpy changes(ui.entry(window_part::status_line), &QLineEdit::textChanged);
    let_turns_pass(10ms);
    QCOMPARE(changes.count(), 0);
    QCOMPARE(ui.entry(window_part::status_line)->cursorPosition(), 3);
    QVERIFY(record->taken().isEmpty());
}

void test_ticker::count_runs_down_and_shuts_down_once()
{
    const main_window ui = build();
    ui.entry(window_part::status_line)->setText(QStringLiteral("3秒后关机"));
    QSignalSpy changes(ui.entry(window_part::status_line), &QLineEdit::textChanged);
    countdown_ticker ticker(qt_status_line_host(ui.entry(window_part::status_line)),
                            shut_down_with_command(recorder(record)), 10ms);
    ticker.start();

    QTRY_COMPARE_WITH_TIMEOUT(record->taken().size(), 1, 10000);
    QCOMPARE(record->taken().constFirst(), to_qstring(shutdown_command()));
    QCOMPARE(changes.count(), 3);
    QCOMPARE(changes.at(0).at(0).toString(), QStringLiteral("2秒后关机"));
    QCOMPARE(changes.at(1).at(0).toString(), QStringLiteral("1秒后关机"));
    QCOMPARE(changes.at(2).at(0).toString(), QStringLiteral("0秒后关机"));
    QCOMPARE(ui.entry(window_part::status_line)->text(), QStringLiteral("0秒后关机"));

    // One count asks once: later turns leave its last text alone.
    let_turns_pass(10ms);
    QCOMPARE(record->taken().size(), 1);
    QCOMPARE(changes.count(), 3);

    // The ticker goes on: a new count runs down and asks again.
    ui.entry(window_part::status_line)->setText(QStringLiteral("2"));
    QTRY_COMPARE_WITH_TIMEOUT(record->taken().size(), 2, 10000);
    QCOMPARE(ui.entry(window_part::status_line)->text(), QStringLiteral("0秒后关机"));
}

void test_ticker::cleared_line_brings_the_idle_text_back()
{
    const main_window ui = build();
    ui.entry(window_part::status_line)->setText(QStringLiteral("abc"));
    countdown_ticker ticker(qt_status_line_host(ui.entry(window_part::status_line)),
                            shut_down_with_command(recorder(record)), 10ms);
    ticker.start();

    QTRY_COMPARE(ui.entry(window_part::status_line)->text(), to_qstring(bad_count_text));
    ui.entry(window_part::status_line)->clear();
    QTRY_COMPARE(ui.entry(window_part::status_line)->text(), to_qstring(idle_text));
    QVERIFY(record->taken().isEmpty());
}

void test_ticker::count_goes_on_while_minimised()
{
    const main_window ui = build();
    QVERIFY(QTest::qWaitForWindowExposed(ui.window));
    ui.window->showMinimized();
    QTRY_VERIFY(ui.window->isMinimized());
    ui.entry(window_part::status_line)->setText(QStringLiteral("2秒后关机"));
    countdown_ticker ticker(qt_status_line_host(ui.entry(window_part::status_line)),
                            shut_down_with_command(recorder(record)), 10ms);
    ticker.start();

    QTRY_COMPARE_WITH_TIMEOUT(record->taken().size(), 1, 10000);
}

void test_ticker::closing_during_a_count_issues_no_command_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<bool>("turn_queued");
    QTest::addColumn<bool>("by_button");

    QTest::newRow("count under way, close button") << QStringLiteral("2秒后关机") << false << true;
    QTest::newRow("count under way, caption") << QStringLiteral("2秒后关机") << false << false;
    QTest::newRow("count at zero, turn queued") << QStringLiteral("0秒后关机") << true << true;
    QTest::newRow("count at zero, turn queued, caption")
        << QStringLiteral("0秒后关机") << true << false;
}

void test_ticker::closing_during_a_count_issues_no_command()
{
    QFETCH(QString, count);
    QFETCH(bool, turn_queued);
    QFETCH(bool, by_button);

    const main_window ui = build();
    QVERIFY(QTest::qWaitForWindowExposed(ui.window));
    ui.entry(window_part::status_line)->setText(count);
    auto ticker =
        std::make_unique<countdown_ticker>(qt_status_line_host(ui.entry(window_part::status_line)),
                                           shut_down_with_command(recorder(record)), 20ms);
    ticker->start();

    if (turn_queued) {
        // Without the event loop the first turn stays in the queue; whether it got there yet
        // or not, the close must win.
        std::this_thread::sleep_for(50ms);
    } else {
        // The wait ends on the first rewrite, before the event loop can run another turn.
        QSignalSpy turn(ui.entry(window_part::status_line), &QLineEdit::textChanged);
        QVERIFY(turn.wait(5000));
        QCOMPARE(ui.entry(window_part::status_line)->text(), QStringLiteral("1秒后关机"));
    }
    if (by_button)
        QTest::mouseClick(ui.button(window_part::close_button), Qt::LeftButton);
    else
        ui.window->close();

    QTRY_VERIFY(window.isNull());
    QVERIFY(milliseconds_to_destroy(ticker) < 2000);
    QVERIFY(record->taken().isEmpty());
}

void test_ticker::queued_turn_never_holds_up_the_end()
{
    const main_window ui = build();
    auto ticker =
        std::make_unique<countdown_ticker>(qt_status_line_host(ui.entry(window_part::status_line)),
                                           shut_down_with_command(recorder(record)), 10ms);
    ticker->start();
    // The GUI thread never comes round to the turn the ticker is waiting for.
    std::this_thread::sleep_for(50ms);
    QVERIFY(milliseconds_to_destroy(ticker) < 2000);
    QVERIFY(record->taken().isEmpty());
}

void test_ticker::destroyed_line_wakes_a_sleeping_ticker()
{
    auto *line = new QLineEdit;
    line->show();
    line->setText(QStringLiteral("100秒后关机"));
    auto ticker = std::make_unique<countdown_ticker>(
        qt_status_line_host(line), shut_down_with_command(recorder(record)), std::chrono::hours(1));
    ticker->start();
    QTRY_COMPARE(line->text(), QStringLiteral("99秒后关机"));

    delete line;
    QVERIFY(milliseconds_to_destroy(ticker) < 2000);
    QVERIFY(record->taken().isEmpty());
}

// A turn reads and rewrites the line in one go on the GUI thread, so it always counts on from
// what the last click wrote, never from what the line held before it.
void test_ticker::click_lands_wholly_before_or_after_a_turn()
{
    const main_window ui = build();
    ui.entry(window_part::hours_entry)->setText(QStringLiteral("0"));
    countdown_ticker ticker(qt_status_line_host(ui.entry(window_part::status_line)),
                            shut_down_with_command(recorder(record)), 0ms);
    ticker.start();

    for (int minutes = 1; minutes <= 200; ++minutes) {
        ui.entry(window_part::minutes_entry)->setText(QString::number(minutes));
        QTest::mouseClick(ui.button(window_part::set_button), Qt::LeftButton);
        const QString set_text = to_qstring(countdown_text(minutes * 60));
        QCOMPARE(ui.entry(window_part::status_line)->text(), set_text);
        QSignalSpy turn(ui.entry(window_part::status_line), &QLineEdit::textChanged);
        QVERIFY(turn.wait(5000));
        QCOMPARE(turn.constFirst().constFirst().toString(),
                 to_qstring(countdown_text(minutes * 60 - 1)));
    }
    QVERIFY(record->taken().isEmpty());
}

// A typo in the entries stops the count under way instead of starting one that runs out at once.
void test_ticker::set_with_no_time_never_shuts_down()
{
    const main_window ui = build();
    ui.entry(window_part::status_line)->setText(QStringLiteral("500"));
    countdown_ticker ticker(qt_status_line_host(ui.entry(window_part::status_line)),
                            shut_down_with_command(recorder(record)), 10ms);
    // The first turn is caught as it happens: the next one comes 10 ms later.
    QSignalSpy turn(ui.entry(window_part::status_line), &QLineEdit::textChanged);
    ticker.start();
    QVERIFY(turn.wait(5000));
    QCOMPARE(turn.constFirst().constFirst().toString(), QStringLiteral("499秒后关机"));

    for (const QString &typo : {QString(), QStringLiteral("0"), QStringLiteral("one")}) {
        ui.entry(window_part::hours_entry)->setText(typo);
        ui.entry(window_part::minutes_entry)->setText(typo);
        QTest::mouseClick(ui.button(window_part::set_button), Qt::LeftButton);
        QCOMPARE(ui.entry(window_part::status_line)->text(), to_qstring(bad_count_text));
        let_turns_pass(10ms);
        QCOMPARE(ui.entry(window_part::status_line)->text(), to_qstring(bad_count_text));
    }
    QVERIFY(record->taken().isEmpty());
    QVERIFY(!QFileInfo::exists(work->filePath(QStringLiteral("settings"))));
}

// The count runs from its first turn until the command processor has returned from the shutdown
// command: a hold on the system kept for the count lasts until the command is under way.
void test_ticker::count_running_told_until_the_command_has_returned()
{
    const main_window ui = build();
    ui.entry(window_part::status_line)->setText(QStringLiteral("2秒后关机"));
    const auto events = std::make_shared<recorded_events>();
    countdown_ticker ticker(told_of_counts(ui.entry(window_part::status_line), events),
                            shut_down_with_command([events](const std::u16string &) {
                                events->add("command");
                                return 0;
                            }),
                            10ms);
    ticker.start();

    const QStringList expected{"runs", "command", "stops"};
    QTRY_COMPARE_WITH_TIMEOUT(events->taken(), expected, 10000);
    let_turns_pass(10ms);
    QCOMPARE(events->taken(), expected);
}

// Told only when the answer changes: not once a turn, not when a set starts a running count
// afresh, and once more when the window closes, with nothing after that.
void test_ticker::count_running_told_once_for_each_change()
{
    const main_window ui = build();
    const auto events = std::make_shared<recorded_events>();
    auto ticker = std::make_unique<countdown_ticker>(
        told_of_counts(ui.entry(window_part::status_line), events),
        shut_down_with_command(recorder(record)), 10ms);
    ticker->start();

    QTRY_COMPARE(ui.entry(window_part::status_line)->text(), to_qstring(idle_text));
    ui.entry(window_part::status_line)->setText(QStringLiteral("abc"));
    QTRY_COMPARE(ui.entry(window_part::status_line)->text(), to_qstring(bad_count_text));
    let_turns_pass(10ms);
    QCOMPARE(events->taken(), QStringList());

    ui.entry(window_part::status_line)->setText(QStringLiteral("500"));
    QTRY_COMPARE(events->taken(), QStringList{"runs"});
    let_turns_pass(10ms);
    ui.entry(window_part::minutes_entry)->setText(QStringLiteral("5"));
    QTest::mouseClick(ui.button(window_part::set_button), Qt::LeftButton);
    let_turns_pass(10ms);
    QCOMPARE(events->taken(), QStringList{"runs"});

    ui.entry(window_part::status_line)->clear();
    QTRY_COMPARE(events->taken(), (QStringList{"runs", "stops"}));
    ui.entry(window_part::status_line)->setText(QStringLiteral("500"));
    QTRY_COMPARE(events->taken(), (QStringList{"runs", "stops", "runs"}));

    QTest::mouseClick(ui.button(window_part::close_button), Qt::LeftButton);
    QTRY_VERIFY(window.isNull());
    ticker.reset();
    QCOMPARE(events->taken(), (QStringList{"runs", "stops", "runs", "stops"}));
    QVERIFY(record->taken().isEmpty());
}

// Typing, a paste, an undo, text set or inserted through the accessibility interface and an input
// method's composition are the user's changes; the rewrites of the ticker, the set button and the
// warning's cancel and postponement, and the keyboard focus, are none.
void test_ticker::only_the_users_changes_are_told()
{
    const main_window ui = build();
    QLineEdit *const line = ui.entry(window_part::status_line);
    line->setText(QStringLiteral("500"));
    const status_line_host host = qt_status_line_host(line);
    QTest::mouseClick(ui.button(window_part::set_button), Qt::LeftButton);
    host.write_line(u"499秒后关机");
    answers_in_window(ui.window, line, host).cancel_count();
    QCOMPARE(line->text(), QString());
    host.write_line(u"499秒后关机");
    answers_in_window(ui.window, line, host).postpone_count();
    QCOMPARE(line->text(), QStringLiteral("1099秒后关机"));
    line->setFocus();
    QCOMPARE(host.last_changed_by_user(), std::nullopt);

    const auto typed = [&](const std::function<void()> &change) {
        const auto before = std::chrono::steady_clock::now();
        change();
        const auto changed = host.last_changed_by_user();
        return changed && *changed >= before;
    };
    QVERIFY(typed([&] { QTest::keyClicks(line, QStringLiteral("1")); }));
    QApplication::clipboard()->setText(QStringLiteral("300"));
    QVERIFY(typed([&] {
        QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
    }));
    QCOMPARE(line->text(), QStringLiteral("300"));
    QVERIFY(typed([&] { QTest::keyClick(line, Qt::Key_Z, Qt::ControlModifier); }));

    // What dictation and switch access send through AT-SPI's EditableText.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(line);
    QVERIFY(accessible && accessible->editableTextInterface());
    QVERIFY(
        typed([&] { accessible->editableTextInterface()->insertText(0, QStringLiteral("1")); }));
    QVERIFY(typed([&] { accessible->setText(QAccessible::Value, QStringLiteral("42")); }));
    QCOMPARE(line->text(), QStringLiteral("42"));

    // A composition holds from its first pre-edit, and for as long as it is open.
    QInputMethodEvent pre_edit(QStringLiteral("yi"), {});
    QVERIFY(typed([&] { QCoreApplication::sendEvent(line, &pre_edit); }));
    QTest::qWait(50);
    QVERIFY(typed([] {}));
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("1"));
    QVERIFY(typed([&] { QCoreApplication::sendEvent(line, &commit); }));
    QCOMPARE(line->text(), QStringLiteral("421"));
    QTest::qWait(50);
    QVERIFY(!typed([] {}));
}

// Where the line has the focus, a rewrite keeps the user's selection and cursor in place among
// the digits (the core's tables hold the cases); elsewhere the cursor goes to the end.
void test_ticker::rewrite_keeps_the_cursor_and_selection_data()
{
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("anchor_after");
    QTest::addColumn<int>("cursor_after");

    QTest::newRow("whole line") << 0 << 7 << 0 << 6;
    QTest::newRow("cursor after the first digit") << 1 << 1 << 0 << 0;
    QTest::newRow("last digit, selected backwards") << 3 << 2 << 2 << 1;
    QTest::newRow("cursor in the suffix") << 5 << 5 << 4 << 4;
}

void test_ticker::rewrite_keeps_the_cursor_and_selection()
{
    QFETCH(int, anchor);
    QFETCH(int, cursor);
    QFETCH(int, anchor_after);
    QFETCH(int, cursor_after);

    const main_window ui = build();
    QLineEdit *const line = ui.entry(window_part::status_line);
    QVERIFY(QTest::qWaitForWindowExposed(ui.window));
    line->setFocus();
    line->setText(QStringLiteral("100秒后关机"));
    line->setSelection(anchor, cursor - anchor);
    const status_line_host host = qt_status_line_host(line);
    host.write_line(u"99秒后关机");
    QCOMPARE(line->text(), QStringLiteral("99秒后关机"));
    QCOMPARE(line->cursorPosition(), cursor_after);
    const int start = std::min(anchor_after, cursor_after);
    QCOMPARE(line->selectionStart(), anchor_after == cursor_after ? -1 : start);
    QCOMPARE(line->selectionLength(), std::abs(anchor_after - cursor_after));

    ui.entry(window_part::hours_entry)->setFocus();
    host.write_line(u"98秒后关机");
    QCOMPARE(line->cursorPosition(), 6);
    QVERIFY(!line->hasSelectedText());
}

// An open composition is never rewritten, however long it takes, and what it commits counts.
void test_ticker::composition_holds_the_count()
{
    const main_window ui = build();
    QLineEdit *const line = ui.entry(window_part::status_line);
    QVERIFY(QTest::qWaitForWindowExposed(ui.window));
    line->setText(QStringLiteral("600秒后关机"));
    countdown_ticker ticker(qt_status_line_host(line), shut_down_with_command(recorder(record)),
                            10ms);
    ticker.start();
    QTRY_VERIFY(line->text() != QStringLiteral("600秒后关机"));

    line->setFocus();
    line->selectAll();
    QSignalSpy changes(line, &QLineEdit::textChanged);
    QInputMethodEvent pre_edit(QStringLiteral("shi"), {});
    QCoreApplication::sendEvent(line, &pre_edit);
    QCOMPARE(changes.count(), 1); // the selection goes as the composition starts
    QTest::qWait(int(typing_hold.count()) + 500);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(line->text(), QString());

    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("10000"));
    QCoreApplication::sendEvent(line, &commit);
    QTRY_VERIFY_WITH_TIMEOUT(changes.count() >= 3, 10000);
    QCOMPARE(changes.at(1).at(0).toString(), QStringLiteral("10000"));
    QCOMPARE(changes.at(2).at(0).toString(), QStringLiteral("9999秒后关机"));
    QVERIFY(record->taken().isEmpty());
}

// Over a running count, a 1 typed into the line stays while the user may still be typing, though
// the turns come a hundred times a second, and then counts down and asks once.
void test_ticker::typed_count_waits_for_the_typing()
{
    const main_window ui = build();
    ui.entry(window_part::status_line)->setText(QStringLiteral("100000"));
    countdown_ticker ticker(qt_status_line_host(ui.entry(window_part::status_line)),
                            shut_down_with_command(recorder(record)), 10ms);
    ticker.start();
    QTRY_VERIFY(ui.entry(window_part::status_line)->text() != QStringLiteral("100000"));

    QTest::keyClick(ui.entry(window_part::status_line), Qt::Key_A, Qt::ControlModifier);
    QElapsedTimer since_typed;
    since_typed.start();
    QTest::keyClicks(ui.entry(window_part::status_line), QStringLiteral("1"));
    let_turns_pass(10ms);
    QCOMPARE(ui.entry(window_part::status_line)->text(), QStringLiteral("1"));
    QVERIFY(record->taken().isEmpty());

    QTRY_COMPARE_WITH_TIMEOUT(record->taken().size(), 1, 20000);
    QVERIFY(since_typed.elapsed() >= typing_hold.count());
    QCOMPARE(ui.entry(window_part::status_line)->text(), QStringLiteral("0秒后关机"));
    let_turns_pass(10ms);
    QCOMPARE(record->taken().size(), 1);
}

QTEST_MAIN(test_ticker)
#include "test_ticker.moc"

// The warning before the shutdown, on the window in-process, against a stand-in for the desktop's
// notification service on the private session bus that with_private_buses.sh starts. The stand-in
// records every call in its log and sends a button's signals when told.

#include "event_loop_checks.h"
#include "stand_in_services.h"
#include "test_window_fixture.h"

#include "app/linux/desktop_warning.h"
#include "app/qt/main_window.h"
#include "app/qt/qt_status_line.h"
#include "app/qt_text/qt_text.h"
#include "countdown/shutdown_command.h"
#include "countdown/status_line.h"
#include "countdown/ticker.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <ctime>
#include <memory>

using namespace std::chrono_literals;

namespace
{

// Long enough for any round trip to the stand-in before a count of 60 runs out.
constexpr std::chrono::milliseconds slow_pause = 300ms;
// How long after it expired a warning shows again: short, so that a test that waits some turns
// and finds no more calls also finds that nothing showed the warning again.
constexpr std::chrono::milliseconds shown_again_after = 500ms;

const QString capabilities_asked = QStringLiteral("GetCapabilities");
const QString all_buttons = QStringLiteral("cancel,取消关机,postpone,推迟10分钟,default,显示");
const QString program_picture = QStringLiteral("image-data=64x64 ");

// The warnings' clock: 3 January 2027, 15:39:30, in UTC, the time zone of the tests (init).
const std::chrono::system_clock::time_point warned_at =
    std::chrono::system_clock::from_time_t(1798990770);
std::chrono::system_clock::time_point warning_clock()
{
    return warned_at;
}

// The stand-in's line for a warning: the program's name, no notification replaced, the icon's
// name, the summary, the body (the count and the clock time of its shutdown), the buttons, the
// hints in the order of their names, and the timeout, never.
QString notified(const QString &count, const QString &clock, uint id,
                 const QString &buttons = all_buttons, const QString &icon = QString(),
                 const QString &picture = program_picture)
{
    return QStringLiteral("Notify 定时关机 0 \"%1\" 即将关机 %2，将于 %3 关机 [%4] "
                          "desktop-entry=shutdown-timer %5urgency=byte:2 0 -> %6")
        .arg(icon, count, clock, buttons, picture)
        .arg(id);
}

QString closed(uint id)
{
    return QStringLiteral("CloseNotification %1").arg(id);
}

// A count of 60 warns on its first turn, which shows 59.
const QStringList warned_at_once{
    capabilities_asked, notified(QStringLiteral("59秒后关机"), QStringLiteral("15:40"), 1)};

// The window with its ticker and warning, as the program wires them, with the given pause, a
// command runner that only counts, a record of the activation tokens the window was brought
// forward with, and the warnings' clock standing at warned_at.
struct warned_window {
    warned_window(const main_window &ui, std::chrono::milliseconds pause)
        : ui(ui), host(qt_status_line_host(ui.entry(window_part::status_line))),
          warning([window = ui.window] { return window->windowIcon(); },
                  recorded(answers_in_window(ui.window, ui.entry(window_part::status_line), host)),
                  warning_clock, shown_again_after)
    {
        warn_before_shutdown(host, warning);
        ticker = std::make_unique<countdown_ticker>(
            host, shut_down_with_command([commands = commands](const std::u16string &) {
                ++*commands;
                return 0;
            }),
            pause);
        ticker->start();
    }

    warning_answers recorded(warning_answers answers)
    {
        const auto bring = answers.bring_window_forward;
        answers.bring_window_forward = [this, bring](const QByteArray &token) {
            tokens.append(token);
            bring(token);
        };
        return answers;
    }

    QString line() const { return ui.entry(window_part::status_line)->text(); }
    int commands_given() const { return *commands; }

    const main_window ui;
    const std::shared_ptr<std::atomic<int>> commands = std::make_shared<std::atomic<int>>(0);
    QList<QByteArray> tokens;
    status_line_host host;
    desktop_warning warning; // outlives the ticker, which tells it
    std::unique_ptr<countdown_ticker> ticker;
};

} // namespace

class test_desktop_warning : public QObject
{
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void warns_once_when_the_count_shows_60();
    void what_the_warning_holds_data();
    void what_the_warning_holds();
    void buttons_data();
    void buttons();
    void postpone();
    void withdrawn_when_the_count_stops_data();
    void withdrawn_when_the_count_stops();
    void withdrawn_before_the_service_answers_data();
    void withdrawn_before_the_service_answers();
    void where_closing_leaves_the_bubble_up();
    void the_server_is_the_owner_not_a_replys_sender();
    void a_server_that_takes_the_service_over();
    void closed_by_the_server_data();
    void closed_by_the_server();
    void no_service_holds_up_nothing_data();
    void no_service_holds_up_nothing();

  private:
    main_window build();

    std::unique_ptr<QTemporaryDir> work;
    shared_log log;
    QPointer<QWidget> window;
};

// The icon theme is looked for in the test's own folders only.
void test_desktop_warning::init()
{
    work = std::make_unique<QTemporaryDir>();
    QVERIFY(work->isValid());
    log.path = work->filePath(QStringLiteral("log"));
    QVERIFY(QDir(work->path()).mkpath(QStringLiteral("data-home")));
    qputenv("XDG_DATA_HOME", work->filePath(QStringLiteral("data-home")).toUtf8());
    qputenv("XDG_DATA_DIRS", work->filePath(QStringLiteral("data-dirs")).toUtf8());
    qputenv("TZ", "UTC0");
    tzset();
}

void test_desktop_warning::cleanup()
{
    delete window;
}

main_window test_desktop_warning::build()
{
    return shown_test_window(*work, window);
}

// 64 shows 63, 62 and 61 without a warning, warns with 60, and shows no other over the turns
// that follow; the turn that asks for the shutdown takes the warning back.
void test_desktop_warning::warns_once_when_the_count_shows_60()
{
    const stand_ins service(QStringLiteral(STAND_IN), log, {});
    QVERIFY(service.ready);
    warned_window counting(build(), 100ms);
    counting.ui.entry(window_part::status_line)->setText(QStringLiteral("64"));

    QTRY_COMPARE_WITH_TIMEOUT(counting.commands_given(), 1, 30000);
    const QStringList expected{capabilities_asked,
                               notified(QStringLiteral("60秒后关机"), QStringLiteral("15:40"), 1),
                               closed(1)};
    QTRY_COMPARE(log.lines(), expected);
    let_turns_pass(100ms, 5);
    QCOMPARE(log.lines(), expected);
}

void test_desktop_warning::what_the_warning_holds_data()
{
    QTest::addColumn<QStringList>("service_options");
    QTest::addColumn<bool>("icon_installed");
    QTest::addColumn<QString>("expected");

    const QString count = QStringLiteral("59秒后关机");
    const QString clock = QStringLiteral("15:40");
    QTest::newRow("from the build folder: the icon's picture")
        << QStringList() << false << notified(count, clock, 1);
    QTest::newRow("installed: the icon's name")
        << QStringList() << true
        << notified(count, clock, 1, all_buttons, QStringLiteral("shutdown-timer"), {});
    QTest::newRow("a service without buttons") << QStringList{QStringLiteral("--no-actions")}
                                               << false << notified(count, clock, 1, QString());
    // GNOME Shell brings the window forward itself on a click, where no action is the click's.
    QTest::newRow("GNOME Shell: no action for the click")
        << QStringList{QStringLiteral("--server-name=gnome-shell")} << false
        << notified(count, clock, 1, QStringLiteral("cancel,取消关机,postpone,推迟10分钟"));
}

// A count set within its last minute warns on its first turn.
void test_desktop_warning::what_the_warning_holds()
{
    QFETCH(QStringList, service_options);
    QFETCH(bool, icon_installed);
    QFETCH(QString, expected);

    if (icon_installed) {
        const QString icons = QStringLiteral("data-home/icons/hicolor/48x48/apps");
        QVERIFY(QDir(work->path()).mkpath(icons));
        QFile icon(work->filePath(icons + QStringLiteral("/shutdown-timer.png")));
        QVERIFY(icon.open(QIODevice::WriteOnly));
    }
    const stand_ins service(QStringLiteral(STAND_IN), log, service_options);
    QVERIFY(service.ready);
    warned_window counting(build(), slow_pause);
    counting.ui.entry(window_part::status_line)->setText(QStringLiteral("60"));
    QStringList calls{capabilities_asked, expected};
    if (service_options.filter(QStringLiteral("--server-name")).size() == 1)
        calls.insert(1, QStringLiteral("GetServerInformation"));
    QTRY_COMPARE(log.lines(), calls);
}

void test_desktop_warning::buttons_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("cancels");

    QTest::newRow("取消关机") << QStringLiteral("cancel") << true;
    QTest::newRow("a click on the notification") << QStringLiteral("default") << false;
}

// Either brings the minimised window forward with the click's token; 取消关机 also clears the line,
// so the next turn shows the idle text and no shutdown follows. The service closes the notification
// itself, so nothing is left to withdraw.
void test_desktop_warning::buttons()
{
    QFETCH(QString, key);
    QFETCH(bool, cancels);

    stand_ins service(QStringLiteral(STAND_IN), log, {});
    QVERIFY(service.ready);
    warned_window counting(build(), slow_pause);
    counting.ui.entry(window_part::status_line)->setText(QStringLiteral("60"));
    QTRY_COMPARE(log.lines(), warned_at_once);

    counting.ui.window->showMinimized();
    service.tell("invoke 1 " + key.toUtf8());
    QTRY_COMPARE(counting.tokens, QList<QByteArray>{"token-1"});
    QVERIFY(!counting.ui.window->isMinimized());

    if (cancels) {
        QTRY_COMPARE(counting.line(), to_qstring(idle_text));
    } else {
        QVERIFY(counting.line().endsWith(to_qstring(countdown_suffix)));
        // The user's own clearing holds the count for a while, as typing does.
        counting.ui.entry(window_part::status_line)->clear();
        QTRY_COMPARE(counting.line(), to_qstring(idle_text));
    }
    let_turns_pass(slow_pause, 5);
    QCOMPARE(counting.line(), to_qstring(idle_text));
    QCOMPARE(counting.commands_given(), 0);
    QCOMPARE(log.lines(), warned_at_once + QStringList{QStringLiteral("invoked 1 %1").arg(key)});
}

// 推迟10分钟 rewrites the line with the count plus 600 at once and takes the warning away; the
// minimised window stays as it is, the count runs on from there, and no shutdown is asked for.
void test_desktop_warning::postpone()
{
    stand_ins service(QStringLiteral(STAND_IN), log, {});
    QVERIFY(service.ready);
    warned_window counting(build(), slow_pause);
    counting.ui.entry(window_part::status_line)->setText(QStringLiteral("60"));
    QTRY_COMPARE(log.lines(), warned_at_once);

    counting.ui.window->showMinimized();
    service.tell("invoke 1 postpone");
    const QStringList postponed =
        warned_at_once + QStringList{QStringLiteral("invoked 1 postpone"), closed(1)};
    QTRY_COMPARE(log.lines(), postponed);
    const std::optional<std::int64_t> after = seconds_in_line(to_u16string(counting.line()));
    QVERIFY2(after && *after > 640 && *after <= 659, qPrintable(counting.line()));

    let_turns_pass(slow_pause, 5);
    const std::optional<std::int64_t> later = seconds_in_line(to_u16string(counting.line()));
    QVERIFY2(later && *after > *later && *later > 630, qPrintable(counting.line()));
    QVERIFY(counting.line().endsWith(to_qstring(countdown_suffix)));
    QVERIFY(counting.ui.window->isMinimized());
    QVERIFY(counting.tokens.isEmpty());
    QCOMPARE(log.lines(), postponed);
    QCOMPARE(counting.commands_given(), 0);
}

void test_desktop_warning::withdrawn_when_the_count_stops_data()
{
    QTest::addColumn<QString>("stopped_by");
    QTest::addColumn<QStringList>("after");

    QTest::newRow("line cleared") << QString() << QStringList();
    QTest::newRow("no number") << QStringLiteral("abc") << QStringList();
    QTest::newRow("a set") << QStringLiteral("set") << QStringList();
    QTest::newRow("a new count in its last minute")
        << QStringLiteral("30")
        << QStringList{capabilities_asked,
                       notified(QStringLiteral("29秒后关机"), QStringLiteral("15:39"), 2)};
    QTest::newRow("window closed") << QStringLiteral("close") << QStringList();
}

void test_desktop_warning::withdrawn_when_the_count_stops()
{
    QFETCH(QString, stopped_by);
    QFETCH(QStringList, after);

    const stand_ins service(QStringLiteral(STAND_IN), log, {});
    QVERIFY(service.ready);
    warned_window counting(build(), slow_pause);
    counting.ui.entry(window_part::status_line)->setText(QStringLiteral("60"));
    QTRY_COMPARE(log.lines(), warned_at_once);

    if (stopped_by == QLatin1String("set")) {
        counting.ui.entry(window_part::hours_entry)->setText(QStringLiteral("1"));
        counting.ui.entry(window_part::minutes_entry)->setText(QStringLiteral("0"));
        QTest::mouseClick(counting.ui.button(window_part::set_button), Qt::LeftButton);
    } else if (stopped_by == QLatin1String("close")) {
        QTest::mouseClick(counting.ui.button(window_part::close_button), Qt::LeftButton);
    } else {
        counting.ui.entry(window_part::status_line)->setText(stopped_by);
    }
    QTRY_COMPARE(log.lines(), warned_at_once + QStringList{closed(1)} + after);
    let_turns_pass(slow_pause, 5);
    QCOMPARE(log.lines(), warned_at_once + QStringList{closed(1)} + after);
    QCOMPARE(counting.commands_given(), 0);
}

void test_desktop_warning::withdrawn_before_the_service_answers_data()
{
    QTest::addColumn<int>("answer_after_ms");

    QTest::newRow("answered soon after") << 0;
    // Beyond libdbus's default call time-out of 25 s, past which the answer used to be lost and
    // its notification left up.
    QTest::newRow("answered after half a minute") << 30000;
}

// Withdrawn while the service has not yet said which notification it made: closed once it has,
// however late that is.
void test_desktop_warning::withdrawn_before_the_service_answers()
{
    QFETCH(int, answer_after_ms);

    stand_ins service(QStringLiteral(STAND_IN), log, {QStringLiteral("--hold-notify")});
    QVERIFY(service.ready);
    warned_window counting(build(), slow_pause);
    counting.ui.entry(window_part::status_line)->setText(QStringLiteral("60"));
    QTRY_COMPARE(log.lines(), warned_at_once);
    counting.ui.entry(window_part::status_line)->clear();
    QTRY_COMPARE(counting.line(), to_qstring(idle_text));

    QTest::qWait(answer_after_ms);
    QCOMPARE(log.lines(), warned_at_once);
    service.answer_now();
    QTRY_COMPARE(log.lines(), warned_at_once + QStringList{closed(1)});
}

// notification-daemon answers CloseNotification and leaves the bubble up, with buttons that no
// longer do anything; one that expires goes. There the warning is first replaced by one without
// buttons that expires at once, then closed. Other servers are only asked to close it (above).
void test_desktop_warning::where_closing_leaves_the_bubble_up()
{
    const stand_ins service(QStringLiteral(STAND_IN), log,
                            {QStringLiteral("--server-name=Notification Daemon")});
    QVERIFY(service.ready);
    warned_window counting(build(), slow_pause);
    counting.ui.entry(window_part::status_line)->setText(QStringLiteral("60"));
    const QString shown = notified(QStringLiteral("59秒后关机"), QStringLiteral("15:40"), 1);
    const QStringList warned{capabilities_asked, QStringLiteral("GetServerInformation"), shown};
    QTRY_COMPARE(log.lines(), warned);

    counting.ui.entry(window_part::status_line)->clear();
    QString replaced =
        notified(QStringLiteral("59秒后关机"), QStringLiteral("15:40"), 1, QString());
    replaced.replace(QStringLiteral("定时关机 0 "), QStringLiteral("定时关机 1 "))
        .replace(QStringLiteral("urgency=byte:2 0 ->"), QStringLiteral("urgency=byte:2 1 ->"));
    const QStringList taken_down = warned + QStringList{replaced, closed(1)};
    QTRY_COMPARE(log.lines(), taken_down);
    let_turns_pass(slow_pause, 5);
    QCOMPARE(log.lines(), taken_down);
}

// QtDBus 6.8 gives a reply no sender; here the replies come from another connection than the one
// that owns the service and sends the signals. The server is the owner that the bus names: its
// 取消关机 stops the count, and a withdrawn warning is replaced and closed there.
void test_desktop_warning::the_server_is_the_owner_not_a_replys_sender()
{
    stand_ins service(QStringLiteral(STAND_IN), log,
                      {QStringLiteral("--replies-from-elsewhere"),
                       QStringLiteral("--server-name=Notification Daemon")});
    QVERIFY(service.ready);
    warned_window counting(build(), slow_pause);
    counting.ui.entry(window_part::status_line)->setText(QStringLiteral("60"));
    const QStringList warned{capabilities_asked, QStringLiteral("GetServerInformation"),
                             notified(QStringLiteral("59秒后关机"), QStringLiteral("15:40"), 1)};
    QTRY_COMPARE(log.lines(), warned);

    service.tell("invoke 1 cancel");
    QTRY_COMPARE(counting.line(), to_qstring(idle_text));

    counting.ui.entry(window_part::status_line)->setText(QStringLiteral("60"));
    QTRY_COMPARE(log.count_of(notified(QStringLiteral("59秒后关机"), QStringLiteral("15:40"), 2)),
                 1);
    counting.ui.entry(window_part::status_line)->clear();
    QTRY_COMPARE(log.count_of(closed(2)), 1);
    QCOMPARE(log.lines().filter(QStringLiteral("Notify 定时关机 2 ")).size(), 1);
    let_turns_pass(slow_pause, 5);
    QCOMPARE(counting.commands_given(), 0);
}

// Another server takes the service's name over while the warning shows: the old one's
// notification is closed, the warning shows again on the new one, and only the new one's buttons
// count, though both number their notifications alike.
void test_desktop_warning::a_server_that_takes_the_service_over()
{
    stand_ins first(QStringLiteral(STAND_IN), log, {});
    QVERIFY(first.ready);
    warned_window counting(build(), slow_pause);
    counting.ui.entry(window_part::status_line)->setText(QStringLiteral("60"));
    QTRY_COMPARE(log.lines(), warned_at_once);

    const shared_log second_log{work->filePath(QStringLiteral("second log"))};
    stand_ins second(QStringLiteral(STAND_IN), second_log, {QStringLiteral("--replace")});
    QVERIFY(second.ready);
    QTRY_COMPARE(log.lines(), warned_at_once + QStringList{closed(1)});
    QTRY_COMPARE(second_log.lines().size(), 2);
    QCOMPARE(second_log.lines().constFirst(), capabilities_asked);
    QVERIFY2(second_log.lines().constLast().endsWith(QStringLiteral("-> 1")),
             qPrintable(second_log.lines().constLast()));

    first.tell("invoke 1 cancel");
    QTRY_COMPARE(log.count_of(QStringLiteral("invoked 1 cancel")), 1);
    let_turns_pass(slow_pause, 3);
    QVERIFY(counting.line().endsWith(to_qstring(countdown_suffix)));

    second.tell("invoke 1 cancel");
    QTRY_COMPARE(counting.line(), to_qstring(idle_text));
    let_turns_pass(slow_pause, 5);
    QCOMPARE(counting.commands_given(), 0);
}

void test_desktop_warning::closed_by_the_server_data()
{
    QTest::addColumn<uint>("reason");
    QTest::addColumn<bool>("shows_again");

    QTest::newRow("expired, as Budgie's does") << 1u << true;
    QTest::newRow("dismissed") << 2u << false;
}

// A warning that the server lets expire, though asked to keep it, shows again a while later, each
// time with the count as it stands then, until the count stops; one that the user dismissed stays
// away.
void test_desktop_warning::closed_by_the_server()
{
    QFETCH(uint, reason);
    QFETCH(bool, shows_again);

    stand_ins service(QStringLiteral(STAND_IN), log, {});
    QVERIFY(service.ready);
    warned_window counting(build(), slow_pause);
    counting.ui.entry(window_part::status_line)->setText(QStringLiteral("60"));
    QTRY_COMPARE(log.lines(), warned_at_once);
    service.tell(QStringLiteral("close 1 %1").arg(reason).toUtf8());
    QTRY_COMPARE(log.count_of(QStringLiteral("closed 1 %1").arg(reason)), 1);
    const auto shows = [this] { return log.lines().filter(QStringLiteral("Notify ")); };
    if (!shows_again) {
        let_turns_pass(slow_pause, 5);
        QCOMPARE(shows().size(), 1);
        return;
    }

    for (uint id = 2; id <= 3; ++id) {
        QTRY_COMPARE(shows().size(), int(id));
        const QString last = shows().constLast();
        QVERIFY2(last.endsWith(QStringLiteral("-> %1").arg(id)), qPrintable(last));
        QVERIFY2(!last.contains(QStringLiteral("即将关机 59秒后关机")), qPrintable(last));
        QVERIFY2(last.contains(QStringLiteral("秒后关机，将于 15:40 关机 [")), qPrintable(last));
        QVERIFY2(last.contains(QStringLiteral("[%1]").arg(all_buttons)), qPrintable(last));
        if (id == 2)
            service.tell("close 2 1");
    }
    counting.ui.entry(window_part::status_line)->clear();
    QTRY_COMPARE(log.count_of(closed(3)), 1);
    let_turns_pass(slow_pause, 5);
    QCOMPARE(shows().size(), 3);
    QCOMPARE(counting.commands_given(), 0);
}

void test_desktop_warning::no_service_holds_up_nothing_data()
{
    QTest::addColumn<QStringList>("service_options");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("no service") << QStringList() << QStringList();
    QTest::newRow("a service that never answers")
        << QStringList{QStringLiteral("--never-answer")} << QStringList{capabilities_asked};
}

// The window goes on serving its events, the count runs on time to the command, and closing is
// not held up.
void test_desktop_warning::no_service_holds_up_nothing()
{
    QFETCH(QStringList, service_options);
    QFETCH(QStringList, expected);

    std::unique_ptr<stand_ins> service;
    if (!service_options.isEmpty()) {
        service = std::make_unique<stand_ins>(QStringLiteral(STAND_IN), log, service_options);
        QVERIFY(service->ready);
    }
    auto counting = std::make_unique<warned_window>(build(), 50ms);

    const event_loop_watch events;
    QElapsedTimer count_time;
    count_time.start();
    counting->ui.entry(window_part::status_line)->setText(QStringLiteral("3"));
    QTRY_COMPARE_WITH_TIMEOUT(counting->commands_given(), 1, 30000);
    // Four turns 50 ms apart; a call that waited for its answer would hold each for 25 s.
    QVERIFY2(count_time.elapsed() < 10000, qPrintable(QString::number(count_time.elapsed())));
    QVERIFY2(events.longest_gap_ms() < 5000, qPrintable(QString::number(events.longest_gap_ms())));
    QTRY_COMPARE(log.lines(), expected);

    const qint64 closing = milliseconds_to_close(counting, window);
    QVERIFY2(closing >= 0 && closing < 5000, qPrintable(QString::number(closing)));
}

QTEST_MAIN(test_desktop_warning)
#include "test_desktop_warning.moc"

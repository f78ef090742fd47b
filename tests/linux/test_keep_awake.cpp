// Holding off idle suspend while a count runs, on the window in-process, against stand-ins for
// the four services on the private session and system buses that with_private_buses.sh starts.
// Every stand-in records in one log what it is asked and when it is let go; the command runner
// writes its line into the same log, so the log holds the order in which things happened.

#include "event_loop_checks.h"
#include "stand_in_services.h"
#include "test_window_fixture.h"

#include "app/linux/keep_awake.h"
#include "app/qt/main_window.h"
#include "app/qt/qt_status_line.h"
#include "app/qt_text/qt_text.h"
#include "countdown/status_line.h"
#include "countdown/ticker.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace
{

const QString command_line = QStringLiteral("command");

// The window with its ticker and hold, as the program wires them, with a short pause and a
// command runner that only writes to the log.
struct counting_window {
    counting_window(const main_window &ui, const shared_log &log, std::chrono::milliseconds pause)
        : ui(ui)
    {
        status_line_host host = qt_status_line_host(ui.entry(window_part::status_line));
        hold_awake_while_counting(host, awake);
        ticker = std::make_unique<countdown_ticker>(
            host, shut_down_with_command([log](const std::u16string &) {
                log.append(command_line);
                return 0;
            }),
            pause);
        ticker->start();
    }

    void set(int minutes) const
    {
        ui.entry(window_part::hours_entry)->setText(QStringLiteral("0"));
        ui.entry(window_part::minutes_entry)->setText(QString::number(minutes));
        QTest::mouseClick(ui.button(window_part::set_button), Qt::LeftButton);
    }

    const main_window ui;
    keep_awake awake; // outlives the ticker, which tells it
    std::unique_ptr<countdown_ticker> ticker;
};

const QStringList all_routes = {QStringLiteral("session-manager"), QStringLiteral("portal"),
                                QStringLiteral("power-management"), QStringLiteral("logind")};

const QString session_manager_taken =
    QStringLiteral("session-manager Inhibit shutdown-timer 0 倒计时关机进行中 4 -> %1");
const QString session_manager_let_go = QStringLiteral("session-manager Uninhibit %1");
const QString portal_taken = QStringLiteral(
    "portal Inhibit app \"shutdown-timer\" window \"\" 4 倒计时关机进行中 token -> %1");
const QString portal_unnamed_taken =
    QStringLiteral("portal Inhibit app \"\" window \"\" 4 倒计时关机进行中 token -> %1");
const QString portal_let_go = QStringLiteral("portal Close %1");
const QString power_management_taken =
    QStringLiteral("power-management Inhibit shutdown-timer 倒计时关机进行中 -> %1");
const QString power_management_let_go = QStringLiteral("power-management UnInhibit %1");
const QString logind_taken =
    QStringLiteral("logind Inhibit idle shutdown-timer 倒计时关机进行中 block -> %1");
const QString logind_let_go = QStringLiteral("logind closed %1");

} // namespace

class test_keep_awake : public QObject
{
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void first_route_that_holds_data();
    void first_route_that_holds();
    void the_portal_names_the_program_whatever_asked_it_before();
    void nothing_asked_without_a_count();
    void a_stopped_count_lets_go_data();
    void a_stopped_count_lets_go();
    void an_answer_after_the_count_is_let_go_data();
    void an_answer_after_the_count_is_let_go();
    void services_that_never_answer_hold_up_nothing();

  private:
    main_window build();

    std::unique_ptr<QTemporaryDir> work;
    shared_log log;
    QPointer<QWidget> window;
};

void test_keep_awake::init()
{
    work = std::make_unique<QTemporaryDir>();
    QVERIFY(work->isValid());
    log.path = work->filePath(QStringLiteral("log"));
}

void test_keep_awake::cleanup()
{
    delete window;
}

main_window test_keep_awake::build()
{
    return shown_test_window(*work, window);
}

void test_keep_awake::first_route_that_holds_data()
{
    QTest::addColumn<QStringList>("serving");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("all four: the session manager")
        << all_routes
        << QStringList{session_manager_taken.arg(1), command_line, session_manager_let_go.arg(1)};
    QTest::newRow("no session manager: the portal")
        << all_routes.mid(1)
        << QStringList{portal_taken.arg(QStringLiteral("R1")), command_line,
                       portal_let_go.arg(QStringLiteral("R1"))};
    QTest::newRow("a portal without the registry (Debian 12's): the portal, unnamed")
        << QStringList{QStringLiteral("--portal-without-registry")} + all_routes.mid(1)
        << QStringList{portal_unnamed_taken.arg(QStringLiteral("R1")), command_line,
                       portal_let_go.arg(QStringLiteral("R1"))};
    QTest::newRow("a portal that answers 2: power management")
        << QStringList{QStringLiteral("--portal-refuses")} + all_routes.mid(1)
        << QStringList{portal_taken.arg(QStringLiteral("R1 refused")),
                       power_management_taken.arg(1), command_line, power_management_let_go.arg(1)};
    QTest::newRow("logind alone: an idle lock")
        << all_routes.mid(3)
        << QStringList{logind_taken.arg(QStringLiteral("L1")), command_line,
                       logind_let_go.arg(QStringLiteral("L1"))};
    QTest::newRow("none: the count goes on") << QStringList() << QStringList{command_line};
}

// From set to the shutdown command: one request, to the first route that holds, kept over every
// turn of the count and let go of only once the command has been handed over.
void test_keep_awake::first_route_that_holds()
{
    QFETCH(QStringList, serving);
    QFETCH(QStringList, expected);

    const stand_ins services(QStringLiteral(STAND_IN), log, serving);
    QVERIFY(services.ready);
    const counting_window counting(build(), log, 5ms);
    counting.set(1);

    QTRY_COMPARE_WITH_TIMEOUT(log.lines(), expected, 30000);
    let_turns_pass(5ms);
    QCOMPARE(log.lines(), expected);
}

// The portal takes a connection's registration only before its other portal calls, and the
// program's shared connection may have made some (Qt reads the desktop's settings there): the
// holds are named all the same, a second one as well as the first.
void test_keep_awake::the_portal_names_the_program_whatever_asked_it_before()
{
    const stand_ins services(QStringLiteral(STAND_IN), log, all_routes.mid(1));
    QVERIFY(services.ready);
    QDBusMessage other = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"),
        QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.host.portal.Registry"), QStringLiteral("Register"));
    other.setArguments({QStringLiteral("org.example.Other"), QVariantMap()});
    QCOMPARE(QDBusConnection::sessionBus().call(other).type(), QDBusMessage::ReplyMessage);
    const counting_window counting(build(), log, 50ms);

    counting.set(10);
    QTRY_COMPARE(log.lines(), QStringList{portal_taken.arg(QStringLiteral("R1"))});
    // Two turns on from 600 seconds.
    QLineEdit *line = counting.ui.entry(window_part::status_line);
    QTRY_VERIFY(line->text().chopped(int(countdown_suffix.size())).toInt() <= 598);
    line->setText(QString());
    QTRY_COMPARE(log.lines(), (QStringList{portal_taken.arg(QStringLiteral("R1")),
                                           portal_let_go.arg(QStringLiteral("R1"))}));
    counting.set(10);
    const QStringList expected{portal_taken.arg(QStringLiteral("R1")),
                               portal_let_go.arg(QStringLiteral("R1")),
                               portal_taken.arg(QStringLiteral("R2"))};
    QTRY_COMPARE(log.lines(), expected);
}

void test_keep_awake::nothing_asked_without_a_count()
{
    const stand_ins services(QStringLiteral(STAND_IN), log, all_routes);
    QVERIFY(services.ready);
    const counting_window counting(build(), log, 10ms);
    QLineEdit *line = counting.ui.entry(window_part::status_line);

    QTRY_COMPARE(line->text(), to_qstring(idle_text));
    let_turns_pass(10ms);
    line->setText(QStringLiteral("abc"));
    QTRY_COMPARE(line->text(), to_qstring(bad_count_text));
    let_turns_pass(10ms);
    line->clear();
    QTRY_COMPARE(line->text(), to_qstring(idle_text));
    let_turns_pass(10ms);
    QCOMPARE(log.lines(), QStringList());
}

void test_keep_awake::a_stopped_count_lets_go_data()
{
    QTest::addColumn<QStringList>("serving");
    QTest::addColumn<QString>("stopped_by");
    QTest::addColumn<QString>("taken");
    QTest::addColumn<QString>("let_go");
    QTest::addColumn<QStringList>("holds");

    const QStringList cookies{QStringLiteral("1"), QStringLiteral("2")};
    QTest::newRow("line cleared") << all_routes << QString() << session_manager_taken
                                  << session_manager_let_go << cookies;
    QTest::newRow("letters typed") << all_routes << QStringLiteral("abc") << session_manager_taken
                                   << session_manager_let_go << cookies;
    QTest::newRow("idle text typed") << all_routes << to_qstring(idle_text) << session_manager_taken
                                     << session_manager_let_go << cookies;
    QTest::newRow("portal, line cleared")
        << all_routes.mid(1) << QString() << portal_taken << portal_let_go
        << QStringList{QStringLiteral("R1"), QStringLiteral("R2")};
    QTest::newRow("logind, line cleared")
        << all_routes.mid(3) << QString() << logind_taken << logind_let_go
        << QStringList{QStringLiteral("L1"), QStringLiteral("L2")};
}

// Held once while a count runs, however many turns pass; let go when the line stops counting,
// taken again by the next set, and let go when the window closes.
void test_keep_awake::a_stopped_count_lets_go()
{
    QFETCH(QStringList, serving);
    QFETCH(QString, stopped_by);
    QFETCH(QString, taken);
    QFETCH(QString, let_go);
    QFETCH(QStringList, holds);

    const stand_ins services(QStringLiteral(STAND_IN), log, serving);
    QVERIFY(services.ready);
    const counting_window counting(build(), log, 10ms);
    QLineEdit *line = counting.ui.entry(window_part::status_line);

    counting.set(10);
    QTRY_COMPARE(log.lines(), QStringList{taken.arg(holds[0])});
    // Twenty turns on from 600 seconds.
    QTRY_VERIFY(line->text().chopped(int(countdown_suffix.size())).toInt() <= 580);
    QCOMPARE(log.lines(), QStringList{taken.arg(holds[0])});

    line->setText(stopped_by);
    QTRY_COMPARE(log.lines(), (QStringList{taken.arg(holds[0]), let_go.arg(holds[0])}));

    counting.set(10);
    QTRY_COMPARE(log.count_of(taken.arg(holds[1])), 1);
    QTest::mouseClick(counting.ui.button(window_part::close_button), Qt::LeftButton);
    const QStringList expected{taken.arg(holds[0]), let_go.arg(holds[0]), taken.arg(holds[1]),
                               let_go.arg(holds[1])};
    QTRY_COMPARE(log.lines(), expected);
    QVERIFY(!log.lines().contains(command_line));
}

void test_keep_awake::an_answer_after_the_count_is_let_go_data()
{
    QTest::addColumn<QStringList>("serving");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("session manager")
        << all_routes
        << QStringList{session_manager_taken.arg(1), command_line, session_manager_let_go.arg(1)};
    QTest::newRow("logind") << all_routes.mid(3)
                            << QStringList{logind_taken.arg(QStringLiteral("L1")), command_line,
                                           logind_let_go.arg(QStringLiteral("L1"))};
}

// A service that answers only once the count has ended: what it hands out is let go of at once.
void test_keep_awake::an_answer_after_the_count_is_let_go()
{
    QFETCH(QStringList, serving);
    QFETCH(QStringList, expected);

    stand_ins services(QStringLiteral(STAND_IN), log,
                       QStringList{QStringLiteral("--answer-when-told")} + serving);
    QVERIFY(services.ready);
    const counting_window counting(build(), log, 5ms);
    counting.ui.entry(window_part::status_line)->setText(QStringLiteral("100000"));
    QTRY_COMPARE_WITH_TIMEOUT(log.lines(), expected.mid(0, 1), 30000);
    counting.ui.entry(window_part::status_line)->setText(QStringLiteral("0"));
    QTRY_COMPARE(log.lines(), expected.mid(0, 2));

    services.answer_now();
    QTRY_COMPARE(log.lines(), expected);
}

// Every service is there and takes the request, and none ever answers: the window goes on
// serving its events, the count runs on time to the command, and closing is not held up.
void test_keep_awake::services_that_never_answer_hold_up_nothing()
{
    const stand_ins services(QStringLiteral(STAND_IN), log,
                             QStringList{QStringLiteral("--never-answer")} + all_routes);
    QVERIFY(services.ready);
    auto counting = std::make_unique<counting_window>(build(), log, 50ms);

    const event_loop_watch events;
    QElapsedTimer count_time;
    count_time.start();
    counting->ui.entry(window_part::status_line)->setText(QStringLiteral("20"));
    QTRY_COMPARE_WITH_TIMEOUT(log.count_of(command_line), 1, 30000);

    // 21 turns 50 ms apart; a call that waited for its answer would hold each for 25 s.
    QVERIFY2(count_time.elapsed() < 10000, qPrintable(QString::number(count_time.elapsed())));
    QVERIFY2(events.longest_gap_ms() < 5000, qPrintable(QString::number(events.longest_gap_ms())));
    QCOMPARE(log.lines().constFirst(), session_manager_taken.arg(QStringLiteral("never")));

    const qint64 closing = milliseconds_to_close(counting, window);
    QVERIFY2(closing >= 0 && closing < 5000, qPrintable(QString::number(closing)));
}

QTEST_MAIN(test_keep_awake)
#include "test_keep_awake.moc"

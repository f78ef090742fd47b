// The shutdown at zero, done as the desktop's menu does it: the window in-process asks the first
// stand-in session manager that runs on the private session bus, and only where none runs hands
// over the command. Each is asked first whether it can power off; a "no" and a refusal show the
// failure text and never fall through to the next manager or the command. One count asks once,
// however many turns follow; a new count asks again.

#include "desktop_shutdown_fixture.h"
#include "test_window_fixture.h"

#include "app/qt_text/qt_text.h"
#include "countdown/status_line.h"

#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace
{

const QString refused = QStringLiteral("--refuse=org.example.StandIn.Refused");
const QString shown_at_zero = to_qstring(countdown_text(0));
const QString shown_refused = to_qstring(shutdown_failed_text);

} // namespace

class test_desktop_shutdown : public QObject
{
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void first_session_manager_that_runs_data();
    void first_session_manager_that_runs();
    void a_manager_that_leaves_without_answering();

  private:
    main_window build() { return shown_test_window(*work, window); }

    std::unique_ptr<QTemporaryDir> work;
    shared_log log;
    QPointer<QWidget> window;
};

void test_desktop_shutdown::init()
{
    work = std::make_unique<QTemporaryDir>();
    QVERIFY(work->isValid());
    log.path = work->filePath(QStringLiteral("log"));
}

void test_desktop_shutdown::cleanup()
{
    delete window;
}

void test_desktop_shutdown::first_session_manager_that_runs_data()
{
    QTest::addColumn<QStringList>("serving");     // the stand-ins, with their options
    QTest::addColumn<bool>("kde_shutdown");       // whether the bus can start org.kde.Shutdown
    QTest::addColumn<int>("command_status");      // the command's exit status
    QTest::addColumn<QStringList>("one_request"); // what one count's request leaves in the log
    QTest::addColumn<QString>("shown");           // the status line after it

    const QStringList kde{QStringLiteral("ksmserver"), QStringLiteral("gnome"),
                          QStringLiteral("xfce")};
    const QStringList gnome{QStringLiteral("gnome"), QStringLiteral("xfce")};
    const QStringList none;

    const QStringList mate{QStringLiteral("mate"), QStringLiteral("xfce")};
    const QStringList lxqt{QStringLiteral("lxqt")};
    const QString cannot = QStringLiteral("--cannot");
    const QString without_can = QStringLiteral("--without-can");

    QTest::newRow("KDE: org.kde.Shutdown, started by the bus")
        << kde << true << 0 << QStringList{ksmserver_can, kde_logout_and_shutdown} << shown_at_zero;
    QTest::newRow("KDE without org.kde.Shutdown: ksmserver's logout(0, 2, 2)")
        << kde << false << 0 << QStringList{ksmserver_can, ksmserver_logout} << shown_at_zero;
    QTest::newRow("org.kde.Shutdown without ksmserver is no KDE session")
        << gnome << true << 0 << QStringList{gnome_can, gnome_shutdown} << shown_at_zero;
    // Plasma 6's ksmserver has no canShutdown: logind is asked instead, as Plasma's menu does,
    // since its logoutAndShutdown() would end the session even where logind then refuses.
    const QStringList plasma6{QStringLiteral("plasma6-ksmserver"), QStringLiteral("logind"),
                              QStringLiteral("xfce")};
    QTest::newRow("Plasma 6 where logind may power off: org.kde.Shutdown")
        << plasma6 << true << 0 << QStringList{logind_can, kde_logout_and_shutdown}
        << shown_at_zero;
    QTest::newRow("Plasma 6 where logind says no: nothing more is asked")
        << QStringList{QStringLiteral("--cannot")} + plasma6 << true << 0 << QStringList{logind_can}
        << shown_refused;
    QTest::newRow("Plasma 6 without logind: nothing is asked")
        << QStringList{QStringLiteral("plasma6-ksmserver"), QStringLiteral("xfce")} << true << 0
        << QStringList{} << shown_refused;
    QTest::newRow("Plasma 6 without org.kde.Shutdown, whose ksmserver has no logout, passes on")
        << plasma6 << false << 0 << QStringList{logind_can, xfce_can, xfce_shutdown}
        << shown_at_zero;
    QTest::newRow("MATE, Cinnamon: RequestShutdown, as introspection lists it")
        << mate << false << 0 << QStringList{gnome_can, gnome_request_shutdown} << shown_at_zero;
    QTest::newRow("GNOME: Shutdown")
        << gnome << false << 0 << QStringList{gnome_can, gnome_shutdown} << shown_at_zero;
    QTest::newRow("Xfce: Shutdown(false)") << QStringList{QStringLiteral("xfce")} << false << 0
                                           << QStringList{xfce_can, xfce_shutdown} << shown_at_zero;
    QTest::newRow("Xfce before LXQt")
        << QStringList{QStringLiteral("xfce"), QStringLiteral("lxqt")} << false << 0
        << QStringList{xfce_can, xfce_shutdown} << shown_at_zero;
    QTest::newRow("LXQt: powerOff, sent wanting no reply, is taken")
        << lxqt << false << 0 << QStringList{lxqt_can, lxqt_power_off} << shown_at_zero;
    QTest::newRow("GNOME's dialog cancelled after a while")
        << QStringList{QStringLiteral("--answer-after=2000"), refused} + gnome << false << 0
        << QStringList{gnome_can, gnome_shutdown, gnome_shutdown + QStringLiteral(" answered")}
        << shown_refused;
    QTest::newRow("KDE refuses: no ksmserver, no command")
        << QStringList{refused} + kde << true << 0
        << QStringList{ksmserver_can, kde_logout_and_shutdown} << shown_refused;

    // A manager that says it cannot power off is asked nothing more, and nobody else is asked:
    // MATE would log out instead, the others would fail later or not at all.
    QTest::newRow("KDE that cannot power off")
        << QStringList{cannot} + kde << true << 0 << QStringList{ksmserver_can} << shown_refused;
    QTest::newRow("MATE that cannot power off is never logged out")
        << QStringList{cannot} + mate << false << 0 << QStringList{gnome_can} << shown_refused;
    QTest::newRow("GNOME that cannot power off")
        << QStringList{cannot} + gnome << false << 0 << QStringList{gnome_can} << shown_refused;
    QTest::newRow("Xfce that cannot power off")
        << QStringList{cannot, QStringLiteral("xfce"), QStringLiteral("lxqt")} << false << 0
        << QStringList{xfce_can} << shown_refused;
    QTest::newRow("LXQt that cannot power off")
        << QStringList{cannot} + lxqt << false << 0 << QStringList{lxqt_can} << shown_refused;

    // Without the question, each is asked as before.
    QTest::newRow("MATE without CanShutdown")
        << QStringList{without_can} + mate << false << 0 << QStringList{gnome_request_shutdown}
        << shown_at_zero;
    QTest::newRow("KDE without canShutdown asks logind")
        << QStringList{without_can, QStringLiteral("ksmserver"), QStringLiteral("logind")} << false
        << 0 << QStringList{logind_can, ksmserver_logout} << shown_at_zero;
    QTest::newRow("Xfce without CanShutdown")
        << QStringList{without_can, QStringLiteral("xfce")} << false << 0
        << QStringList{xfce_shutdown} << shown_at_zero;
    // powerOff has no answer: only canPowerOff tells that LXQt's session is there.
    QTest::newRow("org.lxqt.session without canPowerOff is no LXQt session")
        << QStringList{without_can} + lxqt << false << 0 << QStringList{command_line}
        << shown_at_zero;

    QTest::newRow("no session manager: the command")
        << none << false << 0 << QStringList{command_line} << shown_at_zero;
    QTest::newRow("no session manager: a command that fails")
        << none << false << 1 << QStringList{command_line} << shown_refused;
}

// Every one of the manager's own answers, a reply or an error, ends the request: nothing else
// is asked, neither the next manager nor the command, over the turns that follow.
void test_desktop_shutdown::first_session_manager_that_runs()
{
    QFETCH(QStringList, serving);
    QFETCH(bool, kde_shutdown);
    QFETCH(int, command_status);
    QFETCH(QStringList, one_request);
    QFETCH(QString, shown);

    const stand_ins managers(QStringLiteral(STAND_IN_MANAGERS), log, serving);
    QVERIFY(managers.ready);
    std::unique_ptr<startable_kde_shutdown> startable;
    if (kde_shutdown)
        startable =
            std::make_unique<startable_kde_shutdown>(log, serving.filter(QLatin1String("--")));
    const shutting_down_window counting(build(), log, command_status);

    counting.count_from(2);
    QTRY_COMPARE_WITH_TIMEOUT(log.lines(), one_request, 30000);
    QTRY_COMPARE(counting.line(), shown);
    let_turns_pass();
    QCOMPARE(log.lines(), one_request);
    QCOMPARE(counting.line(), shown);

    counting.count_from(1);
    QTRY_COMPARE_WITH_TIMEOUT(log.lines(), one_request + one_request, 30000);
    QTRY_COMPARE(counting.line(), shown);
    let_turns_pass();
    QCOMPARE(log.lines(), one_request + one_request);
}

// A manager that leaves the bus while it holds the call has given no answer: neither a failure
// nor a reason to ask another. The next count finds the managers that run then.
void test_desktop_shutdown::a_manager_that_leaves_without_answering()
{
    const captured_stderr said(work->filePath(QStringLiteral("stderr")));
    auto gnome = std::make_unique<stand_ins>(
        QStringLiteral(STAND_IN_MANAGERS), log,
        QStringList{QStringLiteral("--answer-after=600000"), QStringLiteral("gnome")});
    const stand_ins xfce(QStringLiteral(STAND_IN_MANAGERS), log, {QStringLiteral("xfce")});
    QVERIFY(gnome->ready && xfce.ready);
    const shutting_down_window counting(build(), log);

    counting.count_from(1);
    QTRY_COMPARE_WITH_TIMEOUT(log.lines(), (QStringList{gnome_can, gnome_shutdown}), 30000);
    gnome.reset();
    const QString no_answer = QStringLiteral("shutdown-timer: the session manager gave no answer: "
                                             "org.gnome.SessionManager Shutdown(): "
                                             "org.freedesktop.DBus.Error.NoReply: ");
    QTRY_VERIFY_WITH_TIMEOUT(!said.lines().filter(no_answer).isEmpty(), 30000);
    let_turns_pass();
    QCOMPARE(log.lines(), (QStringList{gnome_can, gnome_shutdown}));
    QCOMPARE(counting.line(), shown_at_zero);

    counting.count_from(1);
    QTRY_COMPARE_WITH_TIMEOUT(
        log.lines(), (QStringList{gnome_can, gnome_shutdown, xfce_can, xfce_shutdown}), 30000);
}

QTEST_MAIN(test_desktop_shutdown)
#include "test_desktop_shutdown.moc"

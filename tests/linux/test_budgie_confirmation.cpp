// On Budgie, gnome-session's Shutdown() opens Budgie's end-session dialog, which never confirms by
// itself. Left alone for the minute that GNOME Shell's dialog gives, the program asks Shutdown()
// once more, which moves gnome-session on to ending the session; an answer before then (the user
// confirmed or cancelled) leaves it at that. Where no Budgie dialog runs (GNOME), nothing is asked
// again. Each case takes over a minute; CTest runs each as a test of its own, side by side.

#include "desktop_shutdown_fixture.h"
#include "test_window_fixture.h"

#include "app/qt_text/qt_text.h"
#include "countdown/status_line.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace
{

// A little over the minute after which the program confirms for Budgie.
constexpr int beyond_the_minute_ms = 66000;
const QString budgie_again = QStringLiteral("shutdown-timer: Budgie's dialog does not confirm by "
                                            "itself: asking org.gnome.SessionManager Shutdown() "
                                            "again");

// The second request's answer tells nothing more: it is sent wanting none.
const QString asked_again = gnome_shutdown + QStringLiteral(" (no reply)");

} // namespace

class test_budgie_confirmation : public QObject
{
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void left_alone_it_is_asked_again_after_a_minute();
    void an_answer_within_the_minute_ends_it();
    void gnome_shell_confirms_by_itself();

  private:
    // Counts 1 with the stand-ins serving as given, and waits for the first request.
    void count_with(const QStringList &serving);
    // The log over the given time: it never changes from what it holds now.
    void stays_for(int milliseconds);

    std::unique_ptr<QTemporaryDir> work;
    shared_log log;
    QPointer<QWidget> window;
    std::unique_ptr<stand_ins> managers;
    std::unique_ptr<captured_stderr> said;
    std::unique_ptr<shutting_down_window> counting;
};

void test_budgie_confirmation::init()
{
    work = std::make_unique<QTemporaryDir>();
    QVERIFY(work->isValid());
    log.path = work->filePath(QStringLiteral("log"));
    said = std::make_unique<captured_stderr>(work->filePath(QStringLiteral("stderr")));
}

void test_budgie_confirmation::cleanup()
{
    counting.reset();
    managers.reset();
    said.reset();
    delete window;
}

void test_budgie_confirmation::count_with(const QStringList &serving)
{
    managers = std::make_unique<stand_ins>(QStringLiteral(STAND_IN_MANAGERS), log, serving);
    QVERIFY(managers->ready);
    counting = std::make_unique<shutting_down_window>(shown_test_window(*work, window), log);
    counting->count_from(1);
    QTRY_COMPARE_WITH_TIMEOUT(log.lines(), (QStringList{gnome_can, gnome_shutdown}), 30000);
}

void test_budgie_confirmation::stays_for(int milliseconds)
{
    const QStringList before = log.lines();
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < milliseconds) {
        QTest::qWait(500);
        QCOMPARE(log.lines(), before);
    }
}

void test_budgie_confirmation::left_alone_it_is_asked_again_after_a_minute()
{
    QElapsedTimer since_zero;
    count_with({QStringLiteral("--answer-after=600000"), QStringLiteral("gnome"),
                QStringLiteral("budgie-dialog")});
    since_zero.start();
    stays_for(55000);
    QTRY_COMPARE_WITH_TIMEOUT(log.lines(), (QStringList{gnome_can, gnome_shutdown, asked_again}),
                              15000);
    QVERIFY2(since_zero.elapsed() >= 58000, "asked again before the minute was up");
    QTRY_VERIFY(said->lines().contains(budgie_again));
    QCOMPARE(counting->line(), to_qstring(countdown_text(0)));
    stays_for(3000);
}

void test_budgie_confirmation::an_answer_within_the_minute_ends_it()
{
    count_with({QStringLiteral("--answer-after=3000"),
                QStringLiteral("--refuse=org.gtk.GDBus.UnmappedGError.Quark._g_2dio_2derror_"
                               "2dquark.Code19"),
                QStringLiteral("gnome"), QStringLiteral("budgie-dialog")});
    QTRY_COMPARE_WITH_TIMEOUT(counting->line(), to_qstring(shutdown_failed_text), 30000);
    stays_for(beyond_the_minute_ms);
    QVERIFY(!said->lines().contains(budgie_again));
}

void test_budgie_confirmation::gnome_shell_confirms_by_itself()
{
    count_with({QStringLiteral("--answer-after=600000"), QStringLiteral("gnome")});
    stays_for(beyond_the_minute_ms);
    QVERIFY(!said->lines().contains(budgie_again));
}

QTEST_MAIN(test_budgie_confirmation)
#include "test_budgie_confirmation.moc"

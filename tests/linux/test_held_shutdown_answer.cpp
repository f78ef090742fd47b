// GNOME answers Shutdown only once the session ends, while its dialog counts down or waits for
// the user. An answer held back for longer than Qt's default call time-out of 25 s is still no
// failure and no reason to ask anyone else. It takes half a minute, so it is a test of its own
// that runs beside the others.

#include "desktop_shutdown_fixture.h"
#include "test_window_fixture.h"

#include "app/qt_text/qt_text.h"
#include "countdown/status_line.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

class test_held_shutdown_answer : public QObject
{
    Q_OBJECT

  private slots:
    void an_answer_held_beyond_the_default_time_out();
};

void test_held_shutdown_answer::an_answer_held_beyond_the_default_time_out()
{
    QTemporaryDir work;
    QVERIFY(work.isValid());
    const shared_log log{work.filePath(QStringLiteral("log"))};
    const captured_stderr said(work.filePath(QStringLiteral("stderr")));
    const stand_ins managers(
        QStringLiteral(STAND_IN_MANAGERS), log,
        {QStringLiteral("--answer-after=30000"), QStringLiteral("gnome"), QStringLiteral("xfce")});
    QVERIFY(managers.ready);
    QPointer<QWidget> window;
    const shutting_down_window counting(shown_test_window(work, window), log);
    const QString shown_at_zero = to_qstring(countdown_text(0));

    counting.count_from(1);
    const QStringList asked{gnome_can, gnome_shutdown};
    QTRY_COMPARE_WITH_TIMEOUT(log.lines(), asked, 30000);
    QElapsedTimer held;
    held.start();
    while (held.elapsed() < 27000) {
        QTest::qWait(500);
        QCOMPARE(log.lines(), asked);
        QCOMPARE(counting.line(), shown_at_zero);
    }

    const QStringList answered = asked + QStringList{gnome_shutdown + QStringLiteral(" answered")};
    QTRY_COMPARE_WITH_TIMEOUT(log.lines(), answered, 30000);
    const QString taken = QStringLiteral("shutdown-timer: shutting down through the session "
                                         "manager: org.gnome.SessionManager Shutdown()");
    QTRY_COMPARE(said.lines().filter(QStringLiteral("shutdown-timer:")), QStringList{taken});
    let_turns_pass();
    QCOMPARE(log.lines(), answered);
    QCOMPARE(counting.line(), shown_at_zero);

    counting.count_from(1);
    QTRY_COMPARE(log.lines(), answered + asked);
    delete window;
}

QTEST_MAIN(test_held_shutdown_answer)
#include "test_held_shutdown_answer.moc"

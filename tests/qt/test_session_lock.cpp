/*
 * Checks how a start finds out whether a copy already runs, with a temporary folder standing in
 * for the user's runtime folder. The first start takes the lock and, once given its window,
 * answers later starts through a socket in that folder. Those later starts run on a thread of
 * their own, since the GUI thread has to keep turning its event loop to answer them; the tests
 * poll them and collect a result only when it is ready. Starts that cannot make the check run
 * directly, with standard error caught in a file.
 */
#include "test_window_fixture.h"

#include "app/qt/main_window.h"
#include "app/qt/session_lock.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <future>
#include <memory>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{

// A start made on a thread of its own, as a second process would make it, while the GUI thread
// serves the running copy's window.
std::future<session_lock> start_beside(const session_place &place)
{
    // The place is captured by copy, as the caller's temporary is gone while the thread still
    // runs. Without the async policy the call could be deferred, and has_ended would then never
    // see it ready.
    return std::async(std::launch::async, [place] { return lock_session_or_hand_over(place); });
}

bool has_ended(const std::future<session_lock> &start)
{
    return start.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// What a copy that was killed leaves behind: a socket's name that nobody listens on.
void leave_dead_socket(const QString &path)
{
    const int made = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // The one byte more is the terminating null.
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()) + 1);
    QVERIFY(::bind(made, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0);
    ::close(made);
}

// What a call writes on standard error.
template <typename Call> QByteArray standard_error_of(Call call)
{
    QTemporaryFile captured;
    if (!captured.open())
        return "cannot capture standard error";
    // Text buffered earlier goes to the real standard error, not into the capture; the flush after
    // the call likewise gets its text into the file before the descriptor is put back.
    std::fflush(stderr);
    const int kept = ::dup(STDERR_FILENO);
    ::dup2(captured.handle(), STDERR_FILENO);
    call();
    std::fflush(stderr);
    ::dup2(kept, STDERR_FILENO);
    ::close(kept);
    // The duplicated descriptor shares its offset with the file, which now stands behind the text
    // written.
    captured.seek(0);
    return captured.readAll();
}

} // namespace

class test_session_lock : public QObject
{
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void second_start_brings_the_minimised_window_forward();
    void start_waits_for_a_closed_copy_to_end();
    void start_runs_when_the_check_fails_data();
    void start_runs_when_the_check_fails();

  private:
    session_place place(const char *token = "") const
    {
        return {QFile::encodeName(runtime->path()).toStdString(), token};
    }

    std::unique_ptr<QTemporaryDir> work;
    std::unique_ptr<QTemporaryDir> runtime;
    QPointer<QWidget> window;
};

void test_session_lock::init()
{
    work = std::make_unique<QTemporaryDir>();
    runtime = std::make_unique<QTemporaryDir>();
    QVERIFY(work->isValid() && runtime->isValid());
    // The variable belongs to the whole process, so a token from the desktop or an earlier test
    // would otherwise still be there.
    qunsetenv("XDG_ACTIVATION_TOKEN");
}

void test_session_lock::cleanup()
{
    // A QPointer turns null when its widget is destroyed, so this does nothing after a test that
    // deleted the window itself.
    delete window;
}

void test_session_lock::second_start_brings_the_minimised_window_forward()
{
    // The copy before was killed.
    leave_dead_socket(runtime->filePath(QStringLiteral("shutdown-timer.socket")));
    session_lock first = lock_session_or_hand_over(place());
    QVERIFY(!first.handed_over && first.held);
    const main_window ui = shown_test_window(*work, window);
    answer_later_starts(first, ui.window);
    // The user works in another window, and has minimised the timer.
    QWidget other;
    other.show();
    other.activateWindow();
    ui.window->showMinimized();
    // Only once the other window is active does the later check show that the second start moved
    // the focus.
    QTRY_COMPARE(QApplication::activeWindow(), &other);
    QVERIFY(ui.window->isMinimized());

    std::future<session_lock> second = start_beside(place("token-of-the-second-start"));
    QTRY_VERIFY_WITH_TIMEOUT(has_ended(second), 30000);
    const session_lock handed = second.get();
    QVERIFY(handed.handed_over);
    QVERIFY(!handed.held);
    QVERIFY(!ui.window->isMinimized());
    QVERIFY(ui.window->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), ui.window);
    // Qt hands it to the compositor with its request for the focus.
    QCOMPARE(qgetenv("XDG_ACTIVATION_TOKEN"), QByteArray("token-of-the-second-start"));
}

void test_session_lock::start_waits_for_a_closed_copy_to_end()
{
    session_lock first = lock_session_or_hand_over(place());
    QVERIFY(first.held);
    const main_window ui = shown_test_window(*work, window);
    answer_later_starts(first, ui.window);
    // Closed, and not yet deleted: it answers no one.
    ui.window->hide();

    std::future<session_lock> second = start_beside(place());
    QTest::qWait(1000);
    QVERIFY(!has_ended(second));
    // Deleted with the window, the socket is gone with its name.
    delete ui.window;
    QTRY_VERIFY(!QFile::exists(runtime->filePath(QStringLiteral("shutdown-timer.socket"))));
    // The socket's name is gone but the lock is still held in first, so the lock alone keeps the
    // second start waiting.
    QVERIFY(!has_ended(second));

    // The process ends, and with it the lock.
    first = {};
    QTRY_VERIFY_WITH_TIMEOUT(has_ended(second), 30000);
    const session_lock only = second.get();
    QVERIFY(!only.handed_over);
    QVERIFY(only.held);
    QVERIFY(QFile::exists(runtime->filePath(QStringLiteral("shutdown-timer.socket"))));
}

void test_session_lock::start_runs_when_the_check_fails_data()
{
    QTest::addColumn<QByteArray>("runtime_folder");
    QTest::addColumn<QByteArray>("said");

    QTest::newRow("no runtime folder") << QByteArray() << QByteArray("XDG_RUNTIME_DIR is not set");
    QTest::newRow("a relative path")
        << QByteArray("run/user") << QByteArray("XDG_RUNTIME_DIR is not set");
    QTest::newRow("a folder that is not there")
        << QByteArray("/nonexistent/shutdown-timer-test")
        << QByteArray(
               "/nonexistent/shutdown-timer-test/shutdown-timer.lock: No such file or directory");
    // 5 + 120 bytes of folder and 22 of "/shutdown-timer.socket" make 147, more than the 108 that
    // sun_path has on Linux.
    QTest::newRow("too long for a socket's name") << QByteArray("/tmp/" + QByteArray(120, 'x'))
                                                  << QByteArray("is too long for a socket's name");
}

void test_session_lock::start_runs_when_the_check_fails()
{
    QFETCH(QByteArray, runtime_folder);
    QFETCH(QByteArray, said);
    session_lock unchecked;
    const QByteArray error = standard_error_of([&] {
        unchecked = lock_session_or_hand_over({runtime_folder.toStdString(), ""});
    });
    QVERIFY(!unchecked.handed_over);
    QVERIFY(!unchecked.held);
    // One line in all: the cause from the row, then the ending that says the start goes on.
    QCOMPARE(error.count('\n'), 1);
    QVERIFY2(error.contains(said), error.constData());
    QVERIFY2(error.endsWith("; starting anyway\n"), error.constData());
}

QTEST_MAIN(test_session_lock)
#include "test_session_lock.moc"

#include "test_files.h"
#include "test_window_fixture.h"

#include "app/linux/session_lock.h"
#include "app/qt/main_window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QPointer>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <future>
#include <memory>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace
{

// A start made on a thread of its own, as a second process would make it, while the GUI thread
// serves the running copy's window.
std::future<session_lock> start_beside(const session_place &place)
{
    return std::async(std::launch::async, [place] { return lock_session_or_hand_over(place); });
}

bool has_ended(const std::future<session_lock> &start)
{
    return start.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

sockaddr_un address_of(const QString &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()) + 1);
    return address;
}

// What a copy that was killed leaves behind: a socket's name that nobody listens on.
void leave_dead_socket(const QString &path)
{
    const int made = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un address = address_of(path);
    QVERIFY(::bind(made, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0);
    ::close(made);
}

// A connection to the running copy's socket made by hand, as a flood of them would be made: -1
// when the copy's queue is full.
int connect_by_hand(const QString &socket_path)
{
    const int made = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const sockaddr_un address = address_of(socket_path);
    if (::connect(made, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0)
        return made;
    ::close(made);
    return -1;
}

// Whether the copy has closed the connection, as it does with one whose request never came.
bool dropped(int connection)
{
    char byte = 0;
    return ::recv(connection, &byte, 1, MSG_DONTWAIT) == 0;
}

// Whether the copy has answered the request sent on the connection: its window is forward.
bool answered(int connection)
{
    char reply = 0;
    return ::recv(connection, &reply, 1, MSG_DONTWAIT | MSG_PEEK) == 1 && reply == '1';
}

// How many descriptors this process holds.
int open_descriptors()
{
    int count = 0;
    DIR *folder = ::opendir("/proc/self/fd");
    while (folder && ::readdir(folder))
        ++count;
    if (folder)
        ::closedir(folder);
    return count;
}

// Every descriptor the process may still open taken, until the object goes: a process at its
// limit of open files.
class all_descriptors_taken
{
  public:
    all_descriptors_taken()
    {
        ::getrlimit(RLIMIT_NOFILE, &saved);
        rlimit lowered = saved;
        lowered.rlim_cur = rlim_t(open_descriptors() + 16);
        ::setrlimit(RLIMIT_NOFILE, &lowered);
        for (int taken = ::dup(STDIN_FILENO); taken >= 0; taken = ::dup(STDIN_FILENO))
            held.push_back(taken);
    }
    ~all_descriptors_taken()
    {
        for (const int taken : held)
            ::close(taken);
        ::setrlimit(RLIMIT_NOFILE, &saved);
    }
    all_descriptors_taken(const all_descriptors_taken &) = delete;
    all_descriptors_taken &operator=(const all_descriptors_taken &) = delete;

  private:
    rlimit saved{};
    std::vector<int> held;
};

// What a call writes on standard error.
template <typename Call> QByteArray standard_error_of(Call call)
{
    QTemporaryFile captured;
    if (!captured.open())
        return "cannot capture standard error";
    std::fflush(stderr);
    const int kept = ::dup(STDERR_FILENO);
    ::dup2(captured.handle(), STDERR_FILENO);
    call();
    std::fflush(stderr);
    ::dup2(kept, STDERR_FILENO);
    ::close(kept);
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
    void start_runs_when_the_runtime_folder_is_unsafe_data();
    void start_runs_when_the_runtime_folder_is_unsafe();
    void idle_connections_are_few_and_dropped();
    void listens_again_after_a_failed_accept();
    void removed_files_are_made_again_data();
    void removed_files_are_made_again();
    void closing_copy_leaves_another_copys_socket();

  private:
    session_place place(const char *token = "") const
    {
        return {QFile::encodeName(runtime->path()).toStdString(), token};
    }
    QString socket_path() const
    {
        return runtime->filePath(QStringLiteral("shutdown-timer.socket"));
    }
    // This start holds the lock, and its window answers later starts.
    void run_as_the_only_copy(session_lock &lock);

    std::unique_ptr<QTemporaryDir> work;
    std::unique_ptr<QTemporaryDir> runtime;
    QPointer<QWidget> window;
};

void test_session_lock::init()
{
    work = std::make_unique<QTemporaryDir>();
    runtime = std::make_unique<QTemporaryDir>();
    QVERIFY(work->isValid() && runtime->isValid());
    qunsetenv("XDG_ACTIVATION_TOKEN");
}

void test_session_lock::cleanup()
{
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
        << QByteArray("/nonexistent/shutdown-timer-test: No such file or directory");
    QTest::newRow("a file") << QByteArray("/dev/null") << QByteArray("/dev/null is not a folder");
    QTest::newRow("too long for a socket's name") << QByteArray("/tmp/" + QByteArray(120, 'x'))
                                                  << QByteArray("is too long for a socket's name");
}

void test_session_lock::start_runs_when_the_check_fails()
{
    QFETCH(QByteArray, runtime_folder);
    QFETCH(QByteArray, said);
    session_lock unchecked;
    const auto start = [&] {
        unchecked = lock_session_or_hand_over({runtime_folder.toStdString(), ""});
    };
    const QByteArray error = standard_error_of(start);
    QVERIFY(!unchecked.handed_over);
    QVERIFY(!unchecked.held);
    QCOMPARE(error.count('\n'), 1);
    QVERIFY2(error.contains(said), error.constData());
    QVERIFY2(error.endsWith("; starting anyway\n"), error.constData());
}

void test_session_lock::run_as_the_only_copy(session_lock &lock)
{
    lock = lock_session_or_hand_over(place());
    QVERIFY(lock.held);
    const main_window ui = shown_test_window(*work, window);
    answer_later_starts(lock, ui.window);
}

void test_session_lock::start_runs_when_the_runtime_folder_is_unsafe_data()
{
    QTest::addColumn<QString>("unsafe");
    QTest::addColumn<QByteArray>("said");

    // Another user's running copy held the lock in a folder open to all, and answered for it: the
    // start ended without a window.
    QTest::newRow("open to all") << "mode 1777" << QByteArray("is not this user's private folder");
    QTest::newRow("open to the group")
        << "mode 0770" << QByteArray("is not this user's private folder");
    QTest::newRow("another user's") << "owner" << QByteArray("is not this user's private folder");
    // A link there made the program create its far end outside the runtime folder, or open an
    // existing file there for writing.
    QTest::newRow("a link to a file")
        << "link to a file" << QByteArray("shutdown-timer.lock is a link");
    QTest::newRow("a link to nowhere")
        << "link to nowhere" << QByteArray("shutdown-timer.lock is a link");
    QTest::newRow("a named pipe") << "pipe"
                                  << QByteArray("shutdown-timer.lock is not a plain file");
    QTest::newRow("a folder") << "folder" << QByteArray("shutdown-timer.lock: Is a directory");
}

// A runtime folder that others may write, or anything but a plain file under the lock's name:
// the start says why in one line and runs as the only copy, and nothing outside the folder is
// made or opened.
void test_session_lock::start_runs_when_the_runtime_folder_is_unsafe()
{
    QFETCH(QString, unsafe);
    QFETCH(QByteArray, said);
    const QByteArray folder = QFile::encodeName(runtime->path());
    const QString lock_path = runtime->filePath(QStringLiteral("shutdown-timer.lock"));
    const QByteArray lock = QFile::encodeName(lock_path);
    const QString far_end = work->filePath(QStringLiteral("far"));
    if (unsafe == QStringLiteral("mode 1777")) {
        QCOMPARE(::chmod(folder.constData(), 01777), 0);
    } else if (unsafe == QStringLiteral("mode 0770")) {
        QCOMPARE(::chmod(folder.constData(), 0770), 0);
    } else if (unsafe == QStringLiteral("owner")) {
        if (::geteuid() != 0)
            QSKIP("giving a folder to another user takes root");
        QCOMPARE(::chown(folder.constData(), 54321, 54321), 0);
    } else if (unsafe == QStringLiteral("link to a file")) {
        write_file(far_end, "kept");
        QVERIFY(QFile::link(far_end, lock_path));
    } else if (unsafe == QStringLiteral("link to nowhere")) {
        QVERIFY(QFile::link(far_end, lock_path));
    } else if (unsafe == QStringLiteral("pipe")) {
        QCOMPARE(::mkfifo(lock.constData(), 0600), 0);
    } else {
        QCOMPARE(::mkdir(lock.constData(), 0700), 0);
    }
    const QStringList around =
        QDir(work->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    session_lock unchecked;
    const QByteArray error =
        standard_error_of([&] { unchecked = lock_session_or_hand_over(place()); });
    QVERIFY(!unchecked.handed_over);
    QVERIFY(!unchecked.held);
    QCOMPARE(error.count('\n'), 1);
    QVERIFY2(error.contains(said), error.constData());
    QVERIFY2(error.endsWith("; starting anyway\n"), error.constData());
    QCOMPARE(QDir(work->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), around);
    if (unsafe == QStringLiteral("link to a file"))
        QCOMPARE(contents(far_end), QByteArray("kept"));
    QVERIFY(!QFile::exists(socket_path()));
}

// Connections that send nothing, as many as can be made: the copy holds only a few of them at a
// time, drops each after its time, and answers a later start once they are gone.
void test_session_lock::idle_connections_are_few_and_dropped()
{
    session_lock first;
    run_as_the_only_copy(first);
    const int before = open_descriptors();

    std::vector<int> idle;
    for (int made = connect_by_hand(socket_path()); made >= 0 && idle.size() < 1000;
         made = connect_by_hand(socket_path()))
        idle.push_back(made);
    // The copy's queue is short: a flood cannot hold its descriptors in it either.
    QVERIFY2(idle.size() < 100, QByteArray::number(qulonglong(idle.size())).constData());
    const auto started = std::chrono::steady_clock::now();
    QTest::qWait(500);
    const int held_by_the_copy = open_descriptors() - before - int(idle.size());
    QVERIFY2(held_by_the_copy > 0 && held_by_the_copy <= 8,
             QByteArray::number(held_by_the_copy).constData());

    const auto all_dropped = [&] {
        for (const int connection : idle)
            if (!dropped(connection))
                return false;
        return true;
    };
    QTRY_VERIFY_WITH_TIMEOUT(all_dropped(), 60000);
    // None of them was dropped before its time.
    QVERIFY(std::chrono::steady_clock::now() - started >= std::chrono::milliseconds(1500));
    for (const int connection : idle)
        ::close(connection);
    QTRY_COMPARE(open_descriptors(), before);

    std::future<session_lock> second = start_beside(place());
    QTRY_VERIFY_WITH_TIMEOUT(has_ended(second), 30000);
    QVERIFY(second.get().handed_over);
}

// With no descriptor left the copy cannot take a connection: it says so once, and answers the
// start that waits as soon as it can again.
void test_session_lock::listens_again_after_a_failed_accept()
{
    session_lock first;
    run_as_the_only_copy(first);
    const int waiting = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const sockaddr_un address = address_of(socket_path());

    const QByteArray error = standard_error_of([&] {
        const all_descriptors_taken none_left;
        QCOMPARE(::connect(waiting, reinterpret_cast<const sockaddr *>(&address), sizeof address),
                 0);
        QCOMPARE(::send(waiting, "", 0, MSG_NOSIGNAL), ssize_t(0));
        ::shutdown(waiting, SHUT_WR);
        // Long enough for several tries.
        QTest::qWait(3500);
    });
    QVERIFY2(error == "shutdown-timer: cannot answer later starts for now (Too many open files); "
                      "trying again\n",
             error.constData());
    QTRY_VERIFY_WITH_TIMEOUT(answered(waiting), 30000);
    ::close(waiting);
}

void test_session_lock::removed_files_are_made_again_data()
{
    QTest::addColumn<QStringList>("removed");

    QTest::newRow("lock and socket") << QStringList{"shutdown-timer.lock", "shutdown-timer.socket"};
    QTest::newRow("lock") << QStringList{"shutdown-timer.lock"};
    QTest::newRow("socket") << QStringList{"shutdown-timer.socket"};
}

// A clean-up of the runtime folder removes the lock, the socket or both while a copy runs: the copy
// makes them again, and a later start still hands over to it rather than opening a second window.
void test_session_lock::removed_files_are_made_again()
{
    QFETCH(QStringList, removed);
    session_lock first;
    run_as_the_only_copy(first);
    const QString lock_path = runtime->filePath(QStringLiteral("shutdown-timer.lock"));
    const auto inode_at = [](const QString &path) {
        struct stat status = {};
        return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
    };
    const ino_t lock_before = inode_at(lock_path);
    const ino_t socket_before = inode_at(socket_path());
    for (const QString &name : removed)
        QVERIFY(QFile::remove(runtime->filePath(name)));

    QTRY_VERIFY(QFile::exists(lock_path) && QFile::exists(socket_path()));
    QCOMPARE(inode_at(lock_path) != lock_before, removed.contains("shutdown-timer.lock"));
    QCOMPARE(inode_at(socket_path()) != socket_before, removed.contains("shutdown-timer.socket"));
    std::future<session_lock> second = start_beside(place());
    QTRY_VERIFY_WITH_TIMEOUT(has_ended(second), 30000);
    QVERIFY(second.get().handed_over);
}

// A clean-up of the runtime folder removed the lock and the socket while a copy ran, and a start
// made its own before the copy could, and opened a second window. Closing the first copy took the
// second's socket away, and the start after that waited its 10 s and opened a third window.
void test_session_lock::closing_copy_leaves_another_copys_socket()
{
    session_lock first;
    run_as_the_only_copy(first);
    QPointer<QWidget> first_window = window;
    QVERIFY(QFile::remove(runtime->filePath(QStringLiteral("shutdown-timer.lock"))));
    QVERIFY(QFile::remove(socket_path()));

    session_lock second;
    run_as_the_only_copy(second);
    QVERIFY(window != first_window);
    // The first copy finds the new lock taken: it leaves the files to the second and stops
    // watching them.
    const QByteArray said =
        standard_error_of([&] { QTRY_VERIFY(!first_window->findChild<QFileSystemWatcher *>()); });
    QVERIFY2(said.contains("the session's lock is gone and cannot be made again (another copy has "
                           "taken the lock)"),
             said.constData());
    delete first_window;
    first = {};
    QVERIFY(QFile::exists(socket_path()));

    std::future<session_lock> third = start_beside(place());
    QTRY_VERIFY_WITH_TIMEOUT(has_ended(third), 30000);
    QVERIFY(third.get().handed_over);
}

QTEST_MAIN(test_session_lock)
#include "test_session_lock.moc"

// Built with ThreadSanitizer only, and run to see it report: a real race between a thread that
// queues a lambda on the GUI thread and that lambda's body must still be found with the
// suppressions of tsan_suppressions.txt in force, so that they hide nothing of our own.
#include <QCoreApplication>
#include <QMetaObject>

#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const auto count = std::make_shared<int>(0);
    const auto read = std::make_shared<std::atomic<bool>>(false);
    std::thread sender([count, read] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [count, read] {
                std::printf("count %d\n", *count);
                *read = true;
                QCoreApplication::quit();
            },
            Qt::QueuedConnection);
        *count = 1; // unguarded, while the GUI thread may be reading it
        // Alive until then, so that nothing Qt does at the thread's end orders the two.
        while (!*read)
            std::this_thread::yield();
    });
    const int status = QCoreApplication::exec();
    sender.join();
    return status;
}

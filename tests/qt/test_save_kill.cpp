#include "test_seed.h"

#include "settings/settings_store.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <thread>

namespace
{

// Each child's durations lie in a range of their own, so a file tells which child wrote it.
constexpr qint64 range_of_one_child = 1'000'000'000'000;

const QRegularExpression whole_text(QStringLiteral("^time=(\\d+)$"));

QString contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll())
                                          : QStringLiteral("<unreadable>");
}

// What a kill left beside the settings file, taken away so the next kill starts clean.
struct leftovers {
    QStringList names;
    int whole_texts = 0;
};

leftovers take_leftovers(const QDir &folder)
{
    leftovers found;
    const QStringList names =
        folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (name == QStringLiteral("关机.txt"))
            continue;
        found.names << name;
        if (whole_text.match(contents(folder.filePath(name))).hasMatch())
            ++found.whole_texts;
        QFile::remove(folder.filePath(name));
    }
    return found;
}

} // namespace

class test_save_kill : public QObject
{
    Q_OBJECT

  private slots:
    void killed_saves_leave_one_whole_text();
};

// A child saves in a tight loop and is killed with SIGKILL at a random moment, a few hundred
// times. After every kill the file holds exactly one whole "time=N", never an empty, partial or
// older one. A kill between the two steps that put a finished save in place (its hidden file
// gets a name beside the target, then that name replaces the target) leaves that name behind.
void test_save_kill::killed_saves_leave_one_whole_text()
{
    QRandomGenerator random(test_seed());
    const QTemporaryDir work;
    QVERIFY(work.isValid());
    const QString path = work.filePath(QStringLiteral("关机.txt"));
    QVERIFY(save_settings(path.toStdU16String(), 0));

    const QRegularExpression temporary_name(QStringLiteral("^关机\\.txt\\.\\w{6}$"));
    constexpr int kills = 300;
    int leftover_files = 0;
    int whole_leftovers = 0;
    qint64 last_seen = 0;
    for (int kill = 1; kill <= kills; ++kill) {
        const qint64 first = kill * range_of_one_child;
        QProcess child;
        child.start(QStringLiteral(SAVE_LOOP), {path, QString::number(first)});
        QVERIFY(child.waitForStarted(10000));
        // Half the kills come once the loop runs, half at any moment from the start on.
        if (random.bounded(2))
            QVERIFY(child.waitForReadyRead(10000));
        std::this_thread::sleep_for(std::chrono::microseconds(random.bounded(3000)));
        child.kill();
        QVERIFY(child.waitForFinished(10000));
        QVERIFY2(child.exitStatus() == QProcess::CrashExit, "the child stopped saving by itself");

        const QString text = contents(path);
        const QString what =
            QStringLiteral("kill %1 left '%2' after %3").arg(kill).arg(text).arg(last_seen);
        const QRegularExpressionMatch match = whole_text.match(text);
        QVERIFY2(match.hasMatch(), qPrintable(what));
        const qint64 seconds = match.captured(1).toLongLong();
        QVERIFY2(seconds >= last_seen && seconds < first + range_of_one_child, qPrintable(what));
        last_seen = seconds;

        const leftovers left = take_leftovers(QDir(work.path()));
        for (const QString &name : left.names)
            QVERIFY2(temporary_name.match(name).hasMatch(), qPrintable(name));
        leftover_files += left.names.size();
        whole_leftovers += left.whole_texts;
    }
    qInfo("%d of %d kills left a temporary file beside the settings file, %d of them holding a "
          "whole text",
          leftover_files, kills, whole_leftovers);
}

QTEST_APPLESS_MAIN(test_save_kill)
#include "test_save_kill.moc"

#pragma once

// What the in-process tests against stand-in services share: the log the stand-ins write, and the
// stand-ins themselves, a program started for one test on the buses that with_private_buses.sh
// gives the test.

#include <QFile>
#include <QIODevice>
#include <QProcess>
#include <QString>
#include <QStringList>

// The log that stand-in services write what they are asked into, and that a test's command
// runner writes into too, so that it holds the order in which things happened.
struct shared_log {
    QString path;

    QStringList lines() const
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // May be called on any thread; one write, appended whole, as the stand-ins write theirs.
    void append(const QString &line) const
    {
        QFile file(path);
        if (file.open(QIODevice::Append | QIODevice::Unbuffered))
            file.write((line + QLatin1Char('\n')).toUtf8());
    }

    int count_of(const QString &line) const { return int(lines().count(line)); }
};

// A stand-in program serving services on the test's private buses, started with the log and the
// arguments given, and gone at the end of the test.
class stand_ins
{
  public:
    stand_ins(const QString &program, const shared_log &log, const QStringList &arguments)
    {
        process.start(program, QStringList{QStringLiteral("--log"), log.path} + arguments);
        ready = process.waitForReadyRead(30000) && process.readLine().trimmed() == "ready";
    }

    ~stand_ins()
    {
        process.kill();
        process.waitForFinished();
    }

    // Sends the replies that the stand-ins hold back until told.
    void answer_now() { tell("answer"); }

    // One line on the stand-ins' standard input.
    void tell(const QByteArray &line) { process.write(line + '\n'); }

    bool ready = false;

  private:
    QProcess process;
};

#pragma once

// What the in-process tests against stand-in services share: the log the stand-ins write, and the
// stand-ins themselves, a program (STAND_IN) started for one test on the buses that
// with_private_buses.sh gives the test.

#include <QFile>
#include <QIODevice>
#include <QProcess>
#include <QString>
#include <QStringList>

// The stand-ins' log, which the command runner writes into too.
struct shared_log {
    QString path;

    QStringList lines() const
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Called on the ticker thread; one write, appended whole, as the stand-ins write theirs.
    void append(const QString &line) const
    {
        QFile file(path);
        if (file.open(QIODevice::Append | QIODevice::Unbuffered))
            file.write((line + QLatin1Char('\n')).toUtf8());
    }

    int count_of(const QString &line) const { return int(lines().count(line)); }
};

// The stand-in services for one test, started with the arguments given, gone at the end of it.
class stand_ins
{
  public:
    stand_ins(const shared_log &log, const QStringList &arguments)
    {
        process.start(QStringLiteral(STAND_IN),
                      QStringList{QStringLiteral("--log"), log.path} + arguments);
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

#pragma once

#include <QFile>
#include <QIODevice>
#include <QString>

// The stand-in services' log. Whole lines appended in one write each, so that the tests' own lines
// (the shutdown command's stand-ins) fall between them in the order things happened.
class record_log
{
  public:
    explicit record_log(const QString &path) : file(path)
    {
        if (!file.open(QIODevice::Append | QIODevice::Unbuffered))
            qFatal("cannot open the log %s", qUtf8Printable(path));
    }

    void line(const QString &text) { file.write((text + QLatin1Char('\n')).toUtf8()); }

  private:
    QFile file;
};

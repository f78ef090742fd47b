/*
 * Points the process's standard error at a file from construction until written() or the
 * destructor puts the saved descriptor back; written() does so before it reads the file.
 */
#pragma once

#include "test_files.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

// What the code under test writes on standard error while the object lives, read afterwards.
class standard_error_capture
{
  public:
    explicit standard_error_capture(const QString &file) : path(file), saved(::dup(STDERR_FILENO))
    {
        // Text still buffered belongs to the old target, so it goes out before the descriptor
        // changes.
        std::fflush(stderr);
        const int into = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT, 0600);
        ::dup2(into, STDERR_FILENO);
        ::close(into);
    }
    ~standard_error_capture() { restore(); }
    standard_error_capture(const standard_error_capture &) = delete;
    standard_error_capture &operator=(const standard_error_capture &) = delete;

    QByteArray written()
    {
        restore();
        return contents(path);
    }

  private:
    void restore()
    {
        // Negative once restored, so the destructor does nothing after written().
        if (saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
        saved = -1;
    }

    QString path;
    int saved;
};

// The child that test_save_kill kills at random moments: it saves the settings file over and over,
// each time with the next duration, and says "saving" once its first save is done.
//   save_loop PATH FIRST-SECONDS
#include "settings/settings_store.h"

#include <QByteArray>
#include <QString>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fputs("usage: save_loop PATH FIRST-SECONDS\n", stderr);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    qint64 seconds = QByteArray(argv[2]).toLongLong();
    if (!save_settings(path, seconds))
        return 1;
    std::puts("saving");
    std::fflush(stdout);
    for (;;) {
        if (!save_settings(path, ++seconds))
            return 1;
    }
}

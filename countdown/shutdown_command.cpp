#include "shutdown_command.h"

#include <cstdlib>

QString shutdown_command()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("shutdown -s -t 0 ");
#elif defined(Q_OS_MACOS)
    // Asks the system to shut down as the logged-in user would, without administrator rights.
    return QStringLiteral("osascript -e 'tell application \"System Events\" to shut down'");
#else
    // systemctl powers off for the user of the active desktop session without root; shutdown is
    // the fallback for systems without systemd.
    return QStringLiteral("systemctl poweroff || shutdown -h now");
#endif
}

void run_in_command_processor(const QString &command)
{
    [[maybe_unused]] const int exit_status = std::system(command.toLocal8Bit().constData());
}

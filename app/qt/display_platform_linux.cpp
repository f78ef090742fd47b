#include "display_platform.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdio>

bool choose_display_platform()
{
    // A platform the user chose stands, such as offscreen, which needs no display.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return true;
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    // Qt tries each in turn: X, when the compositor named does not answer.
    if (wayland)
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("wayland;xcb"));
    if (wayland || !qEnvironmentVariableIsEmpty("DISPLAY"))
        return true;
    std::fputs("no graphical display: start shutdown-timer from a desktop session\n", stderr);
    return false;
}

#include "display_platform.h"

#include "text/diagnostic_line.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{

// The compositor's socket: WAYLAND_DISPLAY itself when it is a path, else that name in the
// session's runtime folder.
QByteArray wayland_socket_path()
{
    const QByteArray name = qgetenv("WAYLAND_DISPLAY");
    if (name.startsWith('/'))
        return name;
    return qgetenv("XDG_RUNTIME_DIR") + '/' + name;
}

// Whether a compositor takes connections on the socket that WAYLAND_DISPLAY names.
bool compositor_answers()
{
    const QByteArray path = wayland_socket_path();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0)
        return false;
    const bool connected =
        ::connect(probe, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(probe);
    return connected;
}

} // namespace

bool choose_display_platform()
{
    // A platform the user chose stands, such as offscreen, which needs no display.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return true;
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    // Qt tries each in turn: X, when the compositor named does not answer.
    if (wayland)
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("wayland;xcb"));
    if (!qEnvironmentVariableIsEmpty("DISPLAY") || (wayland && compositor_answers()))
        return true;
    write_diagnostic_line(u"no graphical display: start shutdown-timer from a desktop session");
    return false;
}

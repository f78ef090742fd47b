#include "display_platform.h"

#include "text/diagnostic_line.h"
#include "text/text_encoding.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QStringList>
#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>
#include <xcb/xcb.h>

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

// Whether a plugin serves the platform: Qt knows a plugin by the keys in its metadata, which it
// reads without loading the plugin.
bool plugin_serves(const QString &plugin, const QString &platform)
{
    const QJsonObject metadata = QPluginLoader(plugin).metaData();
    const QJsonArray keys = metadata.value(QStringLiteral("MetaData"))
                                .toObject()
                                .value(QStringLiteral("Keys"))
                                .toArray();
    const auto is_platform = [&platform](const QJsonValue &key) {
        return key.toString().compare(platform, Qt::CaseInsensitive) == 0;
    };
    return std::any_of(keys.begin(), keys.end(), is_platform);
}

// Whether a platform plugin for Wayland is where Qt looks for one: the folder that
// QT_QPA_PLATFORM_PLUGIN_PATH names, then "platforms" in each of Qt's plugin folders.
bool wayland_plugin_installed()
{
    QStringList folders;
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM_PLUGIN_PATH"))
        folders.append(qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH"));
    for (const QString &plugin_folder : QCoreApplication::libraryPaths())
        folders.append(plugin_folder + QStringLiteral("/platforms"));
    for (const QString &folder : std::as_const(folders)) {
        const QDir plugins(folder);
        for (const QString &file : plugins.entryList(QDir::Files))
            if (plugin_serves(plugins.filePath(file), QStringLiteral("wayland")))
                return true;
    }
    return false;
}

// Whether the X server that DISPLAY names takes a connection, its authorisation included: Qt's X
// plugin aborts the program when it cannot connect.
bool x_server_answers()
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const bool connected = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return connected;
}

// The one line for a start with nothing to show the window on.
void say_why_none(bool compositor, const QByteArray &x_display)
{
    if (compositor)
        write_diagnostic_line(u"no graphical display: Qt's Wayland platform plugin (Debian's "
                              u"qt6-wayland) is not installed, and there is no X display");
    else if (!x_display.isEmpty())
        write_diagnostic_line(u"no graphical display: no X server answers at " +
                              decode_utf8_replacing(x_display.toStdString()));
    else
        write_diagnostic_line(u"no graphical display: start shutdown-timer from a desktop session");
}

} // namespace

bool choose_display_platform()
{
    // A platform the user chose stands, such as offscreen, which needs no display.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return true;
    const QByteArray x_display = qgetenv("DISPLAY");
    const bool compositor = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && compositor_answers();
    // Qt tries each in turn, X when Wayland fails all the same.
    if (compositor && wayland_plugin_installed()) {
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("wayland;xcb"));
        return true;
    }
    // Named, since Qt would otherwise try Wayland alone in a session that says it is Wayland's.
    if (!x_display.isEmpty() && x_server_answers()) {
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb"));
        return true;
    }
    say_why_none(compositor, x_display);
    return false;
}

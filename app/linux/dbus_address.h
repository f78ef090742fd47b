#pragma once

#include <QDBusMessage>
#include <QVariantList>

// Where a D-Bus service answers: its name on the bus, the object's path and the interface.
struct dbus_address {
    const char *service;
    const char *path;
    const char *interface;
};

// A call of one of the address's methods; the bus may start the service for it unless told not to.
QDBusMessage method_call(const dbus_address &address, const char *method,
                         const QVariantList &arguments = {});

// "service method(arguments)", as the program's log names a call.
QString described_call(const dbus_address &address, const char *method,
                       const QVariantList &arguments = {});

// Every service the program talks to, each named once. A name that is also the interface's is
// spelled once and used for both.
namespace dbus_services
{
inline constexpr char bus_name[] = "org.freedesktop.DBus";
inline constexpr dbus_address bus{bus_name, "/org/freedesktop/DBus", bus_name};

inline constexpr char notifications_name[] = "org.freedesktop.Notifications";
inline constexpr dbus_address notifications{notifications_name, "/org/freedesktop/Notifications",
                                            notifications_name};

inline constexpr char gnome_session_name[] = "org.gnome.SessionManager";
inline constexpr dbus_address gnome_session{gnome_session_name, "/org/gnome/SessionManager",
                                            gnome_session_name};

inline constexpr dbus_address xfce_session{"org.xfce.SessionManager", "/org/xfce/SessionManager",
                                           "org.xfce.Session.Manager"};

inline constexpr char lxqt_session_name[] = "org.lxqt.session";
inline constexpr dbus_address lxqt_session{lxqt_session_name, "/LXQtSession", lxqt_session_name};

inline constexpr dbus_address ksmserver{"org.kde.ksmserver", "/KSMServer",
                                        "org.kde.KSMServerInterface"};
inline constexpr char kde_shutdown_name[] = "org.kde.Shutdown";
inline constexpr dbus_address kde_shutdown{kde_shutdown_name, "/Shutdown", kde_shutdown_name};

inline constexpr dbus_address logind{"org.freedesktop.login1", "/org/freedesktop/login1",
                                     "org.freedesktop.login1.Manager"};

inline constexpr dbus_address power_management{"org.freedesktop.PowerManagement",
                                               "/org/freedesktop/PowerManagement/Inhibit",
                                               "org.freedesktop.PowerManagement.Inhibit"};
} // namespace dbus_services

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

// The same, addressed to one owner of the service's name (its unique name on the bus) rather than
// to whoever owns the name when the call arrives.
QDBusMessage method_call_to(const QString &owner, const dbus_address &address, const char *method,
                            const QVariantList &arguments = {});

// "service method(arguments)", as the program's log names a call.
QString described_call(const dbus_address &address, const char *method,
                       const QVariantList &arguments = {});

// Every service the program talks to, each named once. A name that is also the interface's is
// spelled once and used for both.
namespace dbus_services
{
inline constexpr char bus_name[] = "org.freedesktop.DBus";
// Every object's own interface that says what the object has.
inline constexpr char introspectable[] = "org.freedesktop.DBus.Introspectable";
inline constexpr dbus_address bus{bus_name, "/org/freedesktop/DBus", bus_name};

inline constexpr char notifications_name[] = "org.freedesktop.Notifications";
inline constexpr dbus_address notifications{notifications_name, "/org/freedesktop/Notifications",
                                            notifications_name};

inline constexpr char gnome_session_name[] = "org.gnome.SessionManager";
inline constexpr dbus_address gnome_session{gnome_session_name, "/org/gnome/SessionManager",
                                            gnome_session_name};

// Budgie's end-session dialog, which gnome-session opens on Budgie: asked only whether it runs.
inline constexpr char budgie_end_session_dialog[] = "org.budgie_desktop.Session.EndSessionDialog";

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
// The desktop portal: one service, an object for its interfaces, and one for each request.
inline constexpr char portal_name[] = "org.freedesktop.portal.Desktop";
inline constexpr char portal_path[] = "/org/freedesktop/portal/desktop";
inline constexpr dbus_address portal_inhibit{portal_name, portal_path,
                                             "org.freedesktop.portal.Inhibit"};
inline constexpr dbus_address portal_registry{portal_name, portal_path,
                                              "org.freedesktop.host.portal.Registry"};
inline constexpr char portal_request_interface[] = "org.freedesktop.portal.Request";
} // namespace dbus_services

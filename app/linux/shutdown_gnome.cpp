#include "shutdown_routes.h"

#include "app/linux/dbus_call.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QXmlStreamReader>

namespace
{

const QString manager_interface = QStringLiteral("org.gnome.SessionManager");

shutdown_call session_manager_call(const char *method)
{
    return {"org.gnome.SessionManager",
            "/org/gnome/SessionManager",
            "org.gnome.SessionManager",
            method,
            {}};
}

// GNOME, Budgie, MATE and Cinnamon all own the name; only MATE's and Cinnamon's have
// RequestShutdown, which powers off without a dialog of its own.
bool lists_request_shutdown(const QDBusMessage &introspection)
{
    if (!answers_with(introspection, "s"))
        return false;
    QXmlStreamReader xml(introspection.arguments().constFirst().toString());
    QString interface; // a method element stands inside its interface element
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = xml.attributes().value(QLatin1String("name"));
        if (xml.name() == QLatin1String("interface"))
            interface = name.toString();
        else if (xml.name() == QLatin1String("method") && interface == manager_interface &&
                 name == QLatin1String("RequestShutdown"))
            return true;
    }
    return false;
}

} // namespace

void ask_gnome_session_manager(QObject *context, const route_done &done)
{
    QDBusMessage introspect = QDBusMessage::createMethodCall(
        manager_interface, QStringLiteral("/org/gnome/SessionManager"),
        QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"));
    introspect.setAutoStartService(false);
    call_async(context, QDBusConnection::sessionBus(), introspect,
               [context, done](const QDBusMessage &reply) {
                   if (is_absent(reply)) {
                       done({route_end::absent, {}, {}});
                       return;
                   }
                   // Every owner of the name has Shutdown, so a manager that does not tell
                   // what it has is asked for that. MATE's RequestShutdown logs out without
                   // powering off when it cannot power off, so it is asked first.
                   const char *method =
                       lists_request_shutdown(reply) ? "RequestShutdown" : "Shutdown";
                   ask_whether_it_can(
                       context,
                       {"org.gnome.SessionManager", "/org/gnome/SessionManager",
                        "org.gnome.SessionManager", "CanShutdown"},
                       [context, done, method] {
                           place_shutdown_call(context, session_manager_call(method), done);
                       },
                       done);
               });
}

#include "shutdown_routes.h"

#include "app/linux/dbus_address.h"
#include "app/linux/dbus_call.h"
#include "app/qt_text/qt_text.h"
#include "text/diagnostic_line.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QTimer>
#include <QXmlStreamReader>

#include <chrono>
#include <memory>

namespace
{

const dbus_address &session_manager = dbus_services::gnome_session;

shutdown_call session_manager_call(const char *method)
{
    return {session_manager, method, {}};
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
        else if (xml.name() == QLatin1String("method") &&
                 interface == QLatin1String(session_manager.interface) &&
                 name == QLatin1String("RequestShutdown"))
            return true;
    }
    return false;
}

// Budgie's end-session dialog, which gnome-session opens for Shutdown() after it has asked the
// programs to end, has no countdown: left alone it never confirms, where GNOME Shell's confirms
// after the 60 s that gnome-session hands it.
const QString budgie_dialog = QLatin1String(dbus_services::budgie_end_session_dialog);
constexpr std::chrono::seconds budgie_confirms_after{60};

// While gnome-session's dialog is up, a second Shutdown() moves it on from asking to ending the
// session, as the dialog's own confirmation does. Had the user cancelled meanwhile, it would only
// open the dialog again: it never logs out. Its answer tells nothing the first one does not.
void confirm_for_budgie(const std::shared_ptr<bool> &answered)
{
    if (*answered)
        return;
    write_diagnostic_line(u"Budgie's dialog does not confirm by itself: asking " +
                          to_u16string(described_call(session_manager, "Shutdown")) + u" again");
    call_and_forget(QDBusConnection::sessionBus(),
                    method_call(dbus_services::gnome_session, "Shutdown"));
}

// Shutdown(), which shows the desktop's end-session dialog and answers when the session ends or
// the user cancels; on Budgie it is confirmed after the time GNOME Shell's dialog gives.
void shut_down_through_the_dialog(QObject *context, const route_done &done)
{
    auto on_budgie = [context, done](bool budgie) {
        auto answered = std::make_shared<bool>(false);
        auto on_answer = [done, answered](const route_report &report) {
            *answered = true;
            done(report);
        };
        place_shutdown_call(context, session_manager_call("Shutdown"), on_answer);
        if (budgie)
            QTimer::singleShot(budgie_confirms_after, context,
                               [answered] { confirm_for_budgie(answered); });
    };
    ask_whether_it_runs(context, budgie_dialog, on_budgie);
}

} // namespace

void ask_gnome_session_manager(QObject *context, const route_done &done)
{
    QDBusMessage introspect =
        method_call({session_manager.service, session_manager.path, dbus_services::introspectable},
                    "Introspect");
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
                       context, {session_manager, "CanShutdown"},
                       [context, done, method] {
                           if (method == QLatin1String("Shutdown"))
                               shut_down_through_the_dialog(context, done);
                           else
                               place_shutdown_call(context, session_manager_call(method), done);
                       },
                       done);
               });
}

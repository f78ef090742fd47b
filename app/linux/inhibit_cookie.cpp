#include "inhibit_routes.h"

#include "app/linux/dbus_call.h"
#include "app/linux/keep_awake.h"
#include "app/qt_text/qt_text.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantList>

namespace
{

// A service on the session bus that answers a request with a cookie, and lets go of the hold
// when given the cookie back.
struct cookie_service {
    dbus_address address;
    const char *take_method;
    const char *release_method;
};

// A service that drops every hold of a caller whose connection to the bus ends: after an exit or
// a crash nothing is left held.
void ask_for_cookie(QObject *context, const route_answer &answer, const cookie_service &service,
                    const QVariantList &arguments)
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    call_async(context, bus, method_call(service.address, service.take_method, arguments),
               [answer, service, bus](const QDBusMessage &reply) {
                   if (!answers_with(reply, "u")) {
                       answer.not_held();
                       return;
                   }
                   const uint cookie = reply.arguments().constFirst().toUInt();
                   answer.held([service, bus, cookie] {
                       call_and_forget(
                           bus, method_call(service.address, service.release_method, {cookie}));
                   });
               });
}

constexpr cookie_service session_manager{dbus_services::gnome_session, "Inhibit", "Uninhibit"};
constexpr cookie_service power_management{dbus_services::power_management, "Inhibit", "UnInhibit"};

constexpr uint no_window = 0;

} // namespace

void ask_session_manager(QObject *context, const route_answer &answer)
{
    ask_for_cookie(
        context, answer, session_manager,
        {to_qstring(awake_program_name), no_window, to_qstring(awake_reason), suspend_flag});
}

void ask_power_management(QObject *context, const route_answer &answer)
{
    ask_for_cookie(context, answer, power_management,
                   {to_qstring(awake_program_name), to_qstring(awake_reason)});
}

/*
 * Asks Xfce's CanShutdown first and places Shutdown only when that question does not end the
 * route.
 */
#include "shutdown_routes.h"

void ask_xfce(QObject *context, const route_done &done)
{
    const dbus_address session = dbus_services::xfce_session;
    const auto shut_down = [context, done, session] {
        place_shutdown_call(context, {session, "Shutdown", {false}}, done);
    };
    ask_whether_it_can(context, {session, "CanShutdown"}, shut_down, done);
}

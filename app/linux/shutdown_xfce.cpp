#include "shutdown_routes.h"

void ask_xfce(QObject *context, const route_done &done)
{
    const char *service = "org.xfce.SessionManager";
    const char *path = "/org/xfce/SessionManager";
    const char *interface = "org.xfce.Session.Manager";
    ask_whether_it_can(
        context, {service, path, interface, "CanShutdown"},
        [=] {
            place_shutdown_call(context, {service, path, interface, "Shutdown", {false}}, done);
        },
        done);
}

/*
 * Places a single call to Xfce's session manager; may_start stays false, so one that isn't running
 * is reported absent, not started.
 */
#include "shutdown_routes.h"

void ask_xfce(QObject *context, const route_done &done)
{
    place_shutdown_call(context,
                        {"org.xfce.SessionManager",
                         "/org/xfce/SessionManager",
                         "org.xfce.Session.Manager",
                         "Shutdown",
                         {false}},
                        done);
}

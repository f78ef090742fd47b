#include "shutdown_routes.h"

#include "app/linux/dbus_address.h"
#include "app/linux/dbus_call.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>

namespace
{

using dbus_services::kde_shutdown;
using dbus_services::ksmserver;

// Plasma 5.15 and later: saves the session, has the programs close, then powers off.
const shutdown_call logout_and_shutdown{kde_shutdown, "logoutAndShutdown", {}, true};
// Older Plasma 5: no confirmation (0), halt (2), now (2). Plasma 6 has no such method.
const shutdown_call ksmserver_logout{ksmserver, "logout", {0, 2, 2}};

void ask_bus(QObject *context, const char *method, const QVariantList &arguments,
             std::function<void(const QDBusMessage &reply)> on_reply)
{
    call_async(context, QDBusConnection::sessionBus(),
               method_call(dbus_services::bus, method, arguments), std::move(on_reply));
}

void ask_shutdown_service(QObject *context, const route_done &done)
{
    place_shutdown_call(context, logout_and_shutdown, [context, done](const route_report &report) {
        if (report.end == route_end::absent)
            place_shutdown_call(context, ksmserver_logout, done);
        else
            done(report);
    });
}

// org.kde.Shutdown normally has no owner: the bus starts it for the call.
void ask_plasma(QObject *context, const route_done &done)
{
    ask_bus(context, "ListActivatableNames", {}, [context, done](const QDBusMessage &reply) {
        if (answers_with(reply, "as") && reply.arguments().constFirst().toStringList().contains(
                                             QLatin1String(kde_shutdown.service)))
            ask_shutdown_service(context, done);
        else
            place_shutdown_call(context, ksmserver_logout, done);
    });
}

// Plasma 6's ksmserver has no canShutdown, and its logoutAndShutdown() ends the session before it
// asks logind, which may refuse: the user would be logged out with the machine on. Its own menu
// asks logind's CanPowerOff first, and so does this.
void ask_logind_then_plasma(QObject *context, const route_done &done)
{
    auto on_answer = [context, done](bool may, const QString &answer) {
        if (may)
            ask_plasma(context, done);
        else
            done({route_end::cannot, described_call(dbus_services::logind, "CanPowerOff"), answer});
    };
    ask_logind_whether_it_may_power_off(context, on_answer);
}

} // namespace

void ask_kde(QObject *context, const route_done &done)
{
    ask_bus(context, "NameHasOwner", {QLatin1String(ksmserver.service)},
            [context, done](const QDBusMessage &reply) {
                if (answers_with(reply, "b") && reply.arguments().constFirst().toBool())
                    ask_whether_it_can(
                        context, {ksmserver, "canShutdown"},
                        [context, done] { ask_plasma(context, done); }, done,
                        [context, done] { ask_logind_then_plasma(context, done); });
                else
                    done({route_end::absent, {}, {}});
            });
}

#include "shutdown_routes.h"

#include "app/linux/dbus_call.h"

#include <QDBusConnection>
#include <QDBusMessage>

// powerOff() ends LXQt's modules, asks its power provider and quits without a reply: a call that
// waited for one would end in NoReply, so it is sent as one that expects none. Nothing then tells
// whether anything took it, so only a session that answers canPowerOff counts as LXQt's.
void ask_lxqt(QObject *context, const route_done &done)
{
    const dbus_address session = dbus_services::lxqt_session;
    const auto power_off = [done, session] {
        const QString call = described_call(session, "powerOff");
        if (QDBusConnection::sessionBus().send(method_call(session, "powerOff")))
            done({route_end::taken, call, {}});
        else
            done({route_end::refused, call, QDBusConnection::sessionBus().lastError().message()});
    };
    ask_whether_it_can(context, {session, "canPowerOff", true}, power_off, done);
}

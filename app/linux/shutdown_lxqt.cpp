#include "shutdown_routes.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace
{

const char *const lxqt_session = "org.lxqt.session";
const char *const lxqt_path = "/LXQtSession";

} // namespace

// powerOff() ends LXQt's modules, asks its power provider and quits without a reply: a call that
// waited for one would end in NoReply, so it is sent as one that expects none. Nothing then tells
// whether anything took it, so only a session that answers canPowerOff counts as LXQt's.
void ask_lxqt(QObject *context, const route_done &done)
{
    ask_whether_it_can(
        context, {lxqt_session, lxqt_path, lxqt_session, "canPowerOff", true},
        [done] {
            const QDBusMessage power_off = QDBusMessage::createMethodCall(
                QLatin1String(lxqt_session), QLatin1String(lxqt_path), QLatin1String(lxqt_session),
                QStringLiteral("powerOff"));
            if (QDBusConnection::sessionBus().send(power_off))
                done({route_end::taken, QStringLiteral("org.lxqt.session powerOff()"), {}});
            else
                done({route_end::refused, QStringLiteral("org.lxqt.session powerOff()"),
                      QDBusConnection::sessionBus().lastError().message()});
        },
        done);
}

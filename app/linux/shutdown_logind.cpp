/*
 * Puts one CanPowerOff call to logind on the system bus and turns whatever comes back, an error
 * included, into a yes or no with words that explain it.
 */
#include "shutdown_routes.h"

#include "app/linux/dbus_address.h"
#include "app/linux/dbus_call.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>

void ask_logind_whether_it_may_power_off(QObject *context, const may_power_off &told)
{
    const QDBusMessage question = method_call(dbus_services::logind, "CanPowerOff");
    auto on_reply = [told](const QDBusMessage &reply) {
        // An error reply fails this test too, so its name and message are passed on; a non-error
        // reply of another shape gets fixed words.
        if (!answers_with(reply, "s")) {
            told(false,
                 reply.type() == QDBusMessage::ErrorMessage
                     ? QStringLiteral("failed: %1: %2").arg(reply.errorName(), reply.errorMessage())
                     : QStringLiteral("gave no answer"));
            return;
        }
        // "no" and "na" (not available here) are the other answers.
        const QString answer = reply.arguments().constFirst().toString();
        told(QStringList{QStringLiteral("yes"), QStringLiteral("challenge")}.contains(answer),
             QStringLiteral("answered ") + answer);
    };
    call_async(context, QDBusConnection::systemBus(), question, on_reply);
}

#include "inhibit_routes.h"

#include "app/linux/dbus_call.h"
#include "app/linux/keep_awake.h"
#include "app/qt_text/qt_text.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>

#include <memory>

void ask_logind(QObject *context, const route_answer &answer)
{
    const QDBusMessage call = method_call(dbus_services::logind, "Inhibit",
                                          {QStringLiteral("idle"), to_qstring(awake_program_name),
                                           to_qstring(awake_reason), QStringLiteral("block")});
    call_async(context, QDBusConnection::systemBus(), call, [answer](const QDBusMessage &reply) {
        if (!answers_with(reply, "h")) {
            answer.not_held();
            return;
        }
        // The lock lasts while the descriptor is open anywhere. Qt's other copies go with the
        // reply, and Qt opens them close-on-exec, so the shutdown command never inherits one:
        // dropping this last copy closes it and ends the lock.
        auto lock = std::make_shared<QDBusUnixFileDescriptor>(
            reply.arguments().constFirst().value<QDBusUnixFileDescriptor>());
        answer.held([lock] { *lock = QDBusUnixFileDescriptor(); });
    });
}

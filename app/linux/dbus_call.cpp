/*
 * Builds D-Bus calls from an address, places them without blocking, and checks what comes back. A
 * failure reaches the callback of call_async as an error message in place of the reply, so
 * answers_with has to pass before the arguments are read.
 */
#include "dbus_call.h"

#include <QDBusPendingCallWatcher>
#include <QObject>
#include <QStringList>
#include <QTimer>

void call_async(QObject *context, const QDBusConnection &bus, const QDBusMessage &call,
                std::function<void(const QDBusMessage &reply)> on_reply, int time_out_ms)
{
    // Without a bus Qt gives no pending call at all, so nothing would ever answer.
    if (!bus.isConnected()) {
        const QDBusMessage no_bus = call.createErrorReply(bus.lastError());
        // The zero timer runs the callback from the event loop, never inside call_async, so
        // callers meet one order of events with or without a bus.
        QTimer::singleShot(0, context,
                           [no_bus, on_reply = std::move(on_reply)] { on_reply(no_bus); });
        return;
    }
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, time_out_ms), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [on_reply = std::move(on_reply)](QDBusPendingCallWatcher *finished) {
                         // Deferred, as the watcher is still emitting its signal here.
                         finished->deleteLater();
                         on_reply(finished->reply());
                     });
}

void call_and_forget(const QDBusConnection &bus, const QDBusMessage &call)
{
    bus.call(call, QDBus::NoBlock);
}

bool answers_with(const QDBusMessage &reply, const char *signature)
{
    // The match is exact: "ss" fails a check for "s".
    return reply.type() == QDBusMessage::ReplyMessage &&
           reply.signature() == QLatin1String(signature);
}

QDBusMessage method_call(const dbus_address &address, const char *method,
                         const QVariantList &arguments)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(QLatin1String(address.service), QLatin1String(address.path),
                                       QLatin1String(address.interface), QLatin1String(method));
    call.setArguments(arguments);
    return call;
}

QString described_call(const dbus_address &address, const char *method,
                       const QVariantList &arguments)
{
    QStringList shown;
    for (const QVariant &argument : arguments)
        shown.append(argument.toString());
    // One arg call fills all three places, so a "%1" inside an argument stays as it is; 0 and true
    // show as "(0, true)".
    return QStringLiteral("%1 %2(%3)")
        .arg(QLatin1String(address.service), QLatin1String(method),
             shown.join(QStringLiteral(", ")));
}

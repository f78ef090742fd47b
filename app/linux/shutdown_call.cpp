#include "shutdown_routes.h"

#include "app/linux/dbus_address.h"
#include "app/linux/dbus_call.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>

namespace
{

// What the bus answers for a name that nobody owns.
const QStringList no_service_errors = {
    QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown"),
    QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner"),
};

// What the bus, or a service, answers for a name, an object or a method that is not there.
const QStringList absent_errors =
    no_service_errors + QStringList{
                            QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"),
                            QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface"),
                            QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
                        };

// The bus's own errors for a call whose service left the bus, or a bus that went, before any
// answer came. The call has no time-out, so NoReply means that the service has gone.
const QStringList no_answer_errors = {
    QStringLiteral("org.freedesktop.DBus.Error.NoReply"),
    QStringLiteral("org.freedesktop.DBus.Error.Disconnected"),
};

QString error_of(const QDBusMessage &reply)
{
    return reply.type() == QDBusMessage::ErrorMessage
               ? QStringLiteral("%1: %2").arg(reply.errorName(), reply.errorMessage())
               : QString();
}

route_end end_of(const QDBusMessage &reply)
{
    if (reply.type() != QDBusMessage::ErrorMessage)
        return route_end::taken;
    if (is_absent(reply))
        return route_end::absent;
    if (no_answer_errors.contains(reply.errorName()))
        return route_end::unanswered;
    return route_end::refused;
}

} // namespace

bool is_absent(const QDBusMessage &reply)
{
    return reply.type() == QDBusMessage::ErrorMessage && absent_errors.contains(reply.errorName());
}

void place_shutdown_call(QObject *context, const shutdown_call &call, const route_done &done)
{
    QDBusMessage message = method_call(call.address, call.method, call.arguments);
    message.setAutoStartService(call.may_start);
    // A session manager may hold the answer while it asks the user, for as long as the user takes;
    // a time-out would turn that into a failure.
    const auto answered = [done, name = described_call(call.address, call.method, call.arguments)](
                              const QDBusMessage &reply) {
        done({end_of(reply), name, error_of(reply)});
    };
    call_async(context, QDBusConnection::sessionBus(), message, answered, no_time_out);
}

void ask_whether_it_can(QObject *context, const can_question &question,
                        const std::function<void()> &go_on, const route_done &done,
                        const std::function<void()> &without_it)
{
    QDBusMessage message = method_call(question.address, question.method);
    message.setAutoStartService(false);
    call_async(
        context, QDBusConnection::sessionBus(), message,
        [go_on, done, without_it, only_with_the_question = question.only_with_the_question,
         name = described_call(question.address, question.method)](const QDBusMessage &reply) {
            if (reply.type() == QDBusMessage::ErrorMessage &&
                (no_service_errors.contains(reply.errorName()) ||
                 (only_with_the_question && is_absent(reply))))
                done({route_end::absent, name, error_of(reply)});
            else if (answers_with(reply, "b") && !reply.arguments().constFirst().toBool())
                done({route_end::cannot, name, QStringLiteral("answered false")});
            else if (without_it && is_absent(reply))
                without_it();
            else
                go_on();
        });
}

void ask_whether_it_runs(QObject *context, const QString &name,
                         const std::function<void(bool runs)> &told)
{
    const QDBusMessage question = method_call(dbus_services::bus, "NameHasOwner", {name});
    call_async(context, QDBusConnection::sessionBus(), question, [told](const QDBusMessage &reply) {
        told(answers_with(reply, "b") && reply.arguments().constFirst().toBool());
    });
}

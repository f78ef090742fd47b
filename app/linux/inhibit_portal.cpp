#include "inhibit_routes.h"

#include "app/linux/dbus_call.h"
#include "app/linux/keep_awake.h"
#include "app/qt_text/qt_text.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QObject>
#include <QPointer>
#include <QUuid>
#include <QVariantMap>

namespace
{

const QString portal_service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString request_interface = QStringLiteral("org.freedesktop.portal.Request");

// A token for the request's handle, unique on this connection, of the letters and digits that a
// path may hold.
QString new_token()
{
    return QStringLiteral("shutdown_timer_") +
           QString::fromLatin1(QUuid::createUuid().toByteArray(QUuid::Id128));
}

// Where the portal puts the request made with the token: known before the call, so that an
// answer the portal sends at once is not missed.
QString request_path(const QDBusConnection &bus, const QString &token)
{
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
}

QDBusMessage inhibit_call(const QString &token)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        portal_service, QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Inhibit"), QStringLiteral("Inhibit"));
    const QVariantMap options{{QStringLiteral("handle_token"), token},
                              {QStringLiteral("reason"), to_qstring(awake_reason)}};
    call.setArguments({QString(), suspend_flag, options});
    return call;
}

} // namespace

// One request to the portal. The handle comes back before the desktop has answered; the desktop
// says nothing while it holds, and sends a response other than 0 when it could not, before or
// after the handle. Closing the request lets go; the portal closes it too when this program
// leaves the bus.
class portal_request : public QObject
{
    Q_OBJECT

  public:
    portal_request(QObject *context, const QDBusConnection &bus, const route_answer &answer)
        : QObject(context), bus(bus), answer(answer)
    {
    }

    void ask()
    {
        const QString token = new_token();
        if (bus.isConnected()) {
            expected_handle = request_path(bus, token);
            listen(expected_handle);
        }
        call_async(this, bus, inhibit_call(token),
                   [this](const QDBusMessage &reply) { answered(reply); });
    }

  public slots:
    void response(uint code, const QVariantMap &)
    {
        if (code != 0)
            end_not_held();
    }

  private:
    void listen(const QString &path)
    {
        bus.connect(QString(), path, request_interface, QStringLiteral("Response"), this,
                    SLOT(response(uint, QVariantMap)));
    }

    void answered(const QDBusMessage &reply)
    {
        if (ended)
            return;
        if (!answers_with(reply, "o")) {
            end_not_held();
            return;
        }
        handle = reply.arguments().constFirst().value<QDBusObjectPath>().path();
        // A portal older than handle tokens chooses a path of its own.
        if (handle != expected_handle)
            listen(handle);
        answer.held([request = QPointer<portal_request>(this)] {
            if (request)
                request->close();
        });
    }

    void end_not_held()
    {
        if (ended)
            return;
        ended = true;
        answer.not_held();
        deleteLater();
    }

    void close()
    {
        ended = true;
        call_and_forget(bus,
                        QDBusMessage::createMethodCall(portal_service, handle, request_interface,
                                                       QStringLiteral("Close")));
        deleteLater();
    }

    QDBusConnection bus;
    const route_answer answer;
    QString expected_handle;
    QString handle;
    bool ended = false; // let go of, or never held: no more answers
};

void ask_portal(QObject *context, const route_answer &answer)
{
    (new portal_request(context, QDBusConnection::sessionBus(), answer))->ask();
}

#include "inhibit_portal.moc"

#include "inhibit_routes.h"

#include "app/linux/dbus_call.h"
#include "app/linux/desktop_entry.h"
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

// Tells the portal which program asks, by its desktop entry, so that the desktop can name it
// with the hold (xdg-desktop-portal 1.19 and later). The portal takes it only as a connection's
// first portal call, and finds the entry among the installed ones.
QDBusMessage register_call()
{
    return method_call(dbus_services::portal_registry, "Register",
                       {to_qstring(desktop_entry_name), QVariantMap()});
}

QDBusMessage inhibit_call(const QString &token)
{
    const QVariantMap options{{QStringLiteral("handle_token"), token},
                              {QStringLiteral("reason"), to_qstring(awake_reason)}};
    return method_call(dbus_services::portal_inhibit, "Inhibit",
                       {QString(), suspend_flag, options});
}

} // namespace

// One request to the portal, on a bus connection of its own: the program's shared one may have
// asked the portal before (Qt reads the desktop's settings there), and the portal names a
// connection's holds only when it is told who asks before anything else. The handle comes back
// before the desktop has answered; the desktop says nothing while it holds, and sends a response
// other than 0 when it could not, before or after the handle. Closing the request lets go; the
// portal closes it too when the connection leaves the bus.
class portal_request : public QObject
{
    Q_OBJECT

  public:
    portal_request(QObject *context, const QString &token, const route_answer &answer)
        : QObject(context), token(token),
          bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, token)), answer(answer)
    {
    }

    ~portal_request() override { QDBusConnection::disconnectFromBus(token); }

    portal_request(const portal_request &) = delete;
    portal_request &operator=(const portal_request &) = delete;

    // A portal without the registry (Debian 12's), or one that does not know the desktop entry,
    // refuses to be told: the hold is taken all the same, unnamed.
    void ask()
    {
        const auto told_or_not = [this](const QDBusMessage &) { inhibit(); };
        call_async(this, bus, register_call(), told_or_not);
    }

  public slots:
    void response(uint code, const QVariantMap &)
    {
        if (code != 0)
            end_not_held();
    }

  private:
    void inhibit()
    {
        if (bus.isConnected()) {
            expected_handle = request_path(bus, token);
            listen(expected_handle);
        }
        const auto on_reply = [this](const QDBusMessage &reply) { answered(reply); };
        call_async(this, bus, inhibit_call(token), on_reply);
    }

    void listen(const QString &path)
    {
        bus.connect(QString(), path, QLatin1String(dbus_services::portal_request_interface),
                    QStringLiteral("Response"), this, SLOT(response(uint, QVariantMap)));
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

    // The connection ends with the request, once the portal has answered: ended sooner, it could
    // leave before the call has gone.
    void close()
    {
        ended = true;
        const auto closed = [this](const QDBusMessage &) { deleteLater(); };
        call_async(
            this, bus,
            QDBusMessage::createMethodCall(QLatin1String(dbus_services::portal_name), handle,
                                           QLatin1String(dbus_services::portal_request_interface),
                                           QStringLiteral("Close")),
            closed);
    }

    const QString token; // the request's handle token and its connection's name
    QDBusConnection bus;
    const route_answer answer;
    QString expected_handle;
    QString handle;
    bool ended = false; // let go of, or never held: no more answers
};

void ask_portal(QObject *context, const route_answer &answer)
{
    (new portal_request(context, new_token(), answer))->ask();
}

#include "inhibit_portal.moc"

// Stands in for the desktop's notification service, org.freedesktop.Notifications, on the session
// bus that the tests start. It records every call in the log, one line each, and sends the signals
// a user's click makes when told to on standard input.
//
//   stand_in_notifications --log FILE [--never-answer | --hold-notify] [--no-actions]
//                          [--server-name NAME] [--replies-from-elsewhere] [--replace]
//
// --never-answer takes every call and never replies; --hold-notify holds Notify's replies back
// until a line "answer" comes on standard input; --no-actions leaves "actions" out of the
// capabilities. --replies-from-elsewhere sends the replies from a second connection of its own,
// whose unique name is not the one that owns the service and sends the signals: a reply's sender
// names no server (QtDBus 6.8 gives replies none at all). --replace takes the service's name over
// from the server that has it; each lets another take it over, and goes on running without it.
// GetServerInformation answers, and is recorded, only with --server-name, whose NAME it gives. A
// Notify that replaces an open notification keeps its id. A line "invoke ID KEY" on standard input
// sends ActivationToken(ID, "token-ID"), ActionInvoked(ID, KEY) and NotificationClosed(ID, 2), as a
// click on a button does; the log records "invoked ID KEY" once they are sent. A line "close ID
// REASON" sends NotificationClosed(ID, REASON) alone (1: it expired, 2: the user dismissed it), and
// the log records "closed ID REASON". Prints "ready" once the name is taken.

#include "record_log.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QList>
#include <QSet>
#include <QSocketNotifier>
#include <QStringList>
#include <QVariantMap>

#include <unistd.h>

#include <cstdio>
#include <utility>

namespace
{

const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");

// "image-data=WxH" when the picture's sizes and its bytes agree, else "image-data=malformed".
QString picture_shown(const QDBusArgument &data)
{
    int width = 0, height = 0, bytes_per_row = 0, bits_per_sample = 0, samples = 0;
    bool alpha = false;
    QByteArray pixels;
    data.beginStructure();
    data >> width >> height >> bytes_per_row >> alpha >> bits_per_sample >> samples >> pixels;
    data.endStructure();
    const bool whole = bits_per_sample == 8 && samples == 4 && alpha &&
                       bytes_per_row >= width * samples && pixels.size() == bytes_per_row * height;
    return whole ? QStringLiteral("image-data=%1x%2").arg(width).arg(height)
                 : QStringLiteral("image-data=malformed");
}

// The hints in the order of their names, each as name=value.
QString hints_shown(const QVariantMap &hints)
{
    QStringList shown;
    for (auto hint = hints.constBegin(); hint != hints.constEnd(); ++hint) {
        const QVariant &value = hint.value();
        if (value.canConvert<QDBusArgument>())
            shown << picture_shown(value.value<QDBusArgument>());
        else if (value.metaType().id() == QMetaType::UChar)
            shown << QStringLiteral("%1=byte:%2").arg(hint.key()).arg(value.value<uchar>());
        else
            shown << QStringLiteral("%1=%2").arg(hint.key(), value.toString());
    }
    return shown.join(QLatin1Char(' '));
}

QDBusMessage notification_signal(const char *name, const QVariantList &arguments)
{
    QDBusMessage signal = QDBusMessage::createSignal(path, interface, QLatin1String(name));
    signal.setArguments(arguments);
    return signal;
}

} // namespace

// Qt finds the D-Bus context of a call only in a class that names QDBusContext as its own base.
class notifications_stand_in : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

  public:
    enum when { at_once, notify_when_told, never };

    // replier: the connection that sends the replies; the bus's own when it is the same.
    notifications_stand_in(const QDBusConnection &bus, const QDBusConnection &replier,
                           record_log &log, when answers, bool with_actions,
                           const QString &server_name)
        : bus(bus), replier(replier), log(log), answers(answers), with_actions(with_actions),
          server_name(server_name)
    {
    }

    void send_held_replies()
    {
        for (const QDBusMessage &reply : std::exchange(held, {}))
            replier.send(reply);
    }

    // Sends what a click on the button with that key sends.
    void invoke(uint id, const QString &key)
    {
        bus.send(notification_signal("ActivationToken", {id, QStringLiteral("token-%1").arg(id)}));
        bus.send(notification_signal("ActionInvoked", {id, key}));
        bus.send(notification_signal("NotificationClosed", {id, 2u}));
        open.remove(id);
        log.line(QStringLiteral("invoked %1 %2").arg(id).arg(key));
    }

    void close(uint id, uint reason)
    {
        bus.send(notification_signal("NotificationClosed", {id, reason}));
        open.remove(id);
        log.line(QStringLiteral("closed %1 %2").arg(id).arg(reason));
    }

  public slots:
    QStringList GetCapabilities()
    {
        log.line(QStringLiteral("GetCapabilities"));
        QStringList capabilities{QStringLiteral("body"), QStringLiteral("persistence")};
        if (with_actions)
            capabilities << QStringLiteral("actions");
        return reply_or_not(capabilities);
    }

    QString GetServerInformation(QString &vendor, QString &version, QString &spec_version)
    {
        if (server_name.isEmpty()) {
            sendErrorReply(QDBusError::UnknownMethod, QStringLiteral("no server information"));
            return {};
        }
        log.line(QStringLiteral("GetServerInformation"));
        vendor = QStringLiteral("stand-in");
        version = QStringLiteral("1");
        spec_version = QStringLiteral("1.2");
        return reply_or_not(server_name, {vendor, version, spec_version});
    }

    uint Notify(const QString &app_name, uint replaces_id, const QString &app_icon,
                const QString &summary, const QString &body, const QStringList &actions,
                const QVariantMap &hints, int expire_timeout)
    {
        const uint id = replaces_id != 0 && open.contains(replaces_id) ? replaces_id : ++made;
        log.line(
            QStringLiteral("Notify %1 %2 \"%3\" %4 %5 [%6] %7 %8 -> %9")
                .arg(app_name)
                .arg(replaces_id)
                .arg(app_icon, summary, body, actions.join(QLatin1Char(',')), hints_shown(hints))
                .arg(expire_timeout)
                .arg(answers == never ? QStringLiteral("never") : QString::number(id)));
        open.insert(id);
        if (answers == notify_when_told) {
            setDelayedReply(true);
            held.append(message().createReply(id));
        }
        return reply_or_not(id);
    }

    void CloseNotification(uint id)
    {
        log.line(QStringLiteral("CloseNotification %1").arg(id));
        if (open.remove(id))
            bus.send(notification_signal("NotificationClosed", {id, 3u}));
    }

  private:
    // A stand-in that never answers holds every reply back for good; one that replies from
    // elsewhere sends the reply there itself. out: the values of the call's output arguments.
    template <typename Answer>
    Answer reply_or_not(const Answer &answer, const QVariantList &out = {})
    {
        const bool from_elsewhere = replier.baseService() != bus.baseService();
        if (answers == never || from_elsewhere)
            setDelayedReply(true);
        if (answers == at_once && from_elsewhere)
            replier.send(message().createReply(QVariantList{QVariant::fromValue(answer)} + out));
        return answer;
    }

    QDBusConnection bus;
    QDBusConnection replier;
    record_log &log;
    const when answers;
    const bool with_actions;
    const QString server_name;
    uint made = 0;
    QSet<uint> open;
    QList<QDBusMessage> held;
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser options;
    const QCommandLineOption log_option(QStringLiteral("log"), QStringLiteral("log file"),
                                        QStringLiteral("file"));
    const QCommandLineOption never_option(QStringLiteral("never-answer"),
                                          QStringLiteral("never reply"));
    const QCommandLineOption hold_option(QStringLiteral("hold-notify"),
                                         QStringLiteral("reply to Notify once told"));
    const QCommandLineOption no_actions_option(QStringLiteral("no-actions"),
                                               QStringLiteral("offer no actions"));
    const QCommandLineOption server_name_option(
        QStringLiteral("server-name"), QStringLiteral("the server's name"), QStringLiteral("name"));
    const QCommandLineOption elsewhere_option(QStringLiteral("replies-from-elsewhere"),
                                              QStringLiteral("reply from a second connection"));
    const QCommandLineOption replace_option(QStringLiteral("replace"),
                                            QStringLiteral("take the service over"));
    options.addOptions({log_option, never_option, hold_option, no_actions_option,
                        server_name_option, elsewhere_option, replace_option});
    options.process(app);

    record_log log(options.value(log_option));
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QDBusConnection replier =
        options.isSet(elsewhere_option)
            ? QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("replier"))
            : bus;
    notifications_stand_in service(
        bus, replier, log,
        options.isSet(never_option)  ? notifications_stand_in::never
        : options.isSet(hold_option) ? notifications_stand_in::notify_when_told
                                     : notifications_stand_in::at_once,
        !options.isSet(no_actions_option), options.value(server_name_option));
    const QDBusConnectionInterface::ServiceQueueOptions taking =
        options.isSet(replace_option) ? QDBusConnectionInterface::ReplaceExistingService
                                      : QDBusConnectionInterface::DontQueueService;
    if (!bus.registerObject(path, &service, QDBusConnection::ExportAllSlots) ||
        !bus.interface()->registerService(interface, taking,
                                          QDBusConnectionInterface::AllowReplacement))
        qFatal("cannot serve the notifications: %s", qUtf8Printable(bus.lastError().message()));

    // Lines may come several to a read, or one in parts.
    QSocketNotifier told(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray input;
    QObject::connect(&told, &QSocketNotifier::activated, &service, [&] {
        char bytes[256];
        const ssize_t read = ::read(STDIN_FILENO, bytes, sizeof bytes);
        if (read <= 0) {
            told.setEnabled(false);
            return;
        }
        input.append(bytes, read);
        for (qsizetype end; (end = input.indexOf('\n')) >= 0; input.remove(0, end + 1)) {
            const QStringList words = QString::fromUtf8(input.left(end)).split(QLatin1Char(' '));
            if (words.size() == 3 && words[0] == QLatin1String("invoke"))
                service.invoke(words[1].toUInt(), words[2]);
            if (words.size() == 3 && words[0] == QLatin1String("close"))
                service.close(words[1].toUInt(), words[2].toUInt());
            if (words == QStringList{QStringLiteral("answer")})
                service.send_held_replies();
        }
    });

    std::puts("ready");
    std::fflush(stdout);
    return app.exec();
}

#include "stand_in_notifications.moc"

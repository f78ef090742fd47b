#include "desktop_warning.h"

#include "app/linux/dbus_call.h"
#include "app/qt_text/qt_text.h"
#include "app/warning_body.h"
#include "app/warning_texts.h"
#include "countdown/shutdown_clock.h"
#include "text/diagnostic_line.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QIcon>
#include <QImage>
#include <QSet>
#include <QStandardPaths>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <cstdint>
#include <memory>
#include <optional>

namespace
{

const QString notifications_service = QStringLiteral("org.freedesktop.Notifications");
const QString notifications_path = QStringLiteral("/org/freedesktop/Notifications");

// The desktop entry's name, which is also its icon's name in the icon theme.
const QString desktop_entry = QStringLiteral("shutdown-timer");

constexpr uchar critical_urgency = 2;
constexpr int never_expires = 0;
constexpr int expires_at_once = 1; // milliseconds
// How long the warning waits for the service to say which notification it made before it says
// that none showed: libdbus's default call time-out. The call itself waits on: a notification that
// it names later still is kept while its warning is wanted, and closed at once when it is not.
constexpr int notify_answer_expected_ms = 25000;

// notification-daemon answers CloseNotification but leaves the bubble on the screen; a bubble
// that expires goes. Its server information names it.
const QString keeps_closed_bubbles = QStringLiteral("Notification Daemon");
constexpr int picture_size = 64;

// The buttons, each a key and its label, in the order the servers show them. "default" (a click on
// the notification itself) comes last: Budgie shows no button for the action that follows it.
QStringList warning_buttons()
{
    return {QStringLiteral("cancel"),   to_qstring(warning_texts::cancel),
            QStringLiteral("postpone"), to_qstring(warning_texts::postpone),
            QStringLiteral("default"),  to_qstring(warning_texts::show)};
}

// A call to the service by its well-known name, or to the one instance of it named.
QDBusMessage notifications_call(const char *method, const QVariantList &arguments = {},
                                const QString &service = notifications_service)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        service, notifications_path, notifications_service, QLatin1String(method));
    call.setArguments(arguments);
    return call;
}

// The install puts the icon into the hicolor theme, where the desktop finds it by name; a program
// run from its build folder has none there.
bool icon_installed()
{
    for (const char *size : {"48x48", "256x256"}) {
        const QString file =
            QStringLiteral("icons/hicolor/%1/apps/%2.png").arg(QLatin1String(size), desktop_entry);
        if (!QStandardPaths::locate(QStandardPaths::GenericDataLocation, file).isEmpty())
            return true;
    }
    return false;
}

// The picture itself, as the hint "image-data" carries it: width, height, bytes per row, alpha,
// bits per sample, samples per pixel, then the pixels, RGBA.
QVariant image_data(const QIcon &icon)
{
    const QImage image = icon.pixmap(QSize(picture_size, picture_size), 1.0)
                             .toImage()
                             .convertToFormat(QImage::Format_RGBA8888);
    QDBusArgument data;
    data.beginStructure();
    data << image.width() << image.height() << int(image.bytesPerLine()) << true << 8 << 4
         << QByteArray(reinterpret_cast<const char *>(image.constBits()),
                       qsizetype(image.sizeInBytes()));
    data.endStructure();
    return QVariant::fromValue(data);
}

} // namespace

// Hands the notification service's signals on to a function: QtDBus delivers them to slots only.
class signal_relay : public QObject
{
    Q_OBJECT

  public:
    explicit signal_relay(std::function<void(const QDBusMessage &)> handle)
        : handle(std::move(handle))
    {
    }

  public slots:
    void relay(const QDBusMessage &message) { handle(message); }

  private:
    std::function<void(const QDBusMessage &)> handle;
};

// One warning at a time. Each is numbered: an answer that comes for a warning withdrawn in the
// meantime, however late, closes what it made. The service's signals count only for the
// notification that shows and only from the server that made it.
//
// Which server that is, the bus itself says: the owner of the service's name, asked once the
// service has answered (a call to the name starts a server that D-Bus activates) and followed
// while it changes. A reply's sender says nothing: QtDBus 6.8 leaves it empty. Notify goes to
// that owner by its unique name, so that the notification is known to be its own, and closing
// goes to it too: a server that took the name over in the meantime knows nothing of the id, or
// gives it to a notification of its own.
struct desktop_warning::notifications {
    notifications(const QIcon &icon, warning_answers answers) : answers(std::move(answers))
    {
        if (icon_installed())
            app_icon = desktop_entry;
        else if (!icon.isNull())
            picture = image_data(icon);
    }

    struct notification {
        uint id;
        QString server; // the unique name of the server that made it
        QString text;
        QByteArray activation_token;
    };

    const warning_answers answers;
    QString app_icon;
    QVariant picture;
    QObject calls_in_flight; // their answers end with it
    signal_relay relay{[this](const QDBusMessage &message) { signalled(message); }};
    std::unique_ptr<QDBusServiceWatcher> owner_watch; // made when the first warning is asked for
    QString server; // the unique name of the service's owner as the bus last said; empty if none
    std::uint64_t warnings_made = 0;
    std::uint64_t wanted = 0; // the warning that is to show; none when 0
    std::optional<notification> showing;
    bool told_not_shown = false;
    // The unique names of the servers that take a bubble down only when it expires.
    QSet<QString> expire_to_take_down;

    static QDBusConnection bus() { return QDBusConnection::sessionBus(); }

    // Asks what the service can do and which server serves it, then shows the warning there:
    // buttons only where it has them.
    void show(const QString &text)
    {
        withdraw();
        wanted = ++warnings_made;
        listen();
        call_async(&calls_in_flight, bus(), notifications_call("GetCapabilities"),
                   [this, warning = wanted, text](const QDBusMessage &reply) {
                       if (warning != wanted)
                           return;
                       if (!answers_with(reply, "as")) {
                           not_shown();
                           return;
                       }
                       const QStringList can = reply.arguments().constFirst().toStringList();
                       ask_owner(warning, text, can.contains(QLatin1String("actions")));
                   });
    }

    void ask_owner(std::uint64_t warning, const QString &text, bool with_buttons)
    {
        call_async(&calls_in_flight, bus(), owner_call(),
                   [this, warning, text, with_buttons](const QDBusMessage &reply) {
                       if (warning != wanted)
                           return;
                       if (!answers_with(reply, "s")) {
                           not_shown();
                           return;
                       }
                       server = reply.arguments().constFirst().toString();
                       ask_server_name(server);
                       notify(warning, text, with_buttons, server);
                   });
    }

    static QDBusMessage owner_call()
    {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetNameOwner"));
        call.setArguments({notifications_service});
        return call;
    }

    // Asked just before Notify, of the same server, so that its answer, sent before Notify's, is
    // known by the time the notification is.
    void ask_server_name(const QString &owner)
    {
        call_async(&calls_in_flight, bus(), notifications_call("GetServerInformation", {}, owner),
                   [this, owner](const QDBusMessage &reply) {
                       if (answers_with(reply, "ssss") &&
                           reply.arguments().constFirst().toString() == keeps_closed_bubbles)
                           expire_to_take_down.insert(owner);
                   });
    }

    // owner: the server's unique name, which the notification is then known to be made by.
    void notify(std::uint64_t warning, const QString &text, bool with_buttons, const QString &owner)
    {
        const auto answered = std::make_shared<bool>(false);
        QTimer::singleShot(notify_answer_expected_ms, &calls_in_flight, [this, answered] {
            if (!*answered)
                not_shown();
        });
        call_async(
            &calls_in_flight, bus(), notify_call(text, with_buttons, 0, never_expires, owner),
            [this, warning, text, owner, answered](const QDBusMessage &reply) {
                *answered = true;
                if (!answers_with(reply, "u")) {
                    not_shown();
                    return;
                }
                const notification made{reply.arguments().constFirst().toUInt(), owner, text, {}};
                if (warning != wanted) {
                    close(made);
                    return;
                }
                showing = made;
                if (owner != server)
                    show_again_where_served();
            },
            no_time_out);
    }

    // replaces: the notification to replace, 0 for a new one.
    QDBusMessage notify_call(const QString &text, bool with_buttons, uint replaces,
                             int expire_timeout, const QString &server) const
    {
        QStringList actions;
        if (with_buttons)
            actions = warning_buttons();
        QVariantMap hints{{QStringLiteral("urgency"), QVariant::fromValue(critical_urgency)},
                          {QStringLiteral("desktop-entry"), desktop_entry}};
        if (picture.isValid())
            hints.insert(QStringLiteral("image-data"), picture);
        return notifications_call("Notify",
                                  {to_qstring(warning_texts::program_name), replaces, app_icon,
                                   to_qstring(warning_texts::title), text, actions, hints,
                                   expire_timeout},
                                  server);
    }

    void withdraw()
    {
        wanted = 0;
        if (showing)
            close(*showing);
        showing.reset();
    }

    // Where closing leaves the bubble up, it is first replaced by one without buttons that
    // expires at once; elsewhere closing alone takes it down, and nothing else shows.
    void close(const notification &shown) const
    {
        if (expire_to_take_down.contains(shown.server))
            call_and_forget(
                bus(), notify_call(shown.text, false, shown.id, expires_at_once, shown.server));
        call_and_forget(bus(), notifications_call("CloseNotification", {shown.id}, shown.server));
    }

    // Listens before the first warning is asked for, so that no answer to it is missed.
    void listen()
    {
        if (owner_watch)
            return;
        owner_watch = std::make_unique<QDBusServiceWatcher>(
            notifications_service, bus(), QDBusServiceWatcher::WatchForOwnerChange);
        const auto owner_changed = [this](const QString &, const QString &, const QString &owner) {
            server = owner;
            if (showing && showing->server != server)
                show_again_where_served();
        };
        QObject::connect(owner_watch.get(), &QDBusServiceWatcher::serviceOwnerChanged,
                         &calls_in_flight, owner_changed);
        for (const char *name : {"ActionInvoked", "NotificationClosed", "ActivationToken"})
            bus().connect(QString(), notifications_path, notifications_service, QLatin1String(name),
                          &relay, SLOT(relay(QDBusMessage)));
    }

    // The server that showed the warning has let the service's name go, or another took it over:
    // the warning shows again where the service is now served (a server that D-Bus activates is
    // started for it), and the old one's is closed, in case it still runs.
    void show_again_where_served()
    {
        const QString text = showing->text;
        show(text);
    }

    void signalled(const QDBusMessage &message)
    {
        const QVariantList arguments = message.arguments();
        if (!showing || message.service() != showing->server || arguments.size() != 2 ||
            arguments[0].toUInt() != showing->id)
            return;
        const QString member = message.member();
        if (member == QLatin1String("ActivationToken"))
            showing->activation_token = arguments[1].toString().toUtf8();
        else if (member == QLatin1String("ActionInvoked"))
            act(arguments[1].toString(), showing->activation_token);
        else if (member == QLatin1String("NotificationClosed"))
            showing.reset();
    }

    void act(const QString &key, QByteArray activation_token)
    {
        // The count is put off where it runs, and its warning goes; the window stays where it is.
        // dunst leaves a notification up after an action: it is closed here.
        if (key == QLatin1String("postpone")) {
            if (answers.postpone_count())
                withdraw();
            return;
        }
        const bool cancel = key == QLatin1String("cancel");
        if (!cancel && key != QLatin1String("default"))
            return;
        if (cancel)
            answers.cancel_count();
        answers.bring_window_forward(activation_token);
    }

    // Once per run, whatever the reason (no bus, no service, no answer): the count goes on all
    // the same.
    void not_shown()
    {
        if (told_not_shown)
            return;
        told_not_shown = true;
        write_diagnostic_line(u"no desktop notification service showed the "
                              u"warning before the shutdown; the count goes on");
    }
};

desktop_warning::desktop_warning(std::function<QIcon()> icon, warning_answers answers,
                                 std::function<std::chrono::system_clock::time_point()> now)
    : icon(std::move(icon)), answers(std::move(answers)), now(std::move(now))
{
}

desktop_warning::~desktop_warning()
{
    withdraw();
}

void desktop_warning::show(const std::u16string &text)
{
    if (!shown)
        shown = std::make_unique<notifications>(icon(), answers);
    shown->show(to_qstring(warning_body(text, shutdown_local_time(text, now()))));
}

void desktop_warning::withdraw()
{
    if (shown)
        shown->withdraw();
}

#include "desktop_warning_linux.moc"

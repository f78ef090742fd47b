#include "desktop_warning.h"

#include "app/linux/dbus_call.h"
#include "app/linux/desktop_entry.h"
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
#include <QStandardPaths>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace
{

const dbus_address &notifications_address = dbus_services::notifications;
const QString notifications_service = QLatin1String(notifications_address.service);

// The desktop entry's name, which is also its icon's name in the icon theme.
const QString desktop_entry = to_qstring(desktop_entry_name);

constexpr uchar critical_urgency = 2;
// NotificationClosed's reason for a notification that expired.
constexpr uint expired = 1;
constexpr int never_expires = 0;
constexpr int expires_at_once = 1; // milliseconds
// How long the warning waits for the service to say which notification it made before it says
// that none showed: libdbus's default call time-out. The call itself waits on: a notification that
// it names later still is kept while its warning is wanted, and closed at once when it is not.
constexpr int notify_answer_expected_ms = 25000;

// notification-daemon answers CloseNotification but leaves the bubble on the screen; a bubble
// that expires goes. Its server information names it.
const QString keeps_closed_bubbles = QStringLiteral("Notification Daemon");
// GNOME Shell brings the window forward itself when the notification is clicked, but only where
// the notification has no "default" action: with one it only tells the program, which Wayland
// then lets take the focus only with a token that GNOME 43 never sends (nor 48 for a program
// without an installed desktop entry). Its server information names it.
const QString activates_on_click = QStringLiteral("gnome-shell");
const QLatin1String click_action("default");
constexpr int picture_size = 64;

// The warning's actions, in the order sent. "default" is a click on the notification, which 显示
// labels; it comes last, as budgie-daemon shows no button for an action that follows it.
// What each does is in act().
struct warning_action {
    const char *key;
    std::u16string_view label;
};
constexpr warning_action warning_actions[] = {
    {"cancel", warning_texts::cancel},
    {"postpone", warning_texts::postpone},
    {"default", warning_texts::show},
};

// A call to the service by its well-known name, or to the one instance of it named.
QDBusMessage notifications_call(const char *method, const QVariantList &arguments = {},
                                const QString &service = notifications_service)
{
    return method_call_to(service, notifications_address, method, arguments);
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
    // body_now: the warning's text as it would show now, for a warning shown again.
    notifications(const QIcon &icon, warning_answers answers, std::chrono::milliseconds again_after,
                  std::function<QString()> body_now)
        : answers(std::move(answers)), again_after(again_after), body_now(std::move(body_now))
    {
        if (icon_installed())
            app_icon = desktop_entry;
        else if (!icon.isNull())
            picture = image_data(icon);
    }

    // The server that a warning is shown on, as far as the calls differ by it.
    struct server_ways {
        QString owner; // its unique name
        bool with_buttons = false;
        QString name; // as its server information gives it; empty when it gave none
    };

    struct notification {
        uint id;
        server_ways made_by;
        QString text;
        QByteArray activation_token;
    };

    const warning_answers answers;
    const std::chrono::milliseconds again_after;
    const std::function<QString()> body_now;
    QString app_icon;
    QVariant picture;
    QObject calls_in_flight; // their answers end with it
    signal_relay relay{[this](const QDBusMessage &message) { signalled(message); }};
    std::unique_ptr<QDBusServiceWatcher> owner_watch; // made when the first warning is asked for
    QString owner; // the unique name of the service's owner as the bus last said; empty if none
    std::uint64_t warnings_made = 0;
    std::uint64_t wanted = 0; // the warning that is to show; none when 0
    std::optional<notification> showing;
    bool told_not_shown = false;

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
                       owner = reply.arguments().constFirst().toString();
                       ask_server_name(warning, text, {owner, with_buttons, {}});
                   });
    }

    static QDBusMessage owner_call()
    {
        return method_call(dbus_services::bus, "GetNameOwner", {notifications_service});
    }

    // The server's name decides the actions sent and how the warning is taken down; a server
    // that gives none is shown the warning all the same.
    void ask_server_name(std::uint64_t warning, const QString &text, server_ways server)
    {
        const QDBusMessage call = notifications_call("GetServerInformation", {}, server.owner);
        call_async(&calls_in_flight, bus(), call,
                   [this, warning, text, server](const QDBusMessage &reply) mutable {
                       if (warning != wanted)
                           return;
                       if (answers_with(reply, "ssss"))
                           server.name = reply.arguments().constFirst().toString();
                       notify(warning, text, server);
                   });
    }

    // Notify goes to the server by its unique name, so the notification is known to be its own.
    void notify(std::uint64_t warning, const QString &text, const server_ways &server)
    {
        const auto answered = std::make_shared<bool>(false);
        QTimer::singleShot(notify_answer_expected_ms, &calls_in_flight, [this, answered] {
            if (!*answered)
                not_shown();
        });
        call_async(
            &calls_in_flight, bus(), notify_call(text, server, server.with_buttons),
            [this, warning, text, server, answered](const QDBusMessage &reply) {
                *answered = true;
                if (!answers_with(reply, "u")) {
                    not_shown();
                    return;
                }
                const notification made{reply.arguments().constFirst().toUInt(), server, text, {}};
                if (warning != wanted) {
                    close(made);
                    return;
                }
                showing = made;
                if (server.owner != owner)
                    show_again_where_served();
            },
            no_time_out);
    }

    // replaces: the notification to replace, 0 for a new one.
    QDBusMessage notify_call(const QString &text, const server_ways &server, bool with_buttons,
                             uint replaces = 0, int expire_timeout = never_expires) const
    {
        QStringList actions;
        if (with_buttons)
            for (const warning_action &action : warning_actions)
                if (action.key != click_action || server.name != activates_on_click)
                    actions << QLatin1String(action.key) << to_qstring(action.label);
        QVariantMap hints{{QStringLiteral("urgency"), QVariant::fromValue(critical_urgency)},
                          {QStringLiteral("desktop-entry"), desktop_entry}};
        if (picture.isValid())
            hints.insert(QStringLiteral("image-data"), picture);
        return notifications_call("Notify",
                                  {to_qstring(warning_texts::program_name), replaces, app_icon,
                                   to_qstring(warning_texts::title), text, actions, hints,
                                   expire_timeout},
                                  server.owner);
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
        if (shown.made_by.name == keeps_closed_bubbles)
            call_and_forget(
                bus(), notify_call(shown.text, shown.made_by, false, shown.id, expires_at_once));
        call_and_forget(bus(),
                        notifications_call("CloseNotification", {shown.id}, shown.made_by.owner));
    }

    // Listens before the first warning is asked for, so that no answer to it is missed.
    void listen()
    {
        if (owner_watch)
            return;
        owner_watch = std::make_unique<QDBusServiceWatcher>(
            notifications_service, bus(), QDBusServiceWatcher::WatchForOwnerChange);
        const auto owner_changed = [this](const QString &, const QString &, const QString &now) {
            owner = now;
            if (showing && showing->made_by.owner != owner)
                show_again_where_served();
        };
        QObject::connect(owner_watch.get(), &QDBusServiceWatcher::serviceOwnerChanged,
                         &calls_in_flight, owner_changed);
        for (const char *name : {"ActionInvoked", "NotificationClosed", "ActivationToken"})
            bus().connect(QString(), QLatin1String(notifications_address.path),
                          QLatin1String(notifications_address.interface), QLatin1String(name),
                          &relay, SLOT(relay(QDBusMessage)));
    }

    // The server that showed the warning has let the service's name go, or another took it over:
    // the warning shows again where the service is now served (a server that D-Bus activates is
    // started for it), and the old one's is closed, in case it still runs.
    void show_again_where_served() { show(body_now()); }

    // Once the warning has expired, as long as it is still wanted and nothing else showed it.
    void show_again_later()
    {
        const auto again = [this, warning = wanted] {
            if (warning == wanted && !showing)
                show(body_now());
        };
        QTimer::singleShot(again_after, &calls_in_flight, again);
    }

    void signalled(const QDBusMessage &message)
    {
        const QVariantList arguments = message.arguments();
        if (!showing || message.service() != showing->made_by.owner || arguments.size() != 2 ||
            arguments[0].toUInt() != showing->id)
            return;
        const QString member = message.member();
        if (member == QLatin1String("ActivationToken"))
            showing->activation_token = arguments[1].toString().toUtf8();
        else if (member == QLatin1String("ActionInvoked"))
            act(arguments[1].toString(), showing->activation_token);
        else if (member == QLatin1String("NotificationClosed"))
            closed_by_server(arguments[1].toUInt());
    }

    // A warning that expired, where the server was asked to keep it until dismissed (Budgie's
    // lets it go after some 6 s), shows again later; one the user dismissed does not.
    void closed_by_server(uint reason)
    {
        showing.reset();
        if (reason == expired && wanted != 0)
            show_again_later();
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
        if (!cancel && key != click_action)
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
                                 std::function<std::chrono::system_clock::time_point()> now,
                                 std::chrono::milliseconds again_after)
    : icon(std::move(icon)), answers(std::move(answers)), now(std::move(now)),
      again_after(again_after)
{
}

desktop_warning::~desktop_warning()
{
    withdraw();
}

void desktop_warning::show(const std::u16string &text)
{
    if (!shown)
        shown = std::make_unique<notifications>(icon(), answers, again_after,
                                                [this] { return body(answers.count_text()); });
    shown->show(body(text));
}

QString desktop_warning::body(const std::u16string &text) const
{
    return to_qstring(warning_body(text, shutdown_local_time(text, now())));
}

void desktop_warning::withdraw()
{
    if (shown)
        shown->withdraw();
}

#include "desktop_warning_linux.moc"

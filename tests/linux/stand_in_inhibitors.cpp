// Stands in for the services that hold off idle suspend, on the buses that the tests start: GNOME's
// session manager, the desktop portal and org.freedesktop.PowerManagement on the session bus,
// logind on the system bus. Each records what it is asked, what it hands out and when that is let
// go, one line each, in the log; logind hands out a real file descriptor and records when the
// caller's last copy of it is closed.
//
//   stand_in_inhibitors --log FILE [--never-answer | --answer-when-told] [--portal-refuses]
//   [--portal-without-registry] ROUTE... ROUTE: session-manager, portal, power-management or logind
//
// --never-answer leaves every request without a reply; --answer-when-told holds the replies back
// until a line comes on standard input;
// --portal-refuses has the portal answer 2 (the desktop failed) before it hands out the handle.
// The portal knows its host callers by the app id each registers before its other portal calls
// (org.freedesktop.host.portal.Registry, as Debian 13's does), and records it with each hold;
// --portal-without-registry leaves the registry out, as Debian 12's portal does.
// Prints "ready" once every name is taken.

#include "record_log.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QDBusUnixFileDescriptor>
#include <QHash>
#include <QList>
#include <QMultiHash>
#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <utility>

namespace
{

// When the stand-ins answer: at once, only once told to on standard input (a line each time), or
// never.
class answer_policy
{
  public:
    enum when { at_once, when_told, never };

    explicit answer_policy(when answers) : answers(answers)
    {
        if (answers != when_told)
            return;
        auto *told = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &waiting_room);
        QObject::connect(told, &QSocketNotifier::activated, &waiting_room,
                         [this] { send_waiting(); });
    }

    void send(const QDBusConnection &bus, const QDBusMessage &reply)
    {
        if (answers == at_once)
            bus.send(reply);
        if (answers == when_told)
            waiting.append({bus, reply});
    }

    bool answers_ever() const { return answers != never; }

    QString shown(const QString &handed_out) const
    {
        return answers == never ? QStringLiteral("never") : handed_out;
    }

  private:
    void send_waiting()
    {
        char line[64];
        if (::read(STDIN_FILENO, line, sizeof line) <= 0)
            return;
        for (const auto &[bus, reply] : std::exchange(waiting, {}))
            bus.send(reply);
    }

    const when answers;
    QObject waiting_room;
    QList<std::pair<QDBusConnection, QDBusMessage>> waiting;
};

// What a stand-in has handed out and not yet had back, by caller. When a caller leaves the bus,
// by exit or crash, what it still holds is recorded as let go with it.
class holds_by_caller : public QObject
{
  public:
    holds_by_caller(const QDBusConnection &bus, record_log &log, QString route)
        : watcher(QString(), bus, QDBusServiceWatcher::WatchForUnregistration), log(log),
          route(std::move(route))
    {
        connect(&watcher, &QDBusServiceWatcher::serviceUnregistered, this,
                [this](const QString &caller) { caller_gone(caller); });
    }

    void add(const QString &caller, const QString &hold)
    {
        watcher.addWatchedService(caller);
        holds.insert(caller, hold);
    }

    // False when the hold was never handed out or is gone already.
    bool remove(const QString &caller, const QString &hold) { return holds.remove(caller, hold); }

  private:
    void caller_gone(const QString &caller)
    {
        for (const QString &hold : holds.values(caller))
            log.line(QStringLiteral("%1 caller-gone %2").arg(route, hold));
        holds.remove(caller);
        watcher.removeWatchedService(caller);
    }

    QDBusServiceWatcher watcher;
    QMultiHash<QString, QString> holds;
    record_log &log;
    const QString route;
};

} // namespace

// The cookies that a service hands out and takes back (the session manager, power management).
class cookie_book
{
  public:
    cookie_book(const QDBusConnection &bus, record_log &log, answer_policy &policy,
                const QString &route)
        : log(log), policy(policy), route(route), holds(bus, log, route)
    {
    }

    // Answers the request, whose reply the caller has delayed, with a new cookie.
    void hand_out(const QDBusConnection &bus, const QDBusMessage &request, const QStringList &asked)
    {
        const uint cookie = ++cookies_handed_out;
        log.line(
            QStringLiteral("%1 Inhibit %2 -> %3")
                .arg(route, asked.join(QLatin1Char(' ')), policy.shown(QString::number(cookie))));
        holds.add(request.service(), QString::number(cookie));
        policy.send(bus, request.createReply(cookie));
    }

    void take_back(const QDBusMessage &request, const QString &method, uint cookie)
    {
        log.line(QStringLiteral("%1 %2 %3").arg(route, method).arg(cookie));
        holds.remove(request.service(), QString::number(cookie));
    }

  private:
    record_log &log;
    answer_policy &policy;
    const QString route;
    holds_by_caller holds;
    uint cookies_handed_out = 0;
};

// Qt finds the D-Bus context of a call only in a class that names QDBusContext as its own base.
class session_manager_stand_in : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.SessionManager")

  public:
    session_manager_stand_in(const QDBusConnection &bus, record_log &log, answer_policy &policy)
        : cookies(bus, log, policy, QStringLiteral("session-manager"))
    {
    }

  public slots:
    uint Inhibit(const QString &app_id, uint toplevel_xid, const QString &reason, uint flags)
    {
        setDelayedReply(true);
        cookies.hand_out(connection(), message(),
                         {app_id, QString::number(toplevel_xid), reason, QString::number(flags)});
        return 0;
    }

    void Uninhibit(uint cookie)
    {
        cookies.take_back(message(), QStringLiteral("Uninhibit"), cookie);
    }

  private:
    cookie_book cookies;
};

class power_management_stand_in : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.PowerManagement.Inhibit")

  public:
    power_management_stand_in(const QDBusConnection &bus, record_log &log, answer_policy &policy)
        : cookies(bus, log, policy, QStringLiteral("power-management"))
    {
    }

  public slots:
    uint Inhibit(const QString &application, const QString &reason)
    {
        setDelayedReply(true);
        cookies.hand_out(connection(), message(), {application, reason});
        return 0;
    }

    void UnInhibit(uint cookie)
    {
        cookies.take_back(message(), QStringLiteral("UnInhibit"), cookie);
    }

  private:
    cookie_book cookies;
};

// One request object of the portal, at its handle.
class portal_request_stand_in : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Request")

  public:
    portal_request_stand_in(QObject *portal, std::function<void()> closed)
        : QObject(portal), closed(std::move(closed))
    {
    }

  public slots:
    void Close() { closed(); }

  private:
    std::function<void()> closed;
};

// The app ids that host callers have registered, by caller. As the real portal does, it takes a
// caller's registration only before any other portal call of the same connection.
class portal_callers
{
  public:
    bool register_app(const QString &caller, const QString &app_id)
    {
        if (apps.contains(caller))
            return false;
        apps.insert(caller, app_id);
        return true;
    }

    // The caller's app id from its first portal call on: empty for a caller that never said.
    QString app_of(const QString &caller) { return apps[caller]; }

  private:
    QHash<QString, QString> apps;
};

// The registry at the portal's own path. Qt hands the D-Bus context of an adaptor's call to the
// object that the adaptor serves, which answers it.
class registry_stand_in : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.host.portal.Registry")

  public:
    registry_stand_in(QObject *portal, std::function<void(const QString &app_id)> registers)
        : QDBusAbstractAdaptor(portal), registers(std::move(registers))
    {
    }

  public slots:
    void Register(const QString &app_id, const QVariantMap &) { registers(app_id); }

  private:
    const std::function<void(const QString &app_id)> registers;
};

class portal_stand_in : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Inhibit")

  public:
    portal_stand_in(const QDBusConnection &bus, record_log &log, answer_policy &policy,
                    bool refuses, bool with_registry)
        : bus(bus), log(log), policy(policy), refuses(refuses), holds(bus, log, route)
    {
        const auto registers = [this](const QString &app_id) { register_caller(app_id); };
        if (with_registry)
            new registry_stand_in(this, registers);
    }

  public slots:
    QDBusObjectPath Inhibit(const QString &window, uint flags, const QVariantMap &options)
    {
        const QString request = QStringLiteral("R%1").arg(++requests_made);
        const QString token = options.value(QStringLiteral("handle_token")).toString();
        const QString caller = message().service();
        log.line(QStringLiteral("portal Inhibit app \"%1\" window \"%2\" %3 %4 %5 -> %6")
                     .arg(callers.app_of(caller), window)
                     .arg(flags)
                     .arg(options.value(QStringLiteral("reason")).toString(),
                          token.isEmpty() ? QStringLiteral("no-token") : QStringLiteral("token"),
                          policy.shown(request + (refuses ? QStringLiteral(" refused") : ""))));
        const QDBusObjectPath handle(handle_path(caller, token.isEmpty() ? request : token));
        setDelayedReply(true);
        if (refuses) {
            // The desktop's answer can come before the handle does.
            QDBusMessage response = QDBusMessage::createTargetedSignal(
                caller, handle.path(), QStringLiteral("org.freedesktop.portal.Request"),
                QStringLiteral("Response"));
            response << 2u << QVariantMap();
            bus.send(response);
        } else {
            open(caller, handle.path(), request);
        }
        policy.send(bus, message().createReply(QVariant::fromValue(handle)));
        return {};
    }

  private:
    void register_caller(const QString &app_id)
    {
        if (!callers.register_app(message().service(), app_id))
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.Failed"),
                           QStringLiteral("Connection already associated with an application ID"));
    }

    static QString handle_path(QString caller, const QString &token)
    {
        caller.remove(0, 1).replace(QLatin1Char('.'), QLatin1Char('_'));
        return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(caller, token);
    }

    void open(const QString &caller, const QString &path, const QString &request)
    {
        holds.add(caller, request);
        auto *object = new portal_request_stand_in(this, [this, caller, path, request] {
            log.line(QStringLiteral("portal Close %1").arg(request));
            holds.remove(caller, request);
            bus.unregisterObject(path);
        });
        bus.registerObject(path, object, QDBusConnection::ExportAllSlots);
    }

    QDBusConnection bus;
    record_log &log;
    answer_policy &policy;
    const bool refuses;
    const QString route = QStringLiteral("portal");
    holds_by_caller holds;
    portal_callers callers;
    int requests_made = 0;
};

class logind_stand_in : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

  public:
    logind_stand_in(record_log &log, answer_policy &policy) : log(log), policy(policy) {}

  public slots:
    QDBusUnixFileDescriptor Inhibit(const QString &what, const QString &who, const QString &why,
                                    const QString &mode)
    {
        const QString lock = QStringLiteral("L%1").arg(++locks_handed_out);
        log.line(QStringLiteral("logind Inhibit %1 %2 %3 %4 -> %5")
                     .arg(what, who, why, mode, policy.shown(lock)));
        setDelayedReply(true);
        if (!policy.answers_ever())
            return {};
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0)
            qFatal("no pipe");
        watch_for_close(ends[0], lock);
        policy.send(connection(),
                    message().createReply(QVariant::fromValue(QDBusUnixFileDescriptor(ends[1]))));
        // The reply holds its own copy; the lock ends when the caller's copies are closed.
        ::close(ends[1]);
        return {};
    }

  private:
    // The read end sees the end of the pipe once no write end is open anywhere.
    void watch_for_close(int read_end, const QString &lock)
    {
        auto *notifier = new QSocketNotifier(read_end, QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this, notifier, read_end, lock] {
            char byte;
            if (::read(read_end, &byte, 1) > 0)
                return;
            log.line(QStringLiteral("logind closed %1").arg(lock));
            notifier->setEnabled(false);
            notifier->deleteLater();
            ::close(read_end);
        });
    }

    record_log &log;
    answer_policy &policy;
    int locks_handed_out = 0;
};

namespace
{

void serve(QDBusConnection bus, const QString &name, const QString &path, QObject *service)
{
    if (!bus.registerObject(path, service,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAdaptors) ||
        !bus.registerService(name))
        qFatal("cannot serve %s: %s", qUtf8Printable(name),
               qUtf8Printable(bus.lastError().message()));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser options;
    const QCommandLineOption log_option(QStringLiteral("log"), QStringLiteral("log file"),
                                        QStringLiteral("file"));
    const QCommandLineOption never_option(QStringLiteral("never-answer"),
                                          QStringLiteral("never reply"));
    const QCommandLineOption told_option(QStringLiteral("answer-when-told"),
                                         QStringLiteral("reply once a line comes on stdin"));
    const QCommandLineOption refuses_option(QStringLiteral("portal-refuses"),
                                            QStringLiteral("the portal answers 2"));
    const QCommandLineOption without_registry_option(QStringLiteral("portal-without-registry"),
                                                     QStringLiteral("the portal has no registry"));
    options.addOptions(
        {log_option, never_option, told_option, refuses_option, without_registry_option});
    options.addPositionalArgument(QStringLiteral("routes"), QStringLiteral("routes to serve"));
    options.process(app);

    record_log log(options.value(log_option));
    answer_policy policy(options.isSet(never_option)  ? answer_policy::never
                         : options.isSet(told_option) ? answer_policy::when_told
                                                      : answer_policy::at_once);
    QDBusConnection session = QDBusConnection::sessionBus();
    QDBusConnection system = QDBusConnection::systemBus();
    for (const QString &route : options.positionalArguments()) {
        if (route == QLatin1String("session-manager"))
            serve(session, QStringLiteral("org.gnome.SessionManager"),
                  QStringLiteral("/org/gnome/SessionManager"),
                  new session_manager_stand_in(session, log, policy));
        else if (route == QLatin1String("portal"))
            serve(session, QStringLiteral("org.freedesktop.portal.Desktop"),
                  QStringLiteral("/org/freedesktop/portal/desktop"),
                  new portal_stand_in(session, log, policy, options.isSet(refuses_option),
                                      !options.isSet(without_registry_option)));
        else if (route == QLatin1String("power-management"))
            serve(session, QStringLiteral("org.freedesktop.PowerManagement"),
                  QStringLiteral("/org/freedesktop/PowerManagement/Inhibit"),
                  new power_management_stand_in(session, log, policy));
        else if (route == QLatin1String("logind"))
            serve(system, QStringLiteral("org.freedesktop.login1"),
                  QStringLiteral("/org/freedesktop/login1"), new logind_stand_in(log, policy));
        else
            qFatal("unknown route %s", qUtf8Printable(route));
    }
    std::puts("ready");
    std::fflush(stdout);
    return app.exec();
}

#include "stand_in_inhibitors.moc"

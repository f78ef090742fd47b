// Stands in for the desktops' session managers on the session bus that the tests start. Each
// records what it is asked in the log, one line a call: its bus name, the method and the
// arguments, such as "org.kde.ksmserver logout 0 2 2".
//
//   stand_in_session_managers --log FILE [--answer-after MS] [--refuse ERROR] MANAGER...
//   MANAGER: kde-shutdown  org.kde.Shutdown (the tests have the bus start it, as Plasma does)
//            ksmserver     org.kde.ksmserver with Plasma 5's logout
//            plasma6-ksmserver  org.kde.ksmserver without logout
//            gnome         org.gnome.SessionManager with Shutdown only (GNOME, Budgie)
//            mate          org.gnome.SessionManager with RequestShutdown too (MATE, Cinnamon)
//            xfce          org.xfce.SessionManager
//
// --answer-after holds every answer back for that long, as GNOME holds its answer while its
// dialog is up, and records "... answered" when it is sent; --refuse answers with that error, as
// a cancelled dialog or a manager that refuses does. Prints "ready" once every name is taken, and
// ends once its bus has gone.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QFile>
#include <QStringList>
#include <QTimer>

#include <cstdio>

namespace
{

// Whole lines appended in one write each, so that the lines of the test's own command runner
// fall between them in the order things happened.
class record_log
{
  public:
    explicit record_log(const QString &path) : file(path)
    {
        if (!file.open(QIODevice::Append | QIODevice::Unbuffered))
            qFatal("cannot open the log %s", qUtf8Printable(path));
    }

    void line(const QString &text) { file.write((text + QLatin1Char('\n')).toUtf8()); }

  private:
    QFile file;
};

// How every stand-in answers: at once or held back, with a reply or with an error.
struct answer_policy {
    record_log &log;
    int answer_after_ms = 0;
    QString refusal; // the error's name; empty for a reply

    void answer(const QString &service, const QDBusConnection &bus, const QDBusMessage &call)
    {
        QStringList asked{service, call.member()};
        for (const QVariant &argument : call.arguments())
            asked.append(argument.toString());
        const QString line = asked.join(QLatin1Char(' '));
        log.line(line);
        const QDBusMessage reply =
            refusal.isEmpty()
                ? call.createReply()
                : call.createErrorReply(refusal, QStringLiteral("the stand-in refuses"));
        if (answer_after_ms == 0) {
            bus.send(reply);
            return;
        }
        QTimer::singleShot(answer_after_ms, [this, bus, reply, line] {
            log.line(line + QStringLiteral(" answered"));
            bus.send(reply);
        });
    }
};

} // namespace

// Qt finds the D-Bus context of a call only in a class that names QDBusContext as its own base.
class kde_shutdown_stand_in : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.Shutdown")

  public:
    explicit kde_shutdown_stand_in(answer_policy &policy) : policy(policy) {}

  public slots:
    void logoutAndShutdown()
    {
        setDelayedReply(true);
        policy.answer(QStringLiteral("org.kde.Shutdown"), connection(), message());
    }

  private:
    answer_policy &policy;
};

class ksmserver_stand_in : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.KSMServerInterface")

  public:
    explicit ksmserver_stand_in(answer_policy &policy) : policy(policy) {}

  public slots:
    void logout(int, int, int)
    {
        setDelayedReply(true);
        policy.answer(QStringLiteral("org.kde.ksmserver"), connection(), message());
    }

  private:
    answer_policy &policy;
};

// Plasma 6's ksmserver runs, but has no logout any more.
class plasma6_ksmserver_stand_in : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.KSMServerInterface")

  public slots:
    void saveCurrentSession() {}
};

class gnome_stand_in : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.SessionManager")

  public:
    explicit gnome_stand_in(answer_policy &policy) : policy(policy) {}

  public slots:
    void Shutdown()
    {
        setDelayedReply(true);
        policy.answer(QStringLiteral("org.gnome.SessionManager"), connection(), message());
    }

  private:
    answer_policy &policy;
};

class mate_stand_in : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.SessionManager")

  public:
    explicit mate_stand_in(answer_policy &policy) : policy(policy) {}

  public slots:
    void Shutdown() { answer(); }
    void RequestShutdown() { answer(); }

  private:
    void answer()
    {
        setDelayedReply(true);
        policy.answer(QStringLiteral("org.gnome.SessionManager"), connection(), message());
    }

    answer_policy &policy;
};

class xfce_stand_in : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.xfce.Session.Manager")

  public:
    explicit xfce_stand_in(answer_policy &policy) : policy(policy) {}

  public slots:
    void Shutdown(bool)
    {
        setDelayedReply(true);
        policy.answer(QStringLiteral("org.xfce.SessionManager"), connection(), message());
    }

  private:
    answer_policy &policy;
};

namespace
{

void serve(QDBusConnection bus, const char *name, const char *path, QObject *service)
{
    if (!bus.registerObject(QLatin1String(path), service, QDBusConnection::ExportAllSlots) ||
        !bus.registerService(QLatin1String(name)))
        qFatal("cannot serve %s: %s", name, qUtf8Printable(bus.lastError().message()));
}

// What serves the manager: its bus name, its object's path, the object.
struct manager_stand_in {
    const char *name;
    const char *path;
    QObject *object;
};

manager_stand_in stand_in_for(const QString &manager, answer_policy &policy)
{
    if (manager == QLatin1String("kde-shutdown"))
        return {"org.kde.Shutdown", "/Shutdown", new kde_shutdown_stand_in(policy)};
    if (manager == QLatin1String("ksmserver"))
        return {"org.kde.ksmserver", "/KSMServer", new ksmserver_stand_in(policy)};
    if (manager == QLatin1String("plasma6-ksmserver"))
        return {"org.kde.ksmserver", "/KSMServer", new plasma6_ksmserver_stand_in};
    const char *gnome_path = "/org/gnome/SessionManager";
    if (manager == QLatin1String("gnome"))
        return {"org.gnome.SessionManager", gnome_path, new gnome_stand_in(policy)};
    if (manager == QLatin1String("mate"))
        return {"org.gnome.SessionManager", gnome_path, new mate_stand_in(policy)};
    if (manager == QLatin1String("xfce"))
        return {"org.xfce.SessionManager", "/org/xfce/SessionManager", new xfce_stand_in(policy)};
    qFatal("unknown session manager %s", qUtf8Printable(manager));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser options;
    const QCommandLineOption log_option(QStringLiteral("log"), QStringLiteral("log file"),
                                        QStringLiteral("file"));
    const QCommandLineOption after_option(QStringLiteral("answer-after"),
                                          QStringLiteral("hold every answer back"),
                                          QStringLiteral("milliseconds"));
    const QCommandLineOption refuse_option(QStringLiteral("refuse"),
                                           QStringLiteral("answer with this error"),
                                           QStringLiteral("error name"));
    options.addOptions({log_option, after_option, refuse_option});
    options.addPositionalArgument(QStringLiteral("managers"), QStringLiteral("what to serve"));
    options.process(app);

    record_log log(options.value(log_option));
    answer_policy policy{log, options.value(after_option).toInt(), options.value(refuse_option)};
    QDBusConnection session = QDBusConnection::sessionBus();
    for (const QString &manager : options.positionalArguments()) {
        const manager_stand_in stand_in = stand_in_for(manager, policy);
        serve(session, stand_in.name, stand_in.path, stand_in.object);
    }

    // Started by the bus, nothing else would end it once the test is over.
    QTimer bus_gone;
    QObject::connect(&bus_gone, &QTimer::timeout, [&session] {
        if (!session.isConnected())
            QCoreApplication::quit();
    });
    bus_gone.start(100);

    std::puts("ready");
    std::fflush(stdout);
    return app.exec();
}

#include "stand_in_session_managers.moc"

// Stands in for the desktops' session managers on the session bus that the tests start. Each
// records what it is asked in the log, one line a call: its bus name, the method and the
// arguments, such as "org.kde.ksmserver logout 0 2 2".
//
//   stand_in_session_managers --log FILE [--answer-after MS] [--refuse ERROR] [--cannot]
//                             [--without-can] MANAGER...
//   MANAGER: kde-shutdown  org.kde.Shutdown (the tests have the bus start it, as Plasma does)
//            ksmserver     org.kde.ksmserver with Plasma 5's logout
//            plasma6-ksmserver  org.kde.ksmserver without logout and canShutdown
//            gnome         org.gnome.SessionManager with Shutdown only (GNOME, Budgie)
//            mate          org.gnome.SessionManager with RequestShutdown too (MATE, Cinnamon)
//            xfce          org.xfce.SessionManager
//            lxqt          org.lxqt.session, whose powerOff sends no reply
//            logind        org.freedesktop.login1 on the system bus, with CanPowerOff alone
//            budgie-dialog the name of Budgie's end-session dialog, which tells that it runs
//
// Each but org.kde.Shutdown and Plasma 6's ksmserver also has its question whether it can power
// off (CanShutdown, canShutdown, canPowerOff, logind's CanPowerOff), which answers true ("yes")
// at once, false ("no") with --cannot, and is left out with --without-can, but for logind's.
// --answer-after holds every other answer back for that long, as GNOME holds its answer while its
// dialog is up, and records "... answered" when it is sent; --refuse answers them with that error,
// as a cancelled dialog or a manager that refuses does. A call that wants no reply is recorded with
// "(no reply)" after it. Prints "ready" once every name is taken, and ends once its bus has gone.

#include "stand_in_services.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QList>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <vector>

namespace
{

// logind's answers with a word: "yes", "no", "challenge" or "na"; --without-can leaves it in.
const QString logind_question = QStringLiteral("CanPowerOff");
const QStringList can_questions = {QStringLiteral("CanShutdown"), QStringLiteral("canShutdown"),
                                   QStringLiteral("canPowerOff")};

// How every stand-in answers: at once or held back, with a reply or with an error.
struct answer_policy {
    shared_log log;
    int answer_after_ms = 0;
    QString refusal; // the error's name; empty for a reply
    bool can = true; // the answer to whether it can power off

    void answer(const QString &service, const QDBusConnection &bus, const QDBusMessage &call) const
    {
        QStringList asked{service, call.member()};
        for (const QVariant &argument : call.arguments())
            asked.append(argument.toString());
        if (!call.isReplyRequired())
            asked.append(QStringLiteral("(no reply)"));
        const QString line = asked.join(QLatin1Char(' '));
        log.append(line);
        if (!call.isReplyRequired())
            return;
        if (call.member() == logind_question) {
            bus.send(call.createReply(can ? QStringLiteral("yes") : QStringLiteral("no")));
            return;
        }
        if (can_questions.contains(call.member())) {
            bus.send(call.createReply(can));
            return;
        }
        const QDBusMessage reply =
            refusal.isEmpty()
                ? call.createReply()
                : call.createErrorReply(refusal, QStringLiteral("the stand-in refuses"));
        if (answer_after_ms == 0) {
            bus.send(reply);
            return;
        }
        QTimer::singleShot(answer_after_ms, [log = log, bus, reply, line] {
            log.append(line + QStringLiteral(" answered"));
            bus.send(reply);
        });
    }
};

// A session manager: its bus name, its object, the interface and the methods it has there.
struct manager_kind {
    QString option;
    QString name;
    QString path;
    QString interface;
    QStringList methods;
};

const QString gnome_name = QStringLiteral("org.gnome.SessionManager");
const QString gnome_path = QStringLiteral("/org/gnome/SessionManager");
const QString ksmserver_name = QStringLiteral("org.kde.ksmserver");
const QString ksmserver_interface = QStringLiteral("org.kde.KSMServerInterface");

const QList<manager_kind> manager_kinds = {
    {QStringLiteral("kde-shutdown"),
     QStringLiteral("org.kde.Shutdown"),
     QStringLiteral("/Shutdown"),
     QStringLiteral("org.kde.Shutdown"),
     {QStringLiteral("logoutAndShutdown")}},
    {QStringLiteral("ksmserver"),
     ksmserver_name,
     QStringLiteral("/KSMServer"),
     ksmserver_interface,
     {QStringLiteral("logout"), QStringLiteral("canShutdown")}},
    // Plasma 6's ksmserver runs, but has neither logout nor canShutdown any more.
    {QStringLiteral("plasma6-ksmserver"),
     ksmserver_name,
     QStringLiteral("/KSMServer"),
     ksmserver_interface,
     {QStringLiteral("saveCurrentSession")}},
    {QStringLiteral("gnome"),
     gnome_name,
     gnome_path,
     gnome_name,
     {QStringLiteral("Shutdown"), QStringLiteral("CanShutdown")}},
    {QStringLiteral("mate"),
     gnome_name,
     gnome_path,
     gnome_name,
     {QStringLiteral("Shutdown"), QStringLiteral("RequestShutdown"),
      QStringLiteral("CanShutdown")}},
    {QStringLiteral("xfce"),
     QStringLiteral("org.xfce.SessionManager"),
     QStringLiteral("/org/xfce/SessionManager"),
     QStringLiteral("org.xfce.Session.Manager"),
     {QStringLiteral("Shutdown"), QStringLiteral("CanShutdown")}},
    {QStringLiteral("lxqt"),
     QStringLiteral("org.lxqt.session"),
     QStringLiteral("/LXQtSession"),
     QStringLiteral("org.lxqt.session"),
     {QStringLiteral("powerOff"), QStringLiteral("canPowerOff")}},
    {QStringLiteral("logind"),
     QStringLiteral("org.freedesktop.login1"),
     QStringLiteral("/org/freedesktop/login1"),
     QStringLiteral("org.freedesktop.login1.Manager"),
     {logind_question}},
    {QStringLiteral("budgie-dialog"),
     QStringLiteral("org.budgie_desktop.Session.EndSessionDialog"),
     QStringLiteral("/org/budgie_desktop/Session/EndSessionDialog"),
     QStringLiteral("org.budgie_desktop.Session.EndSessionDialog"),
     {}},
};

// Answers the manager's own methods and tells introspection about them; Qt answers the rest, a
// method the manager does not have with an error.
class manager_stand_in : public QDBusVirtualObject
{
  public:
    manager_stand_in(const manager_kind &kind, const answer_policy &policy, bool with_can)
        : kind(kind), policy(policy)
    {
        if (!with_can)
            for (const QString &question : can_questions)
                this->kind.methods.removeAll(question);
    }

    QString introspect(const QString &) const override
    {
        QString methods;
        for (const QString &method : kind.methods)
            methods += QStringLiteral("<method name=\"%1\"/>").arg(method);
        return QStringLiteral("<interface name=\"%1\">%2</interface>").arg(kind.interface, methods);
    }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &bus) override
    {
        if (message.interface() != kind.interface || !kind.methods.contains(message.member()))
            return false;
        policy.answer(kind.name, bus, message);
        return true;
    }

  private:
    manager_kind kind;
    const answer_policy &policy;
};

std::unique_ptr<manager_stand_in> serve(QDBusConnection bus, const QString &option,
                                        const answer_policy &policy, bool with_can)
{
    for (const manager_kind &kind : manager_kinds) {
        if (kind.option != option)
            continue;
        auto stand_in = std::make_unique<manager_stand_in>(kind, policy, with_can);
        if (!bus.registerVirtualObject(kind.path, stand_in.get()) ||
            !bus.registerService(kind.name))
            qFatal("cannot serve %s: %s", qUtf8Printable(kind.name),
                   qUtf8Printable(bus.lastError().message()));
        return stand_in;
    }
    qFatal("unknown session manager %s", qUtf8Printable(option));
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
    const QCommandLineOption cannot_option(QStringLiteral("cannot"),
                                           QStringLiteral("say that it cannot power off"));
    const QCommandLineOption without_can_option(
        QStringLiteral("without-can"), QStringLiteral("leave out whether it can power off"));
    options.addOptions(
        {log_option, after_option, refuse_option, cannot_option, without_can_option});
    options.addPositionalArgument(QStringLiteral("managers"), QStringLiteral("what to serve"));
    options.process(app);

    const answer_policy policy{{options.value(log_option)},
                               options.value(after_option).toInt(),
                               options.value(refuse_option),
                               !options.isSet(cannot_option)};
    QDBusConnection session = QDBusConnection::sessionBus();
    std::vector<std::unique_ptr<manager_stand_in>> served;
    for (const QString &manager : options.positionalArguments()) {
        const QDBusConnection bus =
            manager == QLatin1String("logind") ? QDBusConnection::systemBus() : session;
        served.push_back(serve(bus, manager, policy, !options.isSet(without_can_option)));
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

#pragma once

// The window asking the desktop for the shutdown at zero, on the private session bus that
// with_private_buses.sh starts, against stand-in session managers
// (stand_in_session_managers.cpp) that record what they are asked in the test's log.

#include "stand_in_services.h"

#include "app/linux/desktop_shutdown.h"
#include "app/qt/main_window.h"
#include "app/qt/qt_status_line.h"
#include "countdown/ticker.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDir>
#include <QLineEdit>
#include <QObject>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

// What the stand-ins record for each call, and the command runner for the command.
const QString kde_logout_and_shutdown = QStringLiteral("org.kde.Shutdown logoutAndShutdown");
const QString ksmserver_logout = QStringLiteral("org.kde.ksmserver logout 0 2 2");
const QString gnome_request_shutdown = QStringLiteral("org.gnome.SessionManager RequestShutdown");
const QString gnome_shutdown = QStringLiteral("org.gnome.SessionManager Shutdown");
const QString xfce_shutdown = QStringLiteral("org.xfce.SessionManager Shutdown false");
const QString lxqt_power_off = QStringLiteral("org.lxqt.session powerOff (no reply)");
// The questions whether each can power off, asked before the request.
const QString ksmserver_can = QStringLiteral("org.kde.ksmserver canShutdown");
const QString gnome_can = QStringLiteral("org.gnome.SessionManager CanShutdown");
const QString xfce_can = QStringLiteral("org.xfce.SessionManager CanShutdown");
const QString lxqt_can = QStringLiteral("org.lxqt.session canPowerOff");
const QString logind_can = QStringLiteral("org.freedesktop.login1 CanPowerOff");
const QString command_line = QStringLiteral("command");

// The window with its ticker as the program wires them, with a short pause. The command runner
// only writes its line into the log, and ends with the exit status given.
struct shutting_down_window {
    static constexpr std::chrono::milliseconds pause{10};

    shutting_down_window(const main_window &ui, const shared_log &log, int command_status = 0)
        : ui(ui), ticker(qt_status_line_host(ui.entry(window_part::status_line)),
                         desktop_shutdown(&calls_in_flight,
                                          [log, command_status](const std::u16string &) {
                                              log.append(command_line);
                                              return command_status;
                                          }),
                         pause)
    {
        ticker.start();
    }

    // Types a count into the status line; it asks for the shutdown once it has counted to 0.
    void count_from(int seconds) const
    {
        ui.entry(window_part::status_line)->setText(QString::number(seconds));
    }
    QString line() const { return ui.entry(window_part::status_line)->text(); }

    QObject calls_in_flight; // outlives the ticker
    const main_window ui;
    countdown_ticker ticker;
};

// Waits long enough for many turns; used only to show that nothing more happens.
inline void let_turns_pass()
{
    QTest::qWait(int(20 * shutting_down_window::pause.count()));
}

// Lets the bus start a stand-in for org.kde.Shutdown when it is called, as Plasma's service file
// does: the name is then among the activatable ones, and has no owner until the call.
class startable_kde_shutdown
{
  public:
    startable_kde_shutdown(const shared_log &log, const QStringList &options)
        : service_file(QDir(qEnvironmentVariable("PRIVATE_SESSION_SERVICES"))
                           .filePath(QStringLiteral("org.kde.Shutdown.service")))
    {
        QFile file(service_file);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qUtf8Printable(service_file));
        const QStringList exec =
            QStringList{QStringLiteral(STAND_IN_MANAGERS), QStringLiteral("--log"), log.path} +
            options + QStringList{QStringLiteral("kde-shutdown")};
        file.write("[D-BUS Service]\nName=org.kde.Shutdown\nExec=" +
                   exec.join(QLatin1Char(' ')).toUtf8() + '\n');
        file.close();
        reload_bus();
    }

    // Once the bus has started it, it would go on answering in the next test.
    ~startable_kde_shutdown()
    {
        QFile::remove(service_file);
        reload_bus();
        QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
        const QDBusReply<uint> pid = bus->servicePid(name);
        if (!pid.isValid())
            return;
        ::kill(pid_t(pid.value()), SIGTERM);
        for (int waited_ms = 0; bus->isServiceRegistered(name) && waited_ms < 30000;
             waited_ms += 50)
            QTest::qWait(50);
    }

    startable_kde_shutdown(const startable_kde_shutdown &) = delete;
    startable_kde_shutdown &operator=(const startable_kde_shutdown &) = delete;

  private:
    static void reload_bus()
    {
        QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ReloadConfig")));
    }

    const QString name = QStringLiteral("org.kde.Shutdown");
    const QString service_file;
};

// Standard error, where the program names the route it took, caught in a file for the test and
// shown as usual afterwards.
class captured_stderr
{
  public:
    explicit captured_stderr(const QString &path) : path(path)
    {
        std::fflush(stderr);
        const int file = ::open(QFile::encodeName(path), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (file < 0)
            qFatal("cannot write %s", qUtf8Printable(path));
        ::dup2(file, STDERR_FILENO);
        ::close(file);
    }

    ~captured_stderr()
    {
        std::fflush(stderr);
        ::dup2(original, STDERR_FILENO);
        ::close(original);
        for (const QString &line : lines())
            std::fprintf(stderr, "%s\n", qUtf8Printable(line));
    }

    captured_stderr(const captured_stderr &) = delete;
    captured_stderr &operator=(const captured_stderr &) = delete;

    QStringList lines() const { return shared_log{path}.lines(); }

  private:
    const QString path;
    const int original = ::dup(STDERR_FILENO);
};

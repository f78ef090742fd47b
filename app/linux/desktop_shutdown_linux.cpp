#include "desktop_shutdown.h"

#include "app/linux/shutdown_routes.h"
#include "app/qt_text/qt_text.h"
#include "text/diagnostic_line.h"

#include <QDBusConnection>
#include <QMetaObject>
#include <QObject>
#include <QThreadPool>

#include <array>

namespace
{

// The desktops' session managers, in the order they are asked. KDE comes first because ksmserver
// is the surest sign of a Plasma session; the GNOME name has four possible owners.
constexpr std::array<shutdown_route, 4> routes_in_order = {ask_kde, ask_gnome_session_manager,
                                                           ask_xfce, ask_lxqt};

// One request, walking the routes on the context's thread.
struct shutdown_walk {
    QObject *context;
    command_runner run_command;
    shutdown_answer answer;
};

// systemctl poweroff never asks the desktop: programs are stopped with their work unsaved, and
// since systemd 257 a program holding unsaved work on GNOME makes it fail outright. It waits for
// the command processor, so it runs away from the GUI thread.
void shut_down_with_the_command(const shutdown_walk &walk)
{
    QThreadPool::globalInstance()->start([request = shut_down_with_command(walk.run_command),
                                          answer = walk.answer] { request(answer); });
}

void tell(const route_report &report, const shutdown_answer &answer)
{
    switch (report.end) {
    case route_end::taken:
        write_diagnostic_line(u"shutting down through the session manager: " +
                              to_u16string(report.call));
        answer(shutdown_outcome::taken);
        break;
    case route_end::refused:
        write_diagnostic_line(u"the session manager refused the shutdown: " +
                              to_u16string(report.call + QStringLiteral(": ") + report.error));
        answer(shutdown_outcome::refused);
        break;
    case route_end::cannot:
        // Asked anyway, MATE's session manager, and Plasma 6's where logind says no, would log
        // the user out and leave the machine on.
        write_diagnostic_line(u"the session manager says that it cannot power "
                              u"off: " +
                              to_u16string(report.call + QStringLiteral(" ") + report.error));
        answer(shutdown_outcome::refused);
        break;
    case route_end::unanswered:
        // Whether it powers off is not known; showing a failure could be wrong either way.
        write_diagnostic_line(u"the session manager gave no answer: " +
                              to_u16string(report.call + QStringLiteral(": ") + report.error));
        break;
    case route_end::absent:
        break;
    }
}

// A session manager that runs and answers with an error has not shut down, because the user
// cancelled or log-out is locked down; the command would override that, so only a route that is
// not there passes on.
void ask_from(std::size_t route, const shutdown_walk &walk)
{
    if (route == routes_in_order.size()) {
        shut_down_with_the_command(walk);
        return;
    }
    routes_in_order[route](walk.context, [route, walk](const route_report &report) {
        if (report.end == route_end::absent)
            ask_from(route + 1, walk);
        else
            tell(report, walk.answer);
    });
}

} // namespace

shutdown_request desktop_shutdown(QObject *context, command_runner run_command)
{
    return [context, run_command = std::move(run_command)](const shutdown_answer &answer) {
        QMetaObject::invokeMethod(
            context,
            [walk = shutdown_walk{context, run_command, answer}] {
                if (QDBusConnection::sessionBus().isConnected())
                    ask_from(0, walk);
                else
                    shut_down_with_the_command(walk);
            },
            Qt::QueuedConnection);
    };
}

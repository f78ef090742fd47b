#pragma once

#include "app/linux/dbus_address.h"

#include <QString>
#include <QVariantList>

#include <functional>

class QDBusMessage;
class QObject;

// How asking one desktop's session manager to power off ended.
enum class route_end {
    taken,      // the session manager has the request: it saves the session and powers off
    refused,    // it answered with an error: the shutdown did not happen, and must not be forced
    absent,     // that session manager does not run here: the next route is asked
    unanswered, // it left the bus without answering, as it may when the session ends
    cannot,     // asked first, it said that it cannot power off: nothing more is asked of it
};

struct route_report {
    route_end end = route_end::absent;
    QString call;  // the call that was answered, e.g. "org.xfce.SessionManager Shutdown(false)"
    QString error; // the error's name and message, for an answer that is an error
};

// Told once, on the GUI thread, how the route ended. A session manager that holds the call while
// it asks the user (GNOME, behind its dialog) tells nothing until it answers, however long that
// takes: the call has no time-out.
using route_done = std::function<void(const route_report &report)>;

// Each asks one kind of session manager on the session bus, without waiting for it; the calls in
// flight belong to the context and end with it.
using shutdown_route = void (*)(QObject *context, const route_done &done);

// KDE Plasma, when org.kde.ksmserver runs: org.kde.Shutdown's logoutAndShutdown() where the bus
// can start it, else ksmserver's logout(0, 2, 2): no confirmation, halt, now.
void ask_kde(QObject *context, const route_done &done);
// org.gnome.SessionManager: RequestShutdown() where it has one (MATE, Cinnamon), else Shutdown()
// (GNOME, Budgie), which shows GNOME's own end-session dialog and answers when the session ends.
void ask_gnome_session_manager(QObject *context, const route_done &done);
// Xfce's session manager: Shutdown(false); false only keeps it from saving its list of programs.
void ask_xfce(QObject *context, const route_done &done);
// LXQt's session: powerOff(), which sends no reply; asking it counts as taken.
void ask_lxqt(QObject *context, const route_done &done);

// Each route first asks whether the session can power off, where the manager has such a method.
struct can_question {
    dbus_address address;
    const char *method; // answers a boolean
    // For a route whose request has no answer that could tell: a manager without the question
    // counts as absent too.
    bool only_with_the_question = false;
};

// Asks the question of the running manager only. A "no" ends the route as cannot, an absent
// manager as absent; "yes" and any other answer go on, so that the manager decides as it would
// without the question. A manager without the method goes on too, or, where without_it is given,
// to that instead.
void ask_whether_it_can(QObject *context, const can_question &question,
                        const std::function<void()> &go_on, const route_done &done,
                        const std::function<void()> &without_it = {});

// Told whether logind says that the machine may power off ("yes", or "challenge": it will ask
// for a password), with its answer or error in words.
using may_power_off = std::function<void(bool may, const QString &answer)>;

// Asks logind's CanPowerOff on the system bus, as a desktop's menu does before it offers to power
// off. No logind, or no system bus, is a no.
void ask_logind_whether_it_may_power_off(QObject *context, const may_power_off &told);

// One call that asks a session manager to power off.
struct shutdown_call {
    dbus_address address;
    const char *method;
    QVariantList arguments;
    // Whether the bus may start the service for the call; otherwise only a running one is asked.
    bool may_start = false;
};

// Places the call and tells how it ended: absent when no such service, object or method answers.
void place_shutdown_call(QObject *context, const shutdown_call &call, const route_done &done);

// Tells whether the name has an owner on the session bus; an error counts as none.
void ask_whether_it_runs(QObject *context, const QString &name,
                         const std::function<void(bool runs)> &told);

// Whether the reply says that the service, its object or its method is not there.
bool is_absent(const QDBusMessage &reply);

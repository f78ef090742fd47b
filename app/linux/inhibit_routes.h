#pragma once

#include <functional>

class QObject;

// Lets go of a hold that a route has taken.
using let_go = std::function<void()>;

// How a route answers, on the GUI thread: held once it holds, not_held when it cannot. A route
// that turns out not to hold after all (the portal, whose desktop answers late) sends not_held
// after held; the hold is gone then, and there is nothing to let go of.
struct route_answer {
    std::function<void(let_go release)> held;
    std::function<void()> not_held;
};

// What GNOME's session manager and the portal hold off, in their flags (1 logout, 2 user switch,
// 4 suspend, 8 idle). Idle would also keep the screen from blanking and locking.
inline constexpr unsigned suspend_flag = 4;

// Each asks one service to hold off idle suspend, without waiting for it; the calls in flight
// belong to the context and end with it.
using inhibit_route = void (*)(QObject *context, const route_answer &answer);

// GNOME's session manager, on the session bus: Inhibit with flag 4, suspend.
void ask_session_manager(QObject *context, const route_answer &answer);
// The desktop portal (KDE Plasma, newer GNOME): Inhibit with flag 4, suspend.
void ask_portal(QObject *context, const route_answer &answer);
// org.freedesktop.PowerManagement (XFCE's power manager).
void ask_power_management(QObject *context, const route_answer &answer);
// logind, on the system bus: an "idle" lock, which governs its own IdleAction. Never "sleep": a
// "sleep" block lock refuses even the user's own suspend, the lid included.
void ask_logind(QObject *context, const route_answer &answer);

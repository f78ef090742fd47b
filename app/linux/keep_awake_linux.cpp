#include "keep_awake.h"

#include "app/linux/inhibit_routes.h"
#include "text/diagnostic_line.h"

#include <QObject>

#include <array>
#include <cstdint>

namespace
{

// Desktops first: their own idle suspend reads only their own requests. logind's "idle" lock
// serves a bare window manager with logind's IdleAction.
constexpr std::array<inhibit_route, 4> routes_in_order = {ask_session_manager, ask_portal,
                                                          ask_power_management, ask_logind};

} // namespace

// Walks the routes in order when a hold is wanted, keeps the first that holds, and lets go of only
// that one. An answer that comes once the hold is no longer wanted is let go of at once.
struct keep_awake::system_hold {
    QObject calls_in_flight; // their answers end with it
    bool wanted = false;
    bool asking = false;
    std::size_t route = 0;
    std::uint64_t request = 0; // answers to an older request are stale
    let_go release;            // set while a route holds
    bool told_none_holds = false;

    void hold(bool now_wanted)
    {
        wanted = now_wanted;
        if (wanted && !asking && !release)
            ask(0);
        if (!wanted && release)
            let_go_now();
    }

    void ask(std::size_t first_route)
    {
        if (first_route == routes_in_order.size()) {
            asking = false;
            tell_none_holds();
            return;
        }
        asking = true;
        route = first_route;
        const std::uint64_t this_request = ++request;
        routes_in_order[route](&calls_in_flight,
                               {[this, this_request](let_go taken) { held(this_request, taken); },
                                [this, this_request] { not_held(this_request); }});
    }

    void held(std::uint64_t answered_request, const let_go &taken)
    {
        if (answered_request != request || !wanted) {
            taken();
            if (answered_request == request)
                asking = false;
            return;
        }
        asking = false;
        release = taken;
    }

    void not_held(std::uint64_t answered_request)
    {
        if (answered_request != request)
            return;
        release = nullptr; // a hold the route has lost: nothing left to let go of
        if (wanted)
            ask(route + 1);
        else
            asking = false;
    }

    void let_go_now()
    {
        const let_go taken = std::move(release);
        release = nullptr;
        ++request; // what the route says about it from now on is stale
        taken();
    }

    // Once per run: the count goes on all the same, and the window shows nothing of it.
    void tell_none_holds()
    {
        if (told_none_holds)
            return;
        told_none_holds = true;
        write_diagnostic_line(u"no session manager, portal, power manager or "
                              u"logind holds off idle suspend; the system may suspend itself "
                              u"before the count ends");
    }
};

keep_awake::keep_awake() : held(std::make_unique<system_hold>()) {}

keep_awake::~keep_awake()
{
    hold(false);
}

void keep_awake::hold(bool wanted)
{
    held->hold(wanted);
}

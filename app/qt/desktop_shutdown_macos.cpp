#include "desktop_shutdown.h"

#include <utility>

shutdown_request desktop_shutdown(QObject *, command_runner run_command)
{
    // Asks System Events, which asks every program to quit as the Apple menu's Shut Down does.
    return shut_down_with_command(std::move(run_command));
}

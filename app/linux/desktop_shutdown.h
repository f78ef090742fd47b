#pragma once

#include "countdown/shutdown_request.h"

class QObject;

// The shutdown that a count asks for, done as the desktop's own menu does it. On Linux: the first
// session manager that runs, asked on the session bus (KDE Plasma, then org.gnome.SessionManager,
// then Xfce, then LXQt), which has the programs save their work, or shows its own dialog first.
// Each is first asked whether it can power off, where it has such a question, and a "no" is a
// refusal. Only where none runs, or there is no session bus, the system's shutdown command,
// handed to run_command. The context owns the calls in flight and must outlive the ticker that
// makes the requests; the answers come on its thread.
shutdown_request desktop_shutdown(QObject *context, command_runner run_command);

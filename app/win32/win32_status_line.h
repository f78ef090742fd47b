#pragma once

#include "app/win32/window_state.h"
#include "countdown/ticker.h"

// The ticker's view of the window's status line. Turns wait in the window's queue, and a message
// posted to the window (not to its thread, since a thread message is lost while a modal loop such
// as a window drag runs) has its procedure run them. The line counts as gone from the moment the
// window is being destroyed. The window outlives the ticker. count_running_changed is told on the
// GUI thread when a count starts or stops running.
status_line_host win32_status_line_host(main_window &ui,
                                        std::function<void(bool count_runs)> count_running_changed);

#pragma once

#include "app/win32/window_state.h"
#include "countdown/ticker.h"

// The ticker's view of the window's status line. Turns wait in the window's queue, and a message
// posted to the window (not to its thread, since a thread message is lost while a modal loop such
// as a window drag runs) has its procedure run them. The line counts as gone from the moment the
// window is being destroyed. The window outlives the ticker. count_running_changed is told on the
// GUI thread when a count starts or stops running. Every change to the line's text but the
// program's own counts as the user's (typing, a paste, an undo, WM_SETTEXT from another process),
// and so does an input method's composition while it is open.
status_line_host win32_status_line_host(main_window &ui,
                                        std::function<void(bool count_runs)> count_running_changed);

// Rewrites the status line as the program's own change: a turn's new count, or any other count the
// program puts in while the user may be in the line. Where the line has the keyboard focus, or had
// it when the window was last active, the user's selection and cursor stay in place among the
// digits.
void rewrite_status_line(main_window &ui, const std::u16string &text);

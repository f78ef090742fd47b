#pragma once

#include "countdown/ticker.h"

#include <string>

class QLineEdit;

// The ticker's view of a Qt status line: turns are queued on the GUI thread's event loop, and
// the line counts as gone once its window is closed, though Qt deletes it only later. Its rewrites
// are not announced to assistive technology. Every change to the line's text but the program's
// own counts as the user's, and so does an input method's composition while it is open.
status_line_host qt_status_line_host(QLineEdit *status_line);

// Rewrites the status line as the program's own change, unannounced: a turn's new count, or any
// other count the program puts in while the user may be in the line. Where the line has the focus
// in its window, the user's cursor and selection stay in place among the digits.
void rewrite_status_line(QLineEdit *status_line, const std::u16string &text);

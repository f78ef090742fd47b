#pragma once

#include "countdown/ticker.h"

class QLineEdit;

// The ticker's view of a Qt status line: turns are queued on the GUI thread's event loop, and
// the line counts as gone once its window is closed, though Qt deletes it only later. Its rewrites
// are not announced to assistive technology.
status_line_host qt_status_line_host(QLineEdit *entry_3);

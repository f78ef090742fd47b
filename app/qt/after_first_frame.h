#pragma once

#include <functional>

class QWidget;

// Runs the work on the GUI thread once the shown window's first frame has gone to the window
// system, for what a start need not do before the window is seen. Should no frame come within a
// second (a window started minimised), the work runs then. Dropped when the window goes first.
// Called after the window is shown.
void after_first_frame(QWidget *window, std::function<void()> work);

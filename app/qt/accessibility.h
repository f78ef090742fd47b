#pragma once

#include "app/qt/window_widgets.h"

// Gives every control the name and description that screen readers read for it, and the window
// the title its picture shows.
void name_for_assistive_technology(const main_window &ui);

// Tab goes from the hours to the minutes, the set button, the status line, then the close and
// minimise buttons, left to right as they sit in the corner, and round to the hours again. The
// button that does nothing is left out.
void set_keyboard_order(const main_window &ui);

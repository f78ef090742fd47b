#pragma once

#include "app/qt/window_widgets.h"

// Gives every control the name and description that screen readers read for it, as the widget
// table holds them, and the window the title its picture shows.
void name_for_assistive_technology(const main_window &ui);

// Puts the controls into the round of Tab at their places in the widget table, and takes the
// focus from a control that Tab never reaches.
void set_keyboard_order(const main_window &ui);

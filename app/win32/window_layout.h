#pragma once

#include "app/win32/window_state.h"

#include <string_view>
#include <windows.h>

// What depends on the monitor's DPI: the window's size and place, the controls' places, the
// pictures, the icons and the entries' font.

// Gives every canvas picture and button its picture from the assets folder at the window's DPI.
void read_pictures(main_window &ui);

// Sizes the window for a client area of 400 × 225 at its DPI and puts it in the middle of the
// primary monitor.
void place_window(const main_window &ui);

// Puts the controls in their places at the window's DPI, and gives the entries their font.
void lay_out_controls(main_window &ui);

void set_window_icons(main_window &ui);

// Everything again for a monitor of another DPI, with the window in the place that Windows
// suggests for it.
void move_to_dpi(main_window &ui, UINT dpi, const RECT &suggested);

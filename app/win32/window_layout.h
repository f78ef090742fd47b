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

// The system's message font at a DPI, which the entries use: Microsoft YaHei UI on a Chinese
// Windows; and the height of one line of a font.
unique_font message_font(UINT dpi);
int line_height(HFONT font);

// Where a button goes at a DPI: its place. And an entry: a single-line EDIT writes its text at its
// top, so it is one line high in the middle of its place, over the white of its picture, to show
// its text centred as a line edit does.
RECT button_place(const window_part_state &button, UINT dpi);
RECT entry_place(const window_part_state &entry, UINT dpi, int text_height);

// Gives an entry its font, with the margins of a line edit at the DPI.
void set_entry_font(const window_part_state &entry, HFONT font, UINT dpi);

// Puts the controls in their places at the window's DPI, and gives the entries its font, when
// the window moves to a monitor of another DPI.
void lay_out_controls(main_window &ui);

void set_window_icons(main_window &ui);

// Everything again for a monitor of another DPI, with the window in the place that Windows
// suggests for it.
void move_to_dpi(main_window &ui, UINT dpi, const RECT &suggested);

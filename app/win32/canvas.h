#pragma once

#include "app/win32/window_state.h"

#include <windows.h>

// Drawing the canvas and what lies on it.

// The white canvas with its pictures, in the window's client coordinates.
void paint_canvas(HDC target, const main_window &ui);

// An image button: the canvas beneath it, then its picture with its alpha. Flat, borderless and
// without a focus rectangle; a button whose picture is missing shows a plain grey face.
void draw_image_button(const DRAWITEMSTRUCT &item, const main_window &ui,
                       const window_part_state &button);

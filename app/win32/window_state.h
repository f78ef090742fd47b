#pragma once

#include "app/widget_table.h"
#include "app/win32/gdi_handles.h"
#include "app/win32/pictures.h"
#include "countdown/work_queue.h"

#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <windows.h>

// The window's state: what it is made of and what its procedure keeps between messages. At the
// bottom of the front end, so that the units that draw, lay out and run turns share it without
// including the one that builds the window.

inline constexpr DWORD main_window_style =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
// A narrow caption and no task-bar button.
inline constexpr DWORD main_window_ex_style = WS_EX_TOOLWINDOW;

// A picture drawn on the canvas, the window's own client area, beneath every control.
struct canvas_picture {
    const canvas_picture_row *row;
    picture face{};
};

// An owner-drawn button that shows its picture over the canvas.
struct image_button {
    const image_button_row *row;
    HWND control = nullptr;
    picture face{};
};

struct text_entry {
    const text_entry_row *row;
    HWND control = nullptr;
    HWND label = nullptr; // its name for assistive technology, never shown
};

// The window and everything on it, named in the order they are made. It stays in one place for
// the whole run: the window procedure finds it through the window.
struct main_window {
    HWND window = nullptr; // its client area is the canvas
    canvas_picture image_1{&widget_table::image_1};
    image_button button_1{&widget_table::button_1}; // set
    canvas_picture entry_bg_1{&widget_table::entry_bg_1};
    text_entry entry_1{&widget_table::entry_1}; // hours
    canvas_picture entry_bg_2{&widget_table::entry_bg_2};
    text_entry entry_2{&widget_table::entry_2}; // minutes
    canvas_picture image_2{&widget_table::image_2};
    canvas_picture image_3{&widget_table::image_3};
    image_button button_2{&widget_table::button_2}; // no action
    image_button button_3{&widget_table::button_3}; // minimise
    image_button button_4{&widget_table::button_4}; // close
    canvas_picture entry_bg_3{&widget_table::entry_bg_3};
    text_entry entry_3{&widget_table::entry_3}; // status line

    std::wstring program_assets; // the pictures and the icon
    std::u16string settings_path;
    UINT dpi = USER_DEFAULT_SCREEN_DPI;
    unique_icon small_icon;
    unique_icon large_icon;
    unique_font entry_font;
    unique_brush background_brush;

    // The ticker's turns, run by the window procedure when it is told there are some.
    work_queue turns;
    // The control that had the keyboard focus when the window was last active.
    HWND last_focus = nullptr;
    // Set once the window is being destroyed; the status line is gone from then on.
    bool closing = false;
    std::function<void()> line_gone;
    // When the user last changed the status line's text; the program's own changes do not count.
    std::optional<std::chrono::steady_clock::time_point> line_changed_by_user;
    // Told when the window is minimised or restored, and when the status line's text changes.
    std::function<void(bool minimised)> minimised_changed;
    std::function<void()> status_line_changed;
};

// The window's canvas pictures, image buttons and entries, each kind in the order they are made;
// pointers to const for a const window.
template <typename Window> auto canvas_pictures(Window &ui)
{
    return std::array{&ui.image_1, &ui.entry_bg_1, &ui.entry_bg_2,
                      &ui.image_2, &ui.image_3,    &ui.entry_bg_3};
}

template <typename Window> auto image_buttons(Window &ui)
{
    return std::array{&ui.button_1, &ui.button_2, &ui.button_3, &ui.button_4};
}

template <typename Window> auto text_entries(Window &ui)
{
    return std::array{&ui.entry_1, &ui.entry_2, &ui.entry_3};
}

#pragma once

#include "app/widget_table.h"
#include "app/win32/gdi_handles.h"
#include "app/win32/pictures.h"
#include "app/work_queue.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <windows.h>

// The window's state: what it is made of and what its procedure keeps between messages. At the
// bottom of the front end, so that the units that draw, lay out and run turns share it without
// including the one that builds the window.

inline constexpr DWORD main_window_style =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
// A narrow caption and no task-bar button.
inline constexpr DWORD main_window_ex_style = WS_EX_TOOLWINDOW;

// One part of the window, made from its row in the widget table: a picture drawn on the canvas,
// the window's own client area, beneath every control; an owner-drawn button that shows its
// picture over the canvas; or a text entry with the label that names it for assistive technology
// (never shown).
struct window_part_state {
    const part_row *row = nullptr;
    HWND control = nullptr;
    HWND label = nullptr;
    picture face{};
};

// Every row of the widget table as a part, in the rows' order.
inline std::array<window_part_state, window_parts.size()> parts_from_table()
{
    std::array<window_part_state, window_parts.size()> parts;
    for (std::size_t index = 0; index < window_parts.size(); ++index)
        parts[index].row = &window_parts[index];
    return parts;
}

// The window and everything on it. It stays in one place for the whole run: the window procedure
// finds it through the window.
struct main_window {
    HWND window = nullptr; // its client area is the canvas
    std::array<window_part_state, window_parts.size()> parts = parts_from_table();

    window_part_state &part(window_part role) { return parts[part_index(role)]; }
    const window_part_state &part(window_part role) const { return parts[part_index(role)]; }
    HWND control(window_part role) const { return part(role).control; }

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

// The window's parts of one kind, in the order they are made; pointers to const for a const
// window.
template <part_kind kind, typename Window> auto parts_of_kind(Window &ui)
{
    using part =
        std::conditional_t<std::is_const_v<Window>, const window_part_state, window_part_state>;
    std::array<part *, count_of(kind)> found{};
    std::size_t next = 0;
    for (part &each : ui.parts)
        if (each.row->kind == kind)
            found[next++] = &each;
    return found;
}

template <typename Window> auto canvas_pictures(Window &ui)
{
    return parts_of_kind<part_kind::canvas_picture>(ui);
}

template <typename Window> auto image_buttons(Window &ui)
{
    return parts_of_kind<part_kind::image_button>(ui);
}

template <typename Window> auto text_entries(Window &ui)
{
    return parts_of_kind<part_kind::text_entry>(ui);
}

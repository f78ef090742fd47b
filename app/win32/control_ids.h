#pragma once

#include "app/widget_table.h"

#include <cstddef>

// The child windows' identifiers, by which the window tells its controls apart: the first control
// of the widget table has 101, the next 102 and so on; the tests under Wine find the controls by
// them too.
inline constexpr int first_control_id = 101;

constexpr int control_id(window_part role)
{
    int id = first_control_id;
    for (std::size_t index = 0; index < part_index(role); ++index)
        id += is_control(window_parts[index]) ? 1 : 0;
    return id;
}

// The window class of the main window.
inline constexpr wchar_t main_window_class[] = L"shutdown_timer_window";
// The window class of the hidden window that owns the notification area's icon, and the icon's
// id among that window's icons.
inline constexpr wchar_t tray_owner_class[] = L"shutdown_timer_tray";
inline constexpr unsigned int tray_icon_id = 1;

#pragma once

// The child windows' identifiers, by which the window tells its controls apart; the tests under
// Wine find the controls by them too.
enum control_id : int {
    id_button_1 = 101,
    id_entry_1,
    id_entry_2,
    id_button_2,
    id_button_3,
    id_button_4,
    id_entry_3,
};

// The window class of the main window.
inline constexpr wchar_t main_window_class[] = L"shutdown_timer_window";
// The window class of the hidden window that owns the notification area's icon, and the icon's
// id among that window's icons.
inline constexpr wchar_t tray_owner_class[] = L"shutdown_timer_tray";
inline constexpr unsigned int tray_icon_id = 1;

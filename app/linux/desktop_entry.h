#pragma once

#include <string_view>

// The name of the program's desktop entry (packaging/linux/shutdown-timer.desktop) without its
// ending: the desktop finds the entry's name and icon by it, for the window in the task bar and
// for the program in what the portal shows.
inline constexpr std::u16string_view desktop_entry_name = u"shutdown-timer";

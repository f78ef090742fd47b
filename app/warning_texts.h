#pragma once

#include "app/accessible_names.h"

#include <string_view>

// The warning before the shutdown, which both front ends show outside the window in the count's
// last minute: the desktop's notification on Linux, a balloon from the notification area on
// Windows.
namespace warning_texts
{
// The program's name, which the desktop shows with the warning: the title drawn in the window.
inline constexpr std::u16string_view program_name = accessible_names::window;
inline constexpr std::u16string_view title = u"即将关机";  // shutting down soon
inline constexpr std::u16string_view cancel = u"取消关机"; // cancel the shutdown
inline constexpr std::u16string_view show = u"显示";       // show (the window)
// Puts the shutdown off: the count goes on 600 seconds later (postponement_seconds).
inline constexpr std::u16string_view postpone = u"推迟10分钟"; // put off by ten minutes

// The clock time of the shutdown, beside the seconds: "59秒后关机，将于 23:40 关机".
inline constexpr std::u16string_view before_clock = u"，将于 "; // , at
inline constexpr std::u16string_view after_clock = u" 关机";    // shuts down

// Windows: the balloon's last line, where its buttons are.
inline constexpr std::u16string_view menu_hint =
    u"右键单击图标可推迟10分钟"; // right-click the icon to put the shutdown off
} // namespace warning_texts

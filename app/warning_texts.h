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
} // namespace warning_texts

#pragma once

#include <string_view>

// What assistive technology reads for each control, in Chinese like the window itself: the
// pictures carry every word a sighted user sees, and these carry them for everyone else.
namespace accessible_names
{
inline constexpr std::u16string_view button_1 = u"设定";    // set
inline constexpr std::u16string_view button_3 = u"最小化";  // minimise
inline constexpr std::u16string_view button_4 = u"关闭";    // close
inline constexpr std::u16string_view entry_1 = u"小时";     // hours
inline constexpr std::u16string_view entry_2 = u"分钟";     // minutes
inline constexpr std::u16string_view entry_3 = u"剩余秒数"; // seconds left
} // namespace accessible_names

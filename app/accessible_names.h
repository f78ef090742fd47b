#pragma once

#include <string_view>

// What assistive technology reads for each control, in Chinese like the window itself: the
// pictures carry every word a sighted user sees, and these carry them for everyone else.
namespace accessible_names
{
inline constexpr std::u16string_view set_button = u"设定";        // set
inline constexpr std::u16string_view inert_button = u"无作用";    // does nothing
inline constexpr std::u16string_view minimise_button = u"最小化"; // minimise
inline constexpr std::u16string_view close_button = u"关闭";      // close
inline constexpr std::u16string_view hours_entry = u"小时";       // hours
inline constexpr std::u16string_view minutes_entry = u"分钟";     // minutes
inline constexpr std::u16string_view status_line = u"剩余秒数";   // seconds left
// The title drawn at the top of the window. The caption's own title stays empty; a toolkit that
// names a window apart from its caption gives it this name.
inline constexpr std::u16string_view window = u"定时关机"; // shutdown timer
} // namespace accessible_names

// Read after the name, where a control's name alone leaves its effect open.
namespace accessible_descriptions
{
// Starts the countdown from the hours and minutes.
inline constexpr std::u16string_view set_button = u"按小时和分钟开始倒计时";
// Closing stops the countdown: the computer is not shut down.
inline constexpr std::u16string_view close_button = u"关闭程序，不会关机";
// The countdown in seconds; the computer shuts down at zero.
inline constexpr std::u16string_view status_line = u"倒计时的秒数，到零时关机";
} // namespace accessible_descriptions

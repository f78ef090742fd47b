#pragma once

#include "app/win32/window_state.h"
#include "countdown/ticker.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <windows.h>

#include <shellapi.h>

// Adds, changes or removes an icon in the notification area: Shell_NotifyIconW, or a recorder in
// the tests.
using notify_icon_function = std::function<BOOL(DWORD message, NOTIFYICONDATAW *data)>;

BOOL shell_notify_icon(DWORD message, NOTIFYICONDATAW *data);

// The program's icon in the notification area, made, used and destroyed on the GUI thread, after
// the window and before the ticker. It stands for the window while that is minimised (a tool
// window has no task-bar button), and carries the warning before the shutdown in the count's last
// minute: a balloon "即将关机" with the status line's text, the clock time of the shutdown (as it
// is when the balloon shows) and where its buttons are. Its tip is the status line's text with the
// clock time. A click on the balloon or on the icon brings the window forward, restored if
// minimised; the icon's menu offers 显示, and while the warning is on 取消关机, which stops the
// count as clearing the status line does, and 推迟10分钟, which puts the count off and takes the
// warning away until the count's new last minute. It goes when the window is restored and no
// warning is on. Where the notification area takes no icon, the count goes on all the same.
class tray_warning
{
  public:
    // postpone_count puts the count off through the ticker's view of the line, false where the
    // line holds no running count; now is the time the clock time is counted from.
    tray_warning(const main_window &ui, std::function<bool()> postpone_count,
                 notify_icon_function notify = shell_notify_icon,
                 std::function<std::chrono::system_clock::time_point()> now =
                     std::chrono::system_clock::now);
    ~tray_warning(); // removes the icon
    tray_warning(const tray_warning &) = delete;
    tray_warning &operator=(const tray_warning &) = delete;

    // Shows the warning: the icon added with its balloon, in place of one that shows.
    void show(const std::u16string &text);
    // Takes the warning away, and the icon unless the window is minimised.
    void withdraw();
    // Told when the window is minimised or restored.
    void stand_for_window(bool minimised);
    // Told when the status line's text changes.
    void follow_status_line();

    struct notification_area;

  private:
    std::unique_ptr<notification_area> area;
};

// Has the warning follow the ticker's count; it must outlive the ticker made with this host.
inline void warn_before_shutdown(status_line_host &host, tray_warning &warning)
{
    host.show_warning = [&warning](const std::u16string &text) { warning.show(text); };
    host.withdraw_warning = [&warning] { warning.withdraw(); };
}

// Has the icon stand for the window while it is minimised, its tip following the status line; it
// must outlive the window's messages.
inline void stand_in_for_window(main_window &ui, tray_warning &icon)
{
    ui.minimised_changed = [&icon](bool minimised) { icon.stand_for_window(minimised); };
    ui.status_line_changed = [&icon] { icon.follow_status_line(); };
}

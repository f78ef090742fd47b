#pragma once

#include "app/win32/window_state.h"
#include "countdown/ticker.h"

#include <functional>
#include <memory>
#include <string>
#include <windows.h>

#include <shellapi.h>

// Adds, changes or removes an icon in the notification area: Shell_NotifyIconW, or a recorder in
// the tests.
using notify_icon_function = std::function<BOOL(DWORD message, NOTIFYICONDATAW *data)>;

BOOL shell_notify_icon(DWORD message, NOTIFYICONDATAW *data);

// The warning before the shutdown in the notification area: the program's icon with the tip
// 定时关机, there for the warning only, and a balloon "即将关机" with the status line's text. A
// click on the balloon or on the icon brings the window forward, restored if minimised; the icon's
// menu offers 取消关机, which stops the count as clearing the status line does, and 显示. Made,
// used and destroyed on the GUI thread, after the window and before the ticker. Where the
// notification area takes no icon, the count goes on all the same.
class tray_warning
{
  public:
    explicit tray_warning(const main_window &ui, notify_icon_function notify = shell_notify_icon);
    ~tray_warning(); // removes the icon
    tray_warning(const tray_warning &) = delete;
    tray_warning &operator=(const tray_warning &) = delete;

    // Adds the icon with its balloon, in place of one that shows.
    void show(const std::u16string &text);
    // Removes the icon, if it shows.
    void withdraw();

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

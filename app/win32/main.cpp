#include "app/win32/assets_folder.h"
#include "app/win32/com_apartment.h"
#include "app/win32/keep_awake.h"
#include "app/win32/main_window.h"
#include "app/win32/session_lock.h"
#include "app/win32/settings_entries.h"
#include "app/win32/tray_warning.h"
#include "app/win32/win32_status_line.h"
#include "countdown/postponement.h"
#include "countdown/shutdown_command.h"
#include "countdown/ticker.h"
#include "settings/settings_store.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show_command)
{
    // A second start in the session hands over to the copy already running and ends here.
    const session_lock session = lock_session_or_hand_over();
    if (session.handed_over)
        return 0;

    // WIC, which decodes the pictures, is a COM library.
    const com_apartment com;

    main_window ui;
    const std::u16string settings_path(settings_file_name);
    if (!build_main_window(ui, assets_folder(), settings_path))
        return 1;

    prefill_entries(ui.control(window_part::hours_entry), ui.control(window_part::minutes_entry),
                    settings_path);

    // Its first turn waits in the window's queue until the message loop runs; leaving wWinMain
    // stops and joins it, after the window is gone, so nothing here ever waits for a turn. While
    // a count runs, the computer does not fall asleep when idle.
    status_line_host status_line =
        win32_status_line_host(ui, hold_off_idle_sleep(set_thread_execution_state));
    // The notification area's icon while the window is minimised, and its balloon in the count's
    // last minute; it outlives the ticker.
    // 推迟10分钟 rewrites the line through the ticker's view of it, as a turn does.
    const auto postpone = [status_line] { return postpone_count(status_line); };
    tray_warning warning(ui, postpone);
    warn_before_shutdown(status_line, warning);
    stand_in_for_window(ui, warning);
    countdown_ticker ticker_thread(status_line, shut_down_with_command(run_in_command_processor));
    ticker_thread.start();

    show_main_window(ui, show_command);
    // The loop ends with the window, also when a menu open at the close took the quit message into
    // its own modal loop.
    MSG message;
    while (!ui.closing && GetMessageW(&message, nullptr, 0, 0) > 0)
        dispatch_message(ui, message);
    return 0;
}

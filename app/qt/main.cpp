#include "app/linux/desktop_shutdown.h"
#include "app/linux/desktop_warning.h"
#include "app/linux/display_platform.h"
#include "app/linux/keep_awake.h"
#include "app/linux/menu_start.h"
#include "app/linux/session_lock.h"
#include "app/qt/after_first_frame.h"
#include "app/qt/assets_folder.h"
#include "app/qt/main_window.h"
#include "app/qt/qt_status_line.h"
#include "app/qt/settings_entries.h"
#include "app/qt_text/qt_text.h"
#include "countdown/shutdown_command.h"
#include "countdown/ticker.h"
#include "settings/settings_store.h"

#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QWidget>

int main(int argc, char *argv[])
{
    // Before the settings file is looked for in the working folder.
    enter_home_folder_if_asked(argc, argv);
    if (!choose_display_platform())
        return 1;

    // A second start in the session hands over to the copy already running and ends here.
    session_lock session = lock_session_or_hand_over(place_of_this_start());
    if (session.handed_over)
        return 0;

    QApplication app(argc, argv);

    const QString program_assets = assets_folder();
    const QString settings_path = to_qstring(settings_file_name);

    const main_window ui =
        build_main_window(program_assets, QGuiApplication::primaryScreen()->size(), settings_path);

    prefill_entries(ui.entry(window_part::hours_entry), ui.entry(window_part::minutes_entry),
                    settings_path);

    // Holds off idle suspend while a count runs; it outlives the ticker, which tells it.
    keep_awake awake_hold;
    QLineEdit *const status_entry = ui.entry(window_part::status_line);
    status_line_host status_line = qt_status_line_host(status_entry);
    hold_awake_while_counting(status_line, awake_hold);
    // The desktop's notification in the count's last minute, made then, when the window has its
    // icon; it outlives the ticker too.
    desktop_warning warning([window = ui.window] { return window->windowIcon(); },
                            answers_in_window(ui.window, status_entry, status_line));
    warn_before_shutdown(status_line, warning);

    // Its first turn waits in the queue until the event loop runs; leaving main stops and joins it.
    // The application outlives it and carries the shutdown's calls to the session manager.
    countdown_ticker ticker_thread(status_line, desktop_shutdown(&app, run_in_command_processor));
    ticker_thread.start();

    set_window_style(ui.window);
    ui.window->show();
    answer_later_starts(session, ui.window);
    // The first frame shows no icon, and decoding its six sizes would hold that frame up.
    after_first_frame(ui.window, [window = ui.window, program_assets] {
        set_window_icon(window, program_assets);
    });
    return app.exec();
}

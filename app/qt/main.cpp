#include "app/linux/desktop_shutdown.h"
#include "app/linux/desktop_warning.h"
#include "app/linux/display_platform.h"
#include "app/linux/keep_awake.h"
#include "app/linux/qt_text.h"
#include "app/linux/session_lock.h"
#include "app/qt/after_first_frame.h"
#include "app/qt/assets_folder.h"
#include "app/qt/main_window.h"
#include "app/qt/qt_status_line.h"
#include "app/qt/settings_entries.h"
#include "countdown/shutdown_command.h"
#include "countdown/ticker.h"
#include "settings/settings_store.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <optional>

int main(int argc, char *argv[])
{
    if (!choose_display_platform())
        return 1;

    // A second start in the session hands over to the copy already running and ends here.
    session_lock session = lock_session_or_hand_over(place_of_this_start());
    if (session.handed_over)
        return 0;

    QApplication app(argc, argv);

    const QString father_path = assets_folder();
    const QString settings_path = to_qstring(settings_file_name);

    const main_window ui =
        build_main_window(father_path, QGuiApplication::primaryScreen()->size(), settings_path);

    prefill_entries(ui.entry_1, ui.entry_2, settings_path);

    // Holds off idle suspend while a count runs; it outlives the ticker, which tells it.
    keep_awake awake_1;
    status_line_host line_3 = qt_status_line_host(ui.entry_3);
    hold_awake_while_counting(line_3, awake_1);
    // The desktop's notification in the count's last minute, made then, when the window has its
    // icon, so that the start waits for nothing it prepares; it outlives the ticker too.
    std::optional<desktop_warning> warning_1;
    line_3.show_warning = [&](const std::u16string &text) {
        if (!warning_1)
            warning_1.emplace(ui.window->windowIcon(), answers_in_window(ui.window, ui.entry_3));
        warning_1->show(text);
    };
    line_3.withdraw_warning = [&] {
        if (warning_1)
            warning_1->withdraw();
    };

    // Its first turn waits in the queue until the event loop runs; leaving main stops and joins it.
    // The application outlives it and carries the shutdown's calls to the session manager.
    countdown_ticker thread_1(line_3, desktop_shutdown(&app, run_in_command_processor));
    thread_1.start();

    set_window_style(ui.window);
    ui.window->show();
    answer_later_starts(session, ui.window);
    // The first frame shows no icon, and decoding its six sizes would hold that frame up.
    after_first_frame(ui.window,
                      [window = ui.window, father_path] { set_window_icon(window, father_path); });
    return app.exec();
}

#include "win32_status_line.h"

#include "app/win32/text_entry.h"
#include "app/win32/window_messages.h"

status_line_host win32_status_line_host(main_window &ui,
                                        std::function<void(bool count_runs)> count_running_changed)
{
    main_window *const window = &ui;
    status_line_host host;
    host.run_on_gui_thread = [turns = &ui.turns, hwnd = ui.window](std::function<void()> work) {
        turns->push(std::move(work));
        // Fails once the window is gone; the turn then stays in the queue and is dropped with it.
        PostMessageW(hwnd, run_turns_message, 0, 0);
    };
    host.read_line = [window]() -> std::optional<std::u16string> {
        if (window->closing)
            return std::nullopt;
        return entry_text(window->control(window_part::status_line));
    };
    host.write_line = [window](const std::u16string &text) {
        if (!window->closing)
            replace_entry_text(window->control(window_part::status_line), text);
    };
    host.when_line_gone = [window](std::function<void()> line_gone) {
        window->line_gone = std::move(line_gone);
    };
    host.count_running_changed = std::move(count_running_changed);
    host.last_changed_by_user = [window] { return window->line_changed_by_user; };
    return host;
}

#include "win32_status_line.h"

#include "app/win32/text_entry.h"
#include "app/win32/window_messages.h"
#include "countdown/line_selection.h"

namespace
{

// The EDIT tells its selection as two ends, not which of them holds the caret: the caret is taken
// to be at the selection's end, where typing and Shift+Right leave it.
line_selection selection_in(HWND entry)
{
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(entry, EM_GETSEL, WPARAM(&start), LPARAM(&end));
    return {start, end};
}

bool line_in_use(const main_window &ui)
{
    const HWND line = ui.control(window_part::status_line);
    return GetFocus() == line || (GetActiveWindow() != ui.window && ui.last_focus == line);
}

} // namespace

void rewrite_status_line(main_window &ui, const std::u16string &text)
{
    const HWND line = ui.control(window_part::status_line);
    const bool in_use = line_in_use(ui);
    const std::u16string old_text = entry_text(line);
    const line_selection before = selection_in(line);
    replace_entry_text(line, text);
    if (!in_use)
        return;
    const line_selection after = selection_after_rewrite(old_text, text, before);
    SendMessageW(line, EM_SETSEL, WPARAM(after.anchor), LPARAM(after.cursor));
}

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
            rewrite_status_line(*window, text);
    };
    host.when_line_gone = [window](std::function<void()> line_gone) {
        window->line_gone = std::move(line_gone);
    };
    host.count_running_changed = std::move(count_running_changed);
    // An open composition is a change going on: the count waits until it has ended, and the line
    // is not rewritten under it, which would wipe it.
    host.last_changed_by_user = [window]() -> std::optional<std::chrono::steady_clock::time_point> {
        if (is_composing(window->control(window_part::status_line)))
            return std::chrono::steady_clock::now();
        return window->line_changed_by_user;
    };
    return host;
}

#include "tray_warning.h"

#include "app/warning_body.h"
#include "app/warning_texts.h"
#include "app/win32/bring_forward.h"
#include "app/win32/control_ids.h"
#include "app/win32/gdi_handles.h"
#include "app/win32/text_entry.h"
#include "app/win32/window_messages.h"
#include "countdown/shutdown_clock.h"
#include "text/diagnostic_line.h"
#include "text/wide_text.h"

#include <algorithm>
#include <string_view>
#include <windowsx.h>

namespace
{

// The menu's items.
enum menu_item : UINT {
    cancel_item = 1,
    show_item,
    postpone_item,
};

LRESULT CALLBACK owner_procedure(HWND owner, UINT message, WPARAM wparam, LPARAM lparam) noexcept;

// The hidden window that owns the icon and its menu. A top-level window of its own, not the main
// window: the menu needs a window in front to close when the user clicks elsewhere, and the main
// window is not to come forward for it; and unlike a message-only window it is told when the
// session ends, and hears the shell announce a new notification area to every top-level window.
HWND make_owner(void *area, UINT area_created)
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW owner_window_class{};
    owner_window_class.cbSize = sizeof owner_window_class;
    owner_window_class.lpfnWndProc = owner_procedure;
    owner_window_class.hInstance = instance;
    owner_window_class.lpszClassName = tray_owner_class;
    // A second warning in the same process, as in the tests, finds the class there already.
    if (!RegisterClassExW(&owner_window_class) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return nullptr;
    const HWND owner = CreateWindowExW(0, tray_owner_class, L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                                       nullptr, instance, area);
    // Run as administrator, the program would not hear the announcement from Explorer, which runs
    // with the user's own rights, unless it lets that message through.
    if (owner)
        ChangeWindowMessageFilterEx(owner, area_created, MSGFLT_ALLOW, nullptr);
    return owner;
}

// Copies as much of the text as the field holds, with its terminating null.
template <std::size_t size> void copy_text(wchar_t (&field)[size], std::u16string_view text)
{
    const std::size_t length = std::min(text.size(), size - 1);
    std::copy_n(text.begin(), length, field);
    field[length] = L'\0';
}

// Selected whole and deleted, as the user would; it can be undone the same way.
void clear_entry(HWND entry)
{
    change_as_program(entry, [entry] {
        SendMessageW(entry, EM_SETSEL, 0, -1);
        SendMessageW(entry, EM_REPLACESEL, TRUE, LPARAM(L""));
    });
}

} // namespace

// shell32 is loaded when the first icon is shown, not at the start: most runs never need it, and
// under Wine it costs the start several milliseconds. It is one of the system's known DLLs, which
// Windows loads from the system folder whatever lies beside the program.
BOOL shell_notify_icon(DWORD message, NOTIFYICONDATAW *data)
{
    using notify_function = BOOL(WINAPI *)(DWORD, NOTIFYICONDATAW *);
    static const notify_function notify = [] {
        const HMODULE shell = LoadLibraryW(L"shell32.dll");
        return shell ? reinterpret_cast<notify_function>(
                           reinterpret_cast<void *>(GetProcAddress(shell, "Shell_NotifyIconW")))
                     : nullptr;
    }();
    return notify && notify(message, data);
}

struct tray_warning::notification_area {
    notification_area(const main_window &ui, std::function<bool()> postpone_count,
                      notify_icon_function notify,
                      std::function<std::chrono::system_clock::time_point()> now)
        : ui(ui), postpone_count(std::move(postpone_count)), notify(std::move(notify)),
          now(std::move(now))
    {
    }

    ~notification_area()
    {
        remove_icon();
        if (owner)
            DestroyWindow(owner);
    }

    const main_window &ui;
    const std::function<bool()> postpone_count;
    const notify_icon_function notify;
    const std::function<std::chrono::system_clock::time_point()> now;
    // Sent by the shell to every top-level window when its notification area is made: at its
    // start, and again after Explorer restarts, when the new area holds none of the old icons.
    const UINT area_created = RegisterWindowMessageW(L"TaskbarCreated");
    HWND owner = nullptr;    // made with the first icon: most runs never show one
    bool shown = false;      // the icon is in the notification area
    bool minimised = false;  // the icon stands for the window
    bool warning_on = false; // the icon carries the warning before the shutdown
    std::u16string tip;      // the tip as the notification area has it
    bool told_not_shown = false;

    NOTIFYICONDATAW icon_data() const
    {
        NOTIFYICONDATAW data{};
        data.cbSize = sizeof data;
        data.hWnd = owner;
        data.uID = tray_icon_id;
        return data;
    }

    // The warning's balloon comes with an icon added afresh, in place of one that shows, so that
    // each count's warning is seen.
    void show(const std::u16string &text)
    {
        remove_icon();
        warning_on = true;
        add_icon(&text);
    }

    // The warning goes; the icon stays while it stands for the minimised window.
    void withdraw()
    {
        if (!warning_on)
            return;
        warning_on = false;
        if (minimised)
            hide_balloon();
        else
            remove_icon();
    }

    void stand_for_window(bool now_minimised)
    {
        if (now_minimised == minimised)
            return;
        minimised = now_minimised;
        if (minimised && !shown)
            add_icon(nullptr);
        else if (!minimised && !warning_on)
            remove_icon();
    }

    // The status line's text with the clock time of its shutdown.
    std::u16string with_clock(const std::u16string &line_text) const
    {
        return warning_body(line_text, shutdown_local_time(line_text, now()));
    }

    // The tip is the status line's text with the clock time: changed when that changes, and only
    // then.
    void follow_status_line()
    {
        if (!shown)
            return;
        const std::u16string text = with_clock(entry_text(ui.control(window_part::status_line)));
        if (text == tip)
            return;
        NOTIFYICONDATAW data = icon_data();
        data.uFlags = NIF_TIP | NIF_SHOWTIP;
        copy_text(data.szTip, text);
        if (notify(NIM_MODIFY, &data))
            tip = text;
    }

    // The window's own icons, as they are now: they change with the monitor's DPI. With the
    // warning's balloon when a text is given.
    void add_icon(const std::u16string *balloon)
    {
        if (!owner)
            owner = make_owner(this, area_created);
        if (!owner) {
            not_shown();
            return;
        }
        NOTIFYICONDATAW data = icon_data();
        data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP;
        data.uCallbackMessage = icon_message;
        data.hIcon = ui.small_icon.get();
        const std::u16string text = with_clock(entry_text(ui.control(window_part::status_line)));
        copy_text(data.szTip, text);
        if (balloon) {
            data.uFlags |= NIF_INFO;
            copy_text(data.szInfoTitle, warning_texts::title);
            copy_text(data.szInfo,
                      with_clock(*balloon).append(u"\n").append(warning_texts::menu_hint));
            data.dwInfoFlags = NIIF_USER | NIIF_LARGE_ICON;
            data.hBalloonIcon = ui.large_icon.get();
        }
        // An add fails too for an icon that the area holds already: when Windows announces the
        // area after a change of the taskbar's DPI, or after an add that timed out on a busy
        // Explorer but went through. That icon is brought up to date in place.
        if (!notify(NIM_ADD, &data) && !notify(NIM_MODIFY, &data)) {
            not_shown();
            return;
        }
        shown = true;
        tip = text;
        // The icon's messages as Vista's shell sends them: a click is NIN_SELECT, the menu
        // WM_CONTEXTMENU, with the place in wparam; and the tip shows only with NIF_SHOWTIP.
        data.uVersion = NOTIFYICON_VERSION_4;
        notify(NIM_SETVERSION, &data);
    }

    // A balloon of no text is taken away.
    void hide_balloon()
    {
        if (!shown)
            return;
        NOTIFYICONDATAW data = icon_data();
        data.uFlags = NIF_INFO;
        notify(NIM_MODIFY, &data);
    }

    void remove_icon()
    {
        if (!shown)
            return;
        shown = false;
        NOTIFYICONDATAW data = icon_data();
        notify(NIM_DELETE, &data);
    }

    // A new notification area has none of the old icons, and one that took none before may take
    // them now: the icon that is needed is added, the warning's with its balloon of the seconds
    // left.
    void on_area_created()
    {
        if (!minimised && !warning_on)
            return;
        shown = false;
        const std::u16string line = entry_text(ui.control(window_part::status_line));
        add_icon(warning_on ? &line : nullptr);
    }

    bool handle(UINT message, WPARAM wparam, LPARAM lparam)
    {
        if (area_created && message == area_created) {
            on_area_created();
            return true;
        }
        switch (message) {
        case icon_message:
            on_icon_event(LOWORD(lparam), wparam);
            return true;
        case WM_COMMAND:
            on_menu_choice(LOWORD(wparam));
            return true;
        case WM_ENDSESSION:
            // The process ends once this returns, with no more code run.
            if (wparam)
                remove_icon();
            return true;
        default:
            return false;
        }
    }

    void on_icon_event(UINT event, WPARAM place)
    {
        switch (event) {
        case NIN_SELECT:
        case NIN_KEYSELECT:
        case NIN_BALLOONUSERCLICK:
            bring_forward(ui.window);
            break;
        case WM_CONTEXTMENU:
            show_menu(GET_X_LPARAM(place), GET_Y_LPARAM(place));
            break;
        default:
            break;
        }
    }

    // The choice comes as WM_COMMAND once the menu has closed.
    void show_menu(int x, int y) const
    {
        const unique_menu menu(CreatePopupMenu());
        if (warning_on) {
            AppendMenuW(menu.get(), MF_STRING, cancel_item, to_wide(warning_texts::cancel).c_str());
            AppendMenuW(menu.get(), MF_STRING, postpone_item,
                        to_wide(warning_texts::postpone).c_str());
        }
        AppendMenuW(menu.get(), MF_STRING, show_item, to_wide(warning_texts::show).c_str());
        SetMenuDefaultItem(menu.get(), show_item, FALSE);
        // A menu whose owner is not in front stays open after a click elsewhere; and without a
        // message after it, the next click on the icon would close the next menu at once.
        SetForegroundWindow(owner);
        const UINT alignment =
            GetSystemMetrics(SM_MENUDROPALIGNMENT) ? TPM_RIGHTALIGN : TPM_LEFTALIGN;
        TrackPopupMenuEx(menu.get(), alignment | TPM_RIGHTBUTTON, x, y, owner, nullptr);
        PostMessageW(owner, WM_NULL, 0, 0);
    }

    // A count that stopped or was replaced while the menu was open is not cancelled, nor put off.
    // 推迟10分钟 leaves the window where it is.
    void on_menu_choice(UINT item)
    {
        if (item == postpone_item && warning_on && postpone_count())
            withdraw();
        if (item == cancel_item && warning_on)
            clear_entry(ui.control(window_part::status_line));
        if (item == cancel_item || item == show_item)
            bring_forward(ui.window);
    }

    // Once per run: the count goes on all the same.
    void not_shown()
    {
        if (told_not_shown)
            return;
        told_not_shown = true;
        write_diagnostic_line(u"the notification area took no icon for the "
                              u"warning before the shutdown; the count goes on");
    }
};

namespace
{

LRESULT CALLBACK owner_procedure(HWND owner, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    if (message == WM_NCCREATE)
        SetWindowLongPtrW(owner, GWLP_USERDATA,
                          LONG_PTR(reinterpret_cast<CREATESTRUCTW *>(lparam)->lpCreateParams));
    auto *area = reinterpret_cast<tray_warning::notification_area *>(
        GetWindowLongPtrW(owner, GWLP_USERDATA));
    if (area && area->handle(message, wparam, lparam))
        return 0;
    return DefWindowProcW(owner, message, wparam, lparam);
}

} // namespace

tray_warning::tray_warning(const main_window &ui, std::function<bool()> postpone_count,
                           notify_icon_function notify,
                           std::function<std::chrono::system_clock::time_point()> now)
    : area(std::make_unique<notification_area>(ui, std::move(postpone_count), std::move(notify),
                                               std::move(now)))
{
}

tray_warning::~tray_warning() = default;

void tray_warning::show(const std::u16string &text)
{
    area->show(text);
}

void tray_warning::withdraw()
{
    area->withdraw();
}

void tray_warning::stand_for_window(bool minimised)
{
    area->stand_for_window(minimised);
}

void tray_warning::follow_status_line()
{
    area->follow_status_line();
}

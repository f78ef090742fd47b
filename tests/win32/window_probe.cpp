// Looks at the running program's window from outside, as the tests under Wine need it: what its
// controls hold, where its client area lies, which control has the focus, where its icon in the
// notification area is; and closes, minimises or restores it as the system would.
//   window_probe text ID | focus | client | iconic | tray-icon | restore | close
// Prints its answer as UTF-8 on standard output; exits with 1 when there is no window.

#include "app/win32/control_ids.h"
#include "tests/win32/utf8_output.h"

#include <string>
#include <string_view>
#include <windows.h>

namespace
{

// GetWindowTextW gives only captions across processes; WM_GETTEXT is carried over.
std::wstring control_text(HWND control)
{
    const LRESULT length = SendMessageW(control, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(std::size_t(length) + 1, L'\0');
    const LRESULT copied =
        SendMessageW(control, WM_GETTEXT, WPARAM(text.size()), LPARAM(text.data()));
    text.resize(std::size_t(copied));
    return text;
}

std::wstring focused_control(HWND window)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) || !info.hwndFocus)
        return L"none";
    return std::to_wstring(GetDlgCtrlID(info.hwndFocus));
}

std::wstring client_area(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    return std::to_wstring(origin.x) + L" " + std::to_wstring(origin.y) + L" " +
           std::to_wstring(client.right) + L" " + std::to_wstring(client.bottom);
}

// With no tray of the desktop's, Wine's explorer shows each icon of the notification area as a
// window of its own inside its tray window: class __winex11_tray_icon in Wine 8, __wine_tray_icon
// in Wine 10, visible while the icon is there. The tray itself is not a sign: Wine 10 keeps its X
// window on the screen, with the last icon drawn, after that icon is gone.
BOOL CALLBACK take_if_tray_icon(HWND window, LPARAM place)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, int(std::size(name)));
    const std::wstring_view class_name = name;
    const std::wstring_view ending = L"_tray_icon";
    const bool is_icon = class_name.size() > ending.size() &&
                         class_name.substr(class_name.size() - ending.size()) == ending;
    if (!is_icon || !IsWindowVisible(window))
        return TRUE;
    GetWindowRect(window, reinterpret_cast<RECT *>(place));
    return FALSE;
}

BOOL CALLBACK look_for_tray_icon(HWND top_level, LPARAM place)
{
    EnumChildWindows(top_level, take_if_tray_icon, place);
    return reinterpret_cast<const RECT *>(place)->right == 0;
}

// Where the first icon in the notification area is on the screen, or "none".
std::wstring tray_icon()
{
    RECT place{};
    EnumWindows(look_for_tray_icon, LPARAM(&place));
    if (place.right == 0)
        return L"none";
    return std::to_wstring(place.left) + L" " + std::to_wstring(place.top) + L" " +
           std::to_wstring(place.right - place.left) + L" " +
           std::to_wstring(place.bottom - place.top);
}

} // namespace

int wmain(int argc, wchar_t *argv[])
{
    const HWND window = FindWindowW(main_window_class, nullptr);
    if (!window || argc < 2)
        return 1;
    const std::wstring command = argv[1];
    if (command == L"text" && argc == 3)
        print(control_text(GetDlgItem(window, _wtoi(argv[2]))));
    else if (command == L"focus")
        print(focused_control(window));
    else if (command == L"client")
        print(client_area(window));
    else if (command == L"iconic")
        print(IsIconic(window) ? L"yes" : L"no");
    else if (command == L"tray-icon")
        print(tray_icon());
    else if (command == L"restore")
        ShowWindow(window, SW_RESTORE);
    else if (command == L"close")
        PostMessageW(window, WM_CLOSE, 0, 0);
    else
        return 2;
    return 0;
}

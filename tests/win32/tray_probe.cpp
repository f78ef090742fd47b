// Looks at the running program's icon in Wine's notification area from outside, and stands in for
// a shell that starts again: Wine's explorer.exe keeps the area for the whole session, so the test
// takes the icon away as a new area would not have it, and announces the area as Explorer does
// when it starts.
//   tray_probe icon | place | menu | forget | announce
// icon: whether the notification area holds the program's icon (yes or no); place: the middle of
// the icon in Wine's tray window, in the screen's pixels, as xdotool clicks; menu: whether the
// icon's menu is open (yes or no); forget: takes the icon out of the area; announce: tells every
// top-level window that the notification area was made. Exits with 1 when there is no such
// window or icon.

#include "app/win32/control_ids.h"
#include "tests/win32/utf8_output.h"

#include <string>
#include <windows.h>

#include <shellapi.h>

namespace
{

// Measures in the screen's own pixels at any DPI, as a per-monitor aware program does. The call
// came with Windows 10 1607, so it is looked up.
void measure_in_screen_pixels()
{
    using set_awareness_function = BOOL(WINAPI *)(HANDLE);
    const auto set_awareness = reinterpret_cast<set_awareness_function>(reinterpret_cast<void *>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext")));
    // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2, which the headers for Windows 7 leave out.
    const auto per_monitor_aware = HANDLE(-4);
    if (set_awareness)
        set_awareness(per_monitor_aware);
}

NOTIFYICONDATAW program_icon(HWND owner)
{
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = owner;
    data.uID = tray_icon_id;
    return data;
}

// A change of nothing succeeds only for an icon that the area holds.
bool area_holds_icon(HWND owner)
{
    NOTIFYICONDATAW data = program_icon(owner);
    return Shell_NotifyIconW(NIM_MODIFY, &data);
}

bool forget_icon(HWND owner)
{
    NOTIFYICONDATAW data = program_icon(owner);
    return Shell_NotifyIconW(NIM_DELETE, &data);
}

// Every top-level window hears it, as they do from a starting Explorer.
bool announce_area()
{
    DWORD_PTR answer = 0;
    return SendMessageTimeoutW(HWND_BROADCAST, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0,
                               SMTO_ABORTIFHUNG, 10000, &answer) != 0;
}

// Wine's tray window, found by its class: Wine 8 shows the icons in a window of the X11 driver's,
// Wine 10 in explorer.exe's own (Shell_TrayWnd). Only one of them is visible.
HWND visible_tray_window()
{
    for (const wchar_t *tray_class : {L"__winex11_standalone_tray", L"Shell_TrayWnd"}) {
        const HWND tray = FindWindowW(tray_class, nullptr);
        if (tray && IsWindowVisible(tray))
            return tray;
    }
    return nullptr;
}

// Each icon in Wine's tray is a child window of its own (__winex11_tray_icon in Wine 8,
// __wine_tray_icon in Wine 10); the program's is the only one in the test's prefix.
HWND icon_window(HWND tray)
{
    for (HWND child = GetWindow(tray, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t child_class[64] = {};
        GetClassNameW(child, child_class, 64);
        if (IsWindowVisible(child) &&
            std::wstring(child_class).find(L"tray_icon") != std::wstring::npos)
            return child;
    }
    return nullptr;
}

std::wstring middle_of(HWND window)
{
    RECT place{};
    GetWindowRect(window, &place);
    return std::to_wstring((place.left + place.right) / 2) + L" " +
           std::to_wstring((place.top + place.bottom) / 2);
}

// The icon's menu is a popup menu window of the program's own thread.
bool menu_open(HWND owner)
{
    const DWORD program_thread = GetWindowThreadProcessId(owner, nullptr);
    for (HWND menu = FindWindowExW(nullptr, nullptr, L"#32768", nullptr); menu;
         menu = FindWindowExW(nullptr, menu, L"#32768", nullptr))
        if (IsWindowVisible(menu) && GetWindowThreadProcessId(menu, nullptr) == program_thread)
            return true;
    return false;
}

} // namespace

int wmain(int argc, wchar_t *argv[])
{
    measure_in_screen_pixels();
    if (argc != 2)
        return 2;
    const std::wstring command = argv[1];
    if (command == L"announce")
        return announce_area() ? 0 : 1;
    const HWND owner = FindWindowW(tray_owner_class, nullptr);
    if (!owner)
        return 1;
    if (command == L"icon") {
        print(area_holds_icon(owner) ? L"yes" : L"no");
    } else if (command == L"menu") {
        print(menu_open(owner) ? L"yes" : L"no");
    } else if (command == L"forget") {
        return forget_icon(owner) ? 0 : 1;
    } else if (command == L"place") {
        const HWND tray = visible_tray_window();
        const HWND icon = tray ? icon_window(tray) : nullptr;
        if (!icon)
            return 1;
        print(middle_of(icon));
    } else {
        return 2;
    }
    return 0;
}

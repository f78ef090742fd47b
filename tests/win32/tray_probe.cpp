// Looks at the running program's icon in Wine's notification area from outside, and stands in for
// a shell that starts again: Wine's explorer.exe keeps the area for the whole session, so the test
// takes the icon away as a new area would not have it, and announces the area as Explorer does
// when it starts.
//   tray_probe icon | place | menu | forget | announce | stand-in
// icon: whether the notification area holds the program's icon (yes or no); place: the middle of
// the icon in Wine's tray window, in the screen's pixels, as xdotool clicks; menu: whether the
// icon's menu is open (yes or no); forget: takes the icon out of the area; announce: tells every
// top-level window that the notification area was made; stand-in: once Wine's own area is gone,
// is a new one that announces itself, waits up to 10 s for the program's icon and clicks it.
// Exits with 1 when there is no such window or icon.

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
// The head of what Wine's Shell_NotifyIconW hands its notification area, Shell_TrayWnd, in
// WM_COPYDATA (the same in Wine 8 and 10): the owner and id of the icon, its flags and the
// message that tells the owner of its clicks. The call, NIM_ADD or another, is the data's dwData.
struct wine_icon_head {
    LONG owner;
    UINT id;
    UINT flags;
    UINT callback_message;
};

// What the stand-in area heard of the program's icon.
struct stand_in_area {
    HWND program_owner;
    UINT callback_message = 0; // set once the icon was added
};

LRESULT CALLBACK stand_in_procedure(HWND window, UINT message, WPARAM wparam,
                                    LPARAM lparam) noexcept
{
    if (message == WM_NCCREATE)
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          LONG_PTR(reinterpret_cast<CREATESTRUCTW *>(lparam)->lpCreateParams));
    auto *area = reinterpret_cast<stand_in_area *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message != WM_COPYDATA || !area)
        return DefWindowProcW(window, message, wparam, lparam);
    const auto &copied = *reinterpret_cast<const COPYDATASTRUCT *>(lparam);
    if (copied.cbData < sizeof(wine_icon_head))
        return FALSE;
    const auto &head = *static_cast<const wine_icon_head *>(copied.lpData);
    const bool program_icon =
        HWND(LONG_PTR(head.owner)) == area->program_owner && head.id == tray_icon_id;
    if (program_icon && copied.dwData == NIM_ADD && (head.flags & NIF_MESSAGE))
        area->callback_message = head.callback_message;
    return TRUE;
}

// A notification area of the window class that Shell_NotifyIconW looks for, which announces
// itself, takes the program's icon and then clicks it, as the user would, in the icon's newer
// messages (NOTIFYICON_VERSION_4), which the program asks for.
bool stand_in_for_area(HWND program_owner)
{
    stand_in_area area{program_owner};
    WNDCLASSEXW area_class{};
    area_class.cbSize = sizeof area_class;
    area_class.lpfnWndProc = stand_in_procedure;
    area_class.hInstance = GetModuleHandleW(nullptr);
    area_class.lpszClassName = L"Shell_TrayWnd";
    if (!RegisterClassExW(&area_class) ||
        !CreateWindowExW(0, area_class.lpszClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                         area_class.hInstance, &area))
        return false;
    announce_area();
    const DWORD deadline = GetTickCount() + 10000;
    while (!area.callback_message && GetTickCount() < deadline) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }
    return area.callback_message && PostMessageW(program_owner, area.callback_message, 0,
                                                 MAKELPARAM(NIN_SELECT, tray_icon_id));
}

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
    } else if (command == L"stand-in") {
        return stand_in_for_area(owner) ? 0 : 1;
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

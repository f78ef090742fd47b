// The floor that the Windows program is measured against: a bare Win32 window with the program's
// styles and client area of 400 x 225, and three EDIT controls in the message font, the third
// holding the program's idle text. It has no pictures, no icon and no second thread.
//   bare_window_win32        stays until it is closed, for start-up and memory
//   bare_window_win32 tick   rewrites the third line once a second with a falling count, as the
//                            program's status line is, for the cost of waiting

#include <cwchar>
#include <string>
#include <windows.h>

namespace
{

constexpr DWORD window_style =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD window_ex_style = WS_EX_TOOLWINDOW;
constexpr UINT_PTR tick_timer = 1;

HFONT message_font()
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    return CreateFontIndirectW(&metrics.lfMessageFont);
}

HWND add_edit(HWND window, HFONT font, RECT place, const wchar_t *text)
{
    const HWND edit =
        CreateWindowExW(0, L"EDIT", text, WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, place.left,
                        place.top, place.right - place.left, place.bottom - place.top, window,
                        nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(edit, WM_SETFONT, WPARAM(font), FALSE);
    return edit;
}

LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_TIMER: {
        // The count is kept with the window; the last child made is the status line.
        const LONG_PTR seconds = GetWindowLongPtrW(window, GWLP_USERDATA) - 1;
        SetWindowLongPtrW(window, GWLP_USERDATA, seconds);
        SetWindowTextW(GetWindow(GetWindow(window, GW_CHILD), GW_HWNDLAST),
                       (std::to_wstring(seconds) + L"秒后关机").c_str());
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

HWND make_window()
{
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = window_procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
    window_class.lpszClassName = L"bare_window_win32";
    RegisterClassExW(&window_class);

    RECT frame{0, 0, 400, 225};
    AdjustWindowRectEx(&frame, window_style, FALSE, window_ex_style);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    return CreateWindowExW(window_ex_style, window_class.lpszClassName, L"", window_style,
                           (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                           (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, nullptr,
                           nullptr, window_class.hInstance, nullptr);
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR arguments, int show_command)
{
    const HWND window = make_window();
    const HFONT font = message_font();
    // Where the program has its hours, minutes and status line, one line high as its are.
    const HWND hours = add_edit(window, font, {69, 75, 126, 93}, L"");
    add_edit(window, font, {219, 75, 276, 93}, L"");
    add_edit(window, font, {6, 189, 394, 207}, L"x秒后关机，by.Morvane");
    if (std::wcscmp(arguments, L"tick") == 0) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 100000);
        SetTimer(window, tick_timer, 1000, nullptr);
    }

    ShowWindow(window, show_command);
    UpdateWindow(window);
    SetFocus(hours);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    DeleteObject(font);
    return 0;
}

// Looks at the running program's window from outside, as the tests under Wine need it: what its
// controls hold, where its client area lies, which control has the focus; and closes, minimises
// or restores it as the system would; and sets a control's text as another program, such as a
// dictation tool, does.
//   window_probe text ID | settext ID TEXT | focus | client | iconic | restore | close
// Prints its answer as UTF-8 on standard output; exits with 1 when there is no window.

#include "app/win32/control_ids.h"
#include "tests/win32/utf8_output.h"

#include <string>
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

} // namespace

int wmain(int argc, wchar_t *argv[])
{
    const HWND window = FindWindowW(main_window_class, nullptr);
    if (!window || argc < 2)
        return 1;
    const std::wstring command = argv[1];
    if (command == L"text" && argc == 3)
        print(control_text(GetDlgItem(window, _wtoi(argv[2]))));
    else if (command == L"settext" && argc == 4)
        SendMessageW(GetDlgItem(window, _wtoi(argv[2])), WM_SETTEXT, 0, LPARAM(argv[3]));
    else if (command == L"focus")
        print(focused_control(window));
    else if (command == L"client")
        print(client_area(window));
    else if (command == L"iconic")
        print(IsIconic(window) ? L"yes" : L"no");
    else if (command == L"restore")
        ShowWindow(window, SW_RESTORE);
    else if (command == L"close")
        PostMessageW(window, WM_CLOSE, 0, 0);
    else
        return 2;
    return 0;
}

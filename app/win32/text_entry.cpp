#include "text_entry.h"

#include "app/win32/window_messages.h"
#include "text/wide_text.h"

namespace
{

constexpr wchar_t control_a = 0x01;

// The entry's property while the program itself changes its text.
constexpr wchar_t program_change[] = L"shutdown_timer_program_change";
// The entry's property while an input method's composition is open in it.
constexpr wchar_t composition_open[] = L"shutdown_timer_composition_open";

// Follows an input method's composition in the entry and tells the window of each step. The
// EDIT shows the composition itself (Wine's within its text), and a rewrite would wipe it.
void follow_composition(HWND entry, UINT message)
{
    if (message == WM_IME_STARTCOMPOSITION)
        SetPropW(entry, composition_open, HANDLE(1));
    else if (message == WM_IME_ENDCOMPOSITION || (message == WM_KILLFOCUS && is_composing(entry)))
        RemovePropW(entry, composition_open);
    else if (message != WM_IME_COMPOSITION)
        return;
    SendMessageW(GetParent(entry), composition_message, WPARAM(GetDlgCtrlID(entry)), LPARAM(entry));
}

// The EDIT of older Windows has no Ctrl+A, and beeps at the character it makes. Classic
// subclassing, the EDIT's own procedure kept in the entry's user data: SetWindowSubclass would
// load comctl32 for this alone, which costs the start a few milliseconds and megabytes.
LRESULT CALLBACK select_all_on_ctrl_a(HWND entry, UINT message, WPARAM wparam,
                                      LPARAM lparam) noexcept
{
    const auto edit_procedure = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(entry, GWLP_USERDATA));
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    if (message == WM_KEYDOWN && wparam == 'A' && ctrl) {
        SendMessageW(entry, EM_SETSEL, 0, -1);
        return 0;
    }
    if (message == WM_CHAR && wparam == control_a)
        return 0;
    if (message == WM_NCDESTROY)
        RemovePropW(entry, composition_open);
    const LRESULT result = CallWindowProcW(edit_procedure, entry, message, wparam, lparam);
    // After the EDIT has taken the step, so that the window sees the text it leaves.
    follow_composition(entry, message);
    return result;
}

void select_all_with_ctrl_a(HWND entry)
{
    SetWindowLongPtrW(entry, GWLP_USERDATA, GetWindowLongPtrW(entry, GWLP_WNDPROC));
    SetWindowLongPtrW(entry, GWLP_WNDPROC, LONG_PTR(select_all_on_ctrl_a));
}

} // namespace

labelled_entry make_text_entry(HWND window, int id, std::u16string_view name, const RECT &place)
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const HWND label = CreateWindowExW(0, L"STATIC", to_wide(name).c_str(), WS_CHILD | SS_LEFT, 0,
                                       0, 0, 0, window, nullptr, instance, nullptr);
    const HWND entry =
        CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                        place.left, place.top, place.right - place.left, place.bottom - place.top,
                        window, HMENU(INT_PTR(id)), instance, nullptr);
    // The Qt entries' limit. Without one, Wine's EDIT took seconds to lay out a long paste, and
    // the window froze meanwhile.
    SendMessageW(entry, EM_SETLIMITTEXT, longest_entry_text, 0);
    select_all_with_ctrl_a(entry);
    return {label, entry};
}

std::u16string entry_text(HWND entry)
{
    std::wstring text(std::size_t(GetWindowTextLengthW(entry)) + 1, L'\0');
    text.resize(std::size_t(GetWindowTextW(entry, text.data(), int(text.size()))));
    return from_wide(text);
}

void replace_entry_text(HWND entry, const std::u16string &text)
{
    change_as_program(entry, [&] { SetWindowTextW(entry, to_wide(text).c_str()); });
}

// The EDIT sends EN_CHANGE from within the change, so the mark is there while the parent is told.
void change_as_program(HWND entry, const std::function<void()> &change)
{
    SetPropW(entry, program_change, HANDLE(1));
    change();
    RemovePropW(entry, program_change);
}

bool program_is_changing(HWND entry)
{
    return GetPropW(entry, program_change) != nullptr;
}

bool is_composing(HWND entry)
{
    return GetPropW(entry, composition_open) != nullptr;
}

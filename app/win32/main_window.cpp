#include "main_window.h"

#include "app/win32/bring_forward.h"
#include "app/win32/canvas.h"
#include "app/win32/control_ids.h"
#include "app/win32/dpi.h"
#include "app/win32/dpi_calls.h"
#include "app/win32/settings_entries.h"
#include "app/win32/text_entry.h"
#include "app/win32/window_layout.h"
#include "app/win32/window_messages.h"
#include "text/diagnostic_line.h"
#include "text/wide_text.h"
#include "text/windows_error.h"

#include <vector>
#include <windowsx.h>

namespace
{

HINSTANCE own_instance()
{
    return GetModuleHandleW(nullptr);
}

// The button's window text is its name for assistive technology; its picture is all it shows.
// A focused button is pressed by Space, as buttons are; a tab stop unless the widget table leaves
// it out of the round of Tab.
void add_button(const main_window &ui, window_part_state &button, int id)
{
    const control_access &access = button.row->access;
    const bool reached_by_tab = access.tab != not_reached_by_tab;
    const DWORD style = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW | (reached_by_tab ? WS_TABSTOP : 0);
    const RECT place = button_place(button, ui.dpi);
    button.control = CreateWindowExW(0, L"BUTTON", to_wide(access.name).c_str(), style, place.left,
                                     place.top, place.right - place.left, place.bottom - place.top,
                                     ui.window, HMENU(INT_PTR(id)), own_instance(), nullptr);
}

void add_entry(const main_window &ui, window_part_state &entry, int id, int text_height)
{
    const labelled_entry made = make_text_entry(ui.window, id, entry.row->access.name,
                                                entry_place(entry, ui.dpi, text_height));
    entry.label = made.label;
    entry.control = made.entry;
    set_entry_font(entry, ui.entry_font.get(), ui.dpi);
}

// Tab follows the z-order, and each control made goes beneath those made before it; so the
// controls are made in the widget table's round of Tab, and those that Tab never reaches after
// them, each entry just after the label that names it. No controls overlap, so the order changes
// nothing that is drawn. Each is made in its place, the entries with their font.
void add_controls(main_window &ui)
{
    ui.entry_font = message_font(ui.dpi);
    const int text_height = line_height(ui.entry_font.get());
    struct control_to_make {
        window_part_state *part;
        const control_access *access;
    };
    std::vector<control_to_make> controls;
    for (window_part_state &part : ui.parts)
        if (is_control(*part.row))
            controls.push_back({&part, &part.row->access});
    sort_into_tab_order(controls.begin(), controls.end());
    for (const control_to_make &control : controls) {
        window_part_state &part = *control.part;
        const int id = control_id(part.row->role);
        if (part.row->kind == part_kind::text_entry)
            add_entry(ui, part, id, text_height);
        else
            add_button(ui, part, id);
    }
}

// A window that is activated again gives the keyboard focus back to the control that had it, as
// a dialog box does.
void on_activate(main_window &ui, WPARAM state)
{
    if (LOWORD(state) != WA_INACTIVE)
        return;
    const HWND focus = GetFocus();
    if (focus && IsChild(ui.window, focus))
        ui.last_focus = focus;
}

void on_focus(const main_window &ui)
{
    SetFocus(ui.last_focus ? ui.last_focus : ui.control(window_part::hours_entry));
}

const window_part_state *button_with_id(const main_window &ui, UINT id)
{
    for (const window_part_state *button : image_buttons(ui))
        if (GetDlgCtrlID(button->control) == int(id))
            return button;
    return nullptr;
}

void on_click(main_window &ui, int id)
{
    switch (id) {
    case control_id(window_part::set_button):
        on_set_clicked(ui.control(window_part::hours_entry), ui.control(window_part::minutes_entry),
                       ui.control(window_part::status_line), ui.settings_path);
        break;
    case control_id(window_part::minimise_button):
        minimise_window(ui.window);
        break;
    case control_id(window_part::close_button):
        close_window(ui.window);
        break;
    default: // the inert button does nothing
        break;
    }
}

// The status line tells of each change to its text, the program's own among them, and of each
// step of an input method's composition, which is the user's.
void on_status_line_change(main_window &ui, HWND line)
{
    if (!program_is_changing(line))
        ui.line_changed_by_user = std::chrono::steady_clock::now();
}

void on_paint(const main_window &ui)
{
    PAINTSTRUCT paint;
    const HDC target = BeginPaint(ui.window, &paint);
    paint_canvas(target, ui);
    EndPaint(ui.window, &paint);
}

// The entries are one line high in the middle of their places; a click on the rest of a place
// still puts the cursor into its entry.
void focus_entry_at(const main_window &ui, POINT point)
{
    for (const window_part_state *entry : text_entries(ui)) {
        const RECT place = scaled(entry->row->place, ui.dpi);
        if (PtInRect(&place, point))
            SetFocus(entry->control);
    }
}

LRESULT colour_entry(const main_window &ui, HDC entry)
{
    SetTextColor(entry, colour_ref(entry_text_colour));
    SetBkColor(entry, colour_ref(background_colour));
    return LRESULT(ui.background_brush.get());
}

void on_destroy(main_window &ui)
{
    ui.closing = true;
    // A close can come while a menu is open, the icon's or the caption's (Task Manager's "End
    // task" sends one): the menu ends with the window rather than stay open without it.
    EndMenu();
    if (ui.line_gone)
        ui.line_gone();
    PostQuitMessage(0);
}

// Handles the messages of the main window. Anything thrown here ends the program at once rather
// than unwinding through the system's frames.
LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    if (message == WM_NCCREATE) {
        auto *ui =
            static_cast<main_window *>(reinterpret_cast<CREATESTRUCTW *>(lparam)->lpCreateParams);
        ui->window = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, LONG_PTR(ui));
    }
    auto *ui = reinterpret_cast<main_window *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!ui)
        return DefWindowProcW(window, message, wparam, lparam);

    switch (message) {
    case run_turns_message:
        ui->turns.run_waiting();
        return 0;
    case composition_message:
        if (LOWORD(wparam) == control_id(window_part::status_line))
            on_status_line_change(*ui, HWND(lparam));
        return 0;
    case bring_forward_message:
        bring_forward(window);
        return brought_forward_answer;
    case WM_COMMAND:
        // A quick second click comes as a double click, which is a click all the same.
        if (HIWORD(wparam) == BN_CLICKED || HIWORD(wparam) == BN_DOUBLECLICKED) {
            on_click(*ui, LOWORD(wparam));
            return 0;
        }
        if (HIWORD(wparam) == EN_CHANGE && LOWORD(wparam) == control_id(window_part::status_line)) {
            if (ui->status_line_changed && !ui->closing)
                ui->status_line_changed();
            on_status_line_change(*ui, HWND(lparam));
            return 0;
        }
        break;
    case WM_DRAWITEM: {
        const auto &item = *reinterpret_cast<const DRAWITEMSTRUCT *>(lparam);
        if (const window_part_state *button = button_with_id(*ui, item.CtlID)) {
            draw_image_button(item, *ui, *button);
            return TRUE;
        }
        break;
    }
    case WM_CTLCOLOREDIT:
        return colour_entry(*ui, HDC(wparam));
    case WM_ERASEBKGND:
        return 1; // the canvas paints every pixel
    case WM_PAINT:
        on_paint(*ui);
        return 0;
    case WM_LBUTTONDOWN:
        focus_entry_at(*ui, {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
        return 0;
    case WM_ACTIVATE:
        on_activate(*ui, wparam);
        break;
    case WM_SETFOCUS:
        on_focus(*ui);
        return 0;
    case WM_SIZE:
        if (ui->minimised_changed && !ui->closing &&
            (wparam == SIZE_MINIMIZED || wparam == SIZE_RESTORED || wparam == SIZE_MAXIMIZED))
            ui->minimised_changed(wparam == SIZE_MINIMIZED);
        break;
    case WM_DPICHANGED:
        move_to_dpi(*ui, HIWORD(wparam), *reinterpret_cast<const RECT *>(lparam));
        return 0;
    case WM_DESTROY:
        on_destroy(*ui);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

bool register_window_class()
{
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = window_procedure;
    window_class.hInstance = own_instance();
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.lpszClassName = main_window_class;
    // A second window in the same process, as in the tests, finds the class there already.
    return RegisterClassExW(&window_class) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// The program ends without a window; this line on the debugger's output says why.
bool report_no_window(std::u16string_view call)
{
    const DWORD error = GetLastError();
    write_diagnostic_line(u"the window cannot be made (" + std::u16string(call) + u": " +
                          from_wide(windows_error_text(error)) + u")");
    return false;
}

} // namespace

bool build_main_window(main_window &ui, std::wstring program_assets, std::u16string settings_path)
{
    ui.program_assets = std::move(program_assets);
    ui.settings_path = std::move(settings_path);
    if (!register_window_class())
        return report_no_window(u"RegisterClassExW");
    // The empty title; the size and place follow once the window knows its monitor's DPI.
    if (!CreateWindowExW(main_window_ex_style, main_window_class, L"", main_window_style, 0, 0, 0,
                         0, nullptr, nullptr, own_instance(), &ui))
        return report_no_window(u"CreateWindowExW");
    ui.dpi = window_dpi(system_dpi_calls(), ui.window);
    place_window(ui);
    set_window_icons(ui);
    ui.background_brush.reset(CreateSolidBrush(colour_ref(background_colour)));

    read_pictures(ui);
    add_controls(ui);
    return true;
}

void show_main_window(const main_window &ui, int show_command)
{
    ShowWindow(ui.window, show_command);
    UpdateWindow(ui.window);
    SetFocus(ui.control(window_part::hours_entry));
}

void dispatch_message(const main_window &ui, const MSG &message)
{
    MSG handed_on = message;
    if (IsDialogMessageW(ui.window, &handed_on))
        return;
    TranslateMessage(&handed_on);
    DispatchMessageW(&handed_on);
}

void minimise_window(HWND window)
{
    ShowWindow(window, SW_MINIMIZE);
}

void close_window(HWND window)
{
    // Destroys every control with it, and ends the message loop.
    DestroyWindow(window);
}

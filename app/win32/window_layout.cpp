#include "window_layout.h"

#include "app/win32/assets_folder.h"
#include "app/win32/dpi.h"
#include "app/win32/dpi_calls.h"
#include "app/win32/gdi_handles.h"

#include <algorithm>

namespace
{

void move_control(HWND control, const RECT &place)
{
    SetWindowPos(control, nullptr, place.left, place.top, place.right - place.left,
                 place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

void read_pictures(main_window &ui)
{
    const picture_reader reader;
    const auto face = [&](std::string_view file) {
        return reader.load(ui.program_assets, file, ui.dpi);
    };
    for (window_part_state *picture : canvas_pictures(ui))
        picture->face = face(picture->row->picture);
    for (window_part_state *button : image_buttons(ui))
        button->face = face(button->row->picture);
}

unique_font message_font(UINT dpi)
{
    NONCLIENTMETRICSW metrics{};
    if (!non_client_metrics(system_dpi_calls(), metrics, dpi))
        return unique_font(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    return unique_font(CreateFontIndirectW(&metrics.lfMessageFont));
}

int line_height(HFONT font)
{
    const unique_screen_dc screen = screen_dc();
    const selected_object selected(screen.get(), font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen.get(), &metrics);
    return metrics.tmHeight;
}

RECT button_place(const window_part_state &button, UINT dpi)
{
    return scaled(button.row->place, dpi);
}

RECT entry_place(const window_part_state &entry, UINT dpi, int text_height)
{
    RECT place = scaled(entry.row->place, dpi);
    const int height = std::min<int>(place.bottom - place.top, text_height);
    place.top += (place.bottom - place.top - height) / 2;
    place.bottom = place.top + height;
    return place;
}

void set_entry_font(const window_part_state &entry, HFONT font, UINT dpi)
{
    // A little room between the picture's edge and the text, as a line edit has.
    const int margin = scaled(2, dpi);
    SendMessageW(entry.control, WM_SETFONT, WPARAM(font), FALSE);
    SendMessageW(entry.control, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
                 MAKELPARAM(margin, margin));
}

void place_window(const main_window &ui)
{
    RECT frame{0, 0, scaled(window_size.width, ui.dpi), scaled(window_size.height, ui.dpi)};
    adjust_window_rect(system_dpi_calls(), frame, main_window_style, main_window_ex_style, ui.dpi);

    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
    // The offsets are worked out at 100 %, as the window table is, and scaled like the rest.
    const RECT &screen = monitor.rcMonitor;
    const extent screen_size{MulDiv(screen.right - screen.left, int(standard_dpi), int(ui.dpi)),
                             MulDiv(screen.bottom - screen.top, int(standard_dpi), int(ui.dpi))};
    const whole_point offsets = window_offsets(screen_size);
    SetWindowPos(ui.window, nullptr, screen.left + scaled(offsets.x, ui.dpi),
                 screen.top + scaled(offsets.y, ui.dpi), frame.right - frame.left,
                 frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void lay_out_controls(main_window &ui)
{
    unique_font font = message_font(ui.dpi);
    const int text_height = line_height(font.get());
    for (const window_part_state *entry : text_entries(ui)) {
        set_entry_font(*entry, font.get(), ui.dpi);
        move_control(entry->control, entry_place(*entry, ui.dpi, text_height));
    }
    // The entries use the new font now, so the old one may go.
    ui.entry_font = std::move(font);
    for (const window_part_state *button : image_buttons(ui))
        move_control(button->control, button_place(*button, ui.dpi));
}

void set_window_icons(main_window &ui)
{
    const std::wstring path = relative_to_assets(ui.program_assets, window_icon);
    unique_icon small_icon = load_icon(path, ui.dpi, true);
    unique_icon large_icon = load_icon(path, ui.dpi, false);
    SendMessageW(ui.window, WM_SETICON, ICON_SMALL, LPARAM(small_icon.get()));
    SendMessageW(ui.window, WM_SETICON, ICON_BIG, LPARAM(large_icon.get()));
    ui.small_icon = std::move(small_icon);
    ui.large_icon = std::move(large_icon);
}

void move_to_dpi(main_window &ui, UINT dpi, const RECT &suggested)
{
    ui.dpi = dpi;
    read_pictures(ui);
    set_window_icons(ui);
    lay_out_controls(ui);
    SetWindowPos(ui.window, nullptr, suggested.left, suggested.top,
                 suggested.right - suggested.left, suggested.bottom - suggested.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(ui.window, nullptr, TRUE);
}

/*
 * Paints the background and the canvas pictures, and draws each image button by repainting that
 * same canvas beneath it before its own face. Positions come from the widget table, scaled to the
 * window's DPI.
 */
#include "canvas.h"

#include "app/win32/dpi.h"

namespace
{

RECT picture_place(const window_part_state &picture, UINT dpi)
{
    // The corner is centred using the natural size at 100 % and then scaled, while the width and
    // height are the face's pixel size, taken unscaled.
    const whole_point top_left = picture_top_left(picture.row->centre, picture.face.natural);
    const int left = scaled(top_left.x, dpi);
    const int top = scaled(top_left.y, dpi);
    return {left, top, left + picture.face.pixels.width, top + picture.face.pixels.height};
}

void draw_missing_face(HDC target, const RECT &place)
{
    const unique_brush fill(CreateSolidBrush(colour_ref(missing_picture_fill)));
    const unique_brush border(CreateSolidBrush(colour_ref(missing_picture_border)));
    FillRect(target, &place, fill.get());
    // Drawn after the fill, which covers the whole rectangle and would hide the border.
    FrameRect(target, &place, border.get());
}

} // namespace

void paint_canvas(HDC target, const main_window &ui)
{
    const RECT everything{0, 0, scaled(window_size.width, ui.dpi),
                          scaled(window_size.height, ui.dpi)};
    FillRect(target, &everything, ui.background_brush.get());
    for (const window_part_state *picture : canvas_pictures(ui))
        draw_picture(target, picture->face, picture_place(*picture, ui.dpi));
}

void draw_image_button(const DRAWITEMSTRUCT &item, const main_window &ui,
                       const window_part_state &button)
{
    // The canvas shows through the picture's transparent parts: it is drawn with its origin
    // moved so that the part beneath the button lands in the button.
    const RECT place = scaled(button.row->place, ui.dpi);
    // At 100 % the set button's place starts at (140, 125), so the origin becomes (-140, -125) and
    // that canvas point lands on (0, 0).
    POINT origin{};
    SetViewportOrgEx(item.hDC, -place.left, -place.top, &origin);
    paint_canvas(item.hDC, ui);
    // The old origin must be back before the face is drawn, since rcItem is in the button's own
    // coordinates.
    SetViewportOrgEx(item.hDC, origin.x, origin.y, nullptr);

    if (button.face.bitmap)
        draw_picture(item.hDC, button.face, item.rcItem);
    else
        draw_missing_face(item.hDC, item.rcItem);
}

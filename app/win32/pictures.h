#pragma once

#include "app/widget_table.h"
#include "app/win32/gdi_handles.h"

#include <string>
#include <wincodec.h>
#include <windows.h>
#include <wrl/client.h>

// A PNG picture decoded through WIC into a bitmap with premultiplied alpha, already scaled to the
// monitor's DPI. A picture that could not be loaded has no bitmap.
struct picture {
    unique_bitmap bitmap;
    extent pixels{0, 0};  // the bitmap's own size
    extent natural{0, 0}; // its size on a screen at 100 %
};

using wic_factory = Microsoft::WRL::ComPtr<IWICImagingFactory>;

// Nothing when WIC is not to be had; then every picture is missing and the window works all the
// same.
wic_factory make_wic_factory();

// Loads a picture for a monitor at the given DPI, from its "@2x" rendering at 150 % or more when
// there is one. A picture that cannot be loaded is named in the debugger's output.
picture load_picture(IWICImagingFactory *wic, const std::wstring &path, UINT dpi);

// Draws the picture with its alpha into the rectangle, scaled to fill it when the sizes differ.
void draw_picture(HDC target, const picture &face, const RECT &place);

// Loads an icon from a .ico file at the size the monitor's DPI asks for: the small one (caption,
// task switcher) or the large one; empty when it cannot be read.
unique_icon load_icon(const std::wstring &path, UINT dpi, bool small);

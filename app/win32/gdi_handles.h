#pragma once

#include <memory>
#include <type_traits>
#include <windows.h>

// Handles of GDI objects and icons that free themselves, and colours as GDI takes them.

struct gdi_object_deleter {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};

struct icon_deleter {
    void operator()(HICON icon) const { DestroyIcon(icon); }
};

using unique_bitmap = std::unique_ptr<std::remove_pointer_t<HBITMAP>, gdi_object_deleter>;
using unique_font = std::unique_ptr<std::remove_pointer_t<HFONT>, gdi_object_deleter>;
using unique_brush = std::unique_ptr<std::remove_pointer_t<HBRUSH>, gdi_object_deleter>;
using unique_icon = std::unique_ptr<std::remove_pointer_t<HICON>, icon_deleter>;

// A colour of the window table, 0xRRGGBB, as GDI takes it.
inline COLORREF colour_ref(unsigned rgb)
{
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

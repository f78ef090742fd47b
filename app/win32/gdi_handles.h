#pragma once

#include <memory>
#include <type_traits>
#include <windows.h>

// Handles of GDI objects, device contexts, icons and menus that free themselves, and colours as
// GDI takes them.

struct gdi_object_deleter {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};

struct icon_deleter {
    void operator()(HICON icon) const { DestroyIcon(icon); }
};

struct memory_dc_deleter {
    void operator()(HDC context) const { DeleteDC(context); }
};

struct screen_dc_releaser {
    void operator()(HDC context) const { ReleaseDC(nullptr, context); }
};

struct menu_deleter {
    void operator()(HMENU menu) const { DestroyMenu(menu); }
};

using unique_bitmap = std::unique_ptr<std::remove_pointer_t<HBITMAP>, gdi_object_deleter>;
using unique_font = std::unique_ptr<std::remove_pointer_t<HFONT>, gdi_object_deleter>;
using unique_brush = std::unique_ptr<std::remove_pointer_t<HBRUSH>, gdi_object_deleter>;
using unique_icon = std::unique_ptr<std::remove_pointer_t<HICON>, icon_deleter>;
// A device context of its own (CreateCompatibleDC), deleted when it goes.
using unique_memory_dc = std::unique_ptr<std::remove_pointer_t<HDC>, memory_dc_deleter>;
// The screen's device context (GetDC of no window), given back when it goes.
using unique_screen_dc = std::unique_ptr<std::remove_pointer_t<HDC>, screen_dc_releaser>;
using unique_menu = std::unique_ptr<std::remove_pointer_t<HMENU>, menu_deleter>;

inline unique_screen_dc screen_dc()
{
    return unique_screen_dc(GetDC(nullptr));
}

// An object selected into a device context for as long as this lives, and the one it replaced
// selected again after.
class selected_object
{
  public:
    selected_object(HDC context, HGDIOBJ object)
        : context(context), previous(SelectObject(context, object))
    {
    }
    ~selected_object() { SelectObject(context, previous); }
    selected_object(const selected_object &) = delete;
    selected_object &operator=(const selected_object &) = delete;

  private:
    HDC context;
    HGDIOBJ previous;
};

// A colour of the window table, 0xRRGGBB, as GDI takes it.
inline COLORREF colour_ref(unsigned rgb)
{
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

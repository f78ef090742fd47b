#pragma once

#include "app/widget_table.h"

#include <windows.h>

// The window table is in pixels of a screen at 100 % (96 dots per inch); these scale it to the
// monitor's DPI, and are the only place that does.

inline constexpr UINT standard_dpi = USER_DEFAULT_SCREEN_DPI;

inline int scaled(int length, UINT dpi)
{
    return MulDiv(length, int(dpi), int(standard_dpi));
}

inline extent scaled(extent size, UINT dpi)
{
    return {scaled(size.width, dpi), scaled(size.height, dpi)};
}

inline RECT scaled(rect place, UINT dpi)
{
    const int left = scaled(place.x, dpi);
    const int top = scaled(place.y, dpi);
    return {left, top, left + scaled(place.width, dpi), top + scaled(place.height, dpi)};
}

// The pictures drawn twice as large serve screens at 150 % or more.
inline bool wants_large_pictures(UINT dpi)
{
    return dpi * 2 >= standard_dpi * 3;
}

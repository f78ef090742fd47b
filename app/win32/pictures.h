#pragma once

#include "app/widget_table.h"
#include "app/win32/gdi_handles.h"

#include <string>
#include <string_view>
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

// Reads the window's PNG pictures through WIC, which it loads from the system folder and lets go
// when it goes: under Wine WIC's DLLs hold about 2 MiB that the window never needs again once its
// pictures are bitmaps. Its factory and PNG decoder come from the DLL itself, not from a search
// of COM's registry for each picture. Where WIC cannot be had, every picture is missing and the
// window works all the same.
class picture_reader
{
  public:
    picture_reader();
    ~picture_reader();
    picture_reader(const picture_reader &) = delete;
    picture_reader &operator=(const picture_reader &) = delete;

    // A picture of the assets folder for a monitor at the given DPI, from its "@2x" rendering at
    // 150 % or more when there is one. A picture that cannot be loaded is named in the debugger's
    // output.
    picture load(const std::wstring &program_assets, std::string_view file_name, UINT dpi) const;

  private:
    HMODULE codecs;
    Microsoft::WRL::ComPtr<IWICImagingFactory> factory;
    Microsoft::WRL::ComPtr<IClassFactory> png_decoders;
};

// Draws the picture with its alpha into the rectangle, scaled to fill it when the sizes differ.
void draw_picture(HDC target, const picture &face, const RECT &place);

// Loads an icon from a .ico file at the size the monitor's DPI asks for: the small one (caption,
// task switcher) or the large one; empty when it cannot be read.
unique_icon load_icon(const std::wstring &path, UINT dpi, bool small);

#include "pictures.h"

#include "app/win32/assets_folder.h"
#include "app/win32/dpi.h"
#include "app/win32/dpi_calls.h"
#include "text/diagnostic_line.h"
#include "text/wide_text.h"
#include "text/windows_path.h"

#include <optional>

using Microsoft::WRL::ComPtr;

namespace
{

void report_unreadable(const std::wstring &path)
{
    write_diagnostic_line(u"Cannot load picture " + from_wide(path));
}

// The first frame of a PNG file. WIC, asked for a decoder by file or by format, and for a
// conversion without a converter, searches the registry for every call: under Wine that cost
// twice as much as decoding all ten pictures, so the decoder and the converter are made directly.
ComPtr<IWICBitmapFrameDecode> png_frame(IWICImagingFactory *wic, IClassFactory *png_decoders,
                                        const std::wstring &path)
{
    ComPtr<IWICStream> file;
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    if (FAILED(wic->CreateStream(&file)) ||
        FAILED(file->InitializeFromFilename(path.c_str(), GENERIC_READ)) ||
        FAILED(png_decoders->CreateInstance(nullptr, IID_PPV_ARGS(&decoder))) ||
        FAILED(decoder->Initialize(file.Get(), WICDecodeMetadataCacheOnDemand)) ||
        FAILED(decoder->GetFrame(0, &frame)))
        return nullptr;
    return frame;
}

// A PNG file's picture, converted to premultiplied BGRA.
ComPtr<IWICBitmapSource> decoded(IWICImagingFactory *wic, IClassFactory *png_decoders,
                                 const std::wstring &path)
{
    const ComPtr<IWICBitmapFrameDecode> frame = png_frame(wic, png_decoders, path);
    ComPtr<IWICFormatConverter> converted;
    if (!frame || FAILED(wic->CreateFormatConverter(&converted)) ||
        FAILED(converted->Initialize(frame.Get(), GUID_WICPixelFormat32bppPBGRA,
                                     WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom)))
        return nullptr;
    return converted;
}

ComPtr<IWICBitmapSource> scaled_to(IWICImagingFactory *wic, IWICBitmapSource *source, extent size)
{
    // The scaler only describes the work; the pixels are computed when bitmap_of copies them.
    ComPtr<IWICBitmapScaler> scaler;
    if (FAILED(wic->CreateBitmapScaler(&scaler)) ||
        FAILED(scaler->Initialize(source, UINT(size.width), UINT(size.height),
                                  WICBitmapInterpolationModeFant)))
        return nullptr;
    return scaler;
}

// A top-down 32-bit bitmap holding the source's pixels.
unique_bitmap bitmap_of(IWICBitmapSource *source, extent size)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size.width;
    // A negative height puts the top row first in memory, the order in which CopyPixels writes
    // rows.
    info.bmiHeader.biHeight = -size.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    unique_bitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    // Four bytes a pixel keep every row a multiple of four bytes, as a DIB requires, so no padding
    // is needed: 150 pixels make 600 bytes.
    const UINT stride = UINT(size.width) * 4;
    if (!bitmap || FAILED(source->CopyPixels(nullptr, stride, stride * UINT(size.height),
                                             static_cast<BYTE *>(bits))))
        return nullptr;
    return bitmap;
}

std::optional<extent> size_of(IWICBitmapSource *source)
{
    UINT width = 0;
    UINT height = 0;
    // An empty picture counts as unreadable, so later steps never see a zero file size.
    if (FAILED(source->GetSize(&width, &height)) || width == 0 || height == 0)
        return std::nullopt;
    return extent{int(width), int(height)};
}

// The picture from one file, drawn at natural size × DPI; rendering_scale is how many pixels of
// the file make one pixel of the natural size.
picture picture_from(IWICImagingFactory *wic, IClassFactory *png_decoders, const std::wstring &path,
                     int rendering_scale, UINT dpi)
{
    ComPtr<IWICBitmapSource> source = decoded(wic, png_decoders, path);
    const std::optional<extent> file_size = source ? size_of(source.Get()) : std::nullopt;
    if (!file_size)
        return {};
    picture face;
    face.natural = {file_size->width / rendering_scale, file_size->height / rendering_scale};
    face.pixels = scaled(face.natural, dpi);
    if (face.pixels.width != file_size->width || face.pixels.height != file_size->height)
        source = scaled_to(wic, source.Get(), face.pixels);
    if (source)
        face.bitmap = bitmap_of(source.Get(), face.pixels);
    return face;
}

// The codecs' DLL from the system folder, never one beside the program or in the working folder.
HMODULE load_codecs()
{
    const std::optional<std::wstring> folder = system_folder();
    if (!folder)
        return nullptr;
    return LoadLibraryW((*folder + L"\\windowscodecs.dll").c_str());
}

template <typename Function> Function *codecs_function(HMODULE codecs, const char *name)
{
    return reinterpret_cast<Function *>(reinterpret_cast<void *>(GetProcAddress(codecs, name)));
}

ComPtr<IClassFactory> class_object(HMODULE codecs, REFCLSID kind)
{
    using get_class_object = HRESULT WINAPI(REFCLSID, REFIID, void **);
    const auto get = codecs_function<get_class_object>(codecs, "DllGetClassObject");
    ComPtr<IClassFactory> objects;
    if (!get || FAILED(get(kind, IID_PPV_ARGS(&objects))))
        return nullptr;
    return objects;
}

} // namespace

picture_reader::picture_reader() : codecs(load_codecs())
{
    if (!codecs)
        return;
    const ComPtr<IClassFactory> factories = class_object(codecs, CLSID_WICImagingFactory);
    png_decoders = class_object(codecs, CLSID_WICPngDecoder);
    if (!factories || !png_decoders ||
        FAILED(factories->CreateInstance(nullptr, IID_PPV_ARGS(&factory))))
        png_decoders = nullptr;
}

// No WIC object outlives the reader: the pictures are copied into bitmaps of GDI's. So once its
// own are released, the DLL is let go without asking its DllCanUnloadNow, which under Wine said
// no even then.
picture_reader::~picture_reader()
{
    factory = nullptr;
    png_decoders = nullptr;
    if (codecs)
        FreeLibrary(codecs);
}

picture picture_reader::load(const std::wstring &program_assets, std::string_view file_name,
                             UINT dpi) const
{
    const std::wstring path = relative_to_assets(program_assets, file_name);
    if (!factory) {
        report_unreadable(path);
        return {};
    }
    if (wants_large_pictures(dpi)) {
        picture sharp =
            picture_from(factory.Get(), png_decoders.Get(),
                         relative_to_assets(program_assets, high_density_name(file_name)), 2, dpi);
        if (sharp.bitmap)
            return sharp;
    }
    picture face = picture_from(factory.Get(), png_decoders.Get(), path, 1, dpi);
    if (!face.bitmap)
        report_unreadable(path);
    return face;
}

void draw_picture(HDC target, const picture &face, const RECT &place)
{
    if (!face.bitmap)
        return;
    const unique_memory_dc source(CreateCompatibleDC(target));
    const selected_object selected(source.get(), face.bitmap.get());
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(target, place.left, place.top, place.right - place.left, place.bottom - place.top,
               source.get(), 0, 0, face.pixels.width, face.pixels.height, blend);
}

unique_icon load_icon(const std::wstring &path, UINT dpi, bool small)
{
    const int side = system_metric(system_dpi_calls(), small ? SM_CXSMICON : SM_CXICON, dpi);
    return unique_icon(static_cast<HICON>(
        LoadImageW(nullptr, path.c_str(), IMAGE_ICON, side, side, LR_LOADFROMFILE)));
}

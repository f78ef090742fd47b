/*
 * Looks up the per-DPI calls of user32 at run time and wraps each with a fallback. Every wrapper
 * tests its own pointer, so a module with only some of the calls still works. The fallbacks for
 * metrics take the older call's answer as being at the screen's DPI and rescale it.
 */
#include "dpi_calls.h"

#include "app/win32/dpi.h"
#include "app/win32/gdi_handles.h"

namespace
{

// A null module or an absent name gives nullptr, which the wrappers read as "use the older call".
template <typename Function> void find(Function &function, HMODULE module, const char *name)
{
    function =
        module ? reinterpret_cast<Function>(reinterpret_cast<void *>(GetProcAddress(module, name)))
               : nullptr;
}

// What the older calls answer for: the DPI of the screen when the session began.
UINT screen_dpi()
{
    const unique_screen_dc screen = screen_dc();
    const int dpi = screen ? GetDeviceCaps(screen.get(), LOGPIXELSX) : 0;
    // Never zero, because rescaled divides by this value.
    return dpi > 0 ? UINT(dpi) : standard_dpi;
}

int rescaled(int length, UINT from_dpi, UINT to_dpi)
{
    // MulDiv rounds to the nearest whole number and keeps the sign: 16 from 96 to 144 DPI gives
    // 24.
    return MulDiv(length, int(to_dpi), int(from_dpi));
}

} // namespace

dpi_calls find_dpi_calls(HMODULE user32)
{
    dpi_calls calls;
    find(calls.dpi_for_window, user32, "GetDpiForWindow");
    find(calls.adjust_window_rect, user32, "AdjustWindowRectExForDpi");
    find(calls.system_metric, user32, "GetSystemMetricsForDpi");
    find(calls.system_parameters, user32, "SystemParametersInfoForDpi");
    return calls;
}

const dpi_calls &system_dpi_calls()
{
    // The static is initialised on the first call only, and later calls share the same table.
    static const dpi_calls calls = find_dpi_calls(GetModuleHandleW(L"user32.dll"));
    return calls;
}

UINT window_dpi(const dpi_calls &calls, HWND window)
{
    if (calls.dpi_for_window) {
        // Zero means the call failed, for instance on an invalid window, and the screen's DPI
        // stands in.
        if (const UINT dpi = calls.dpi_for_window(window))
            return dpi;
    }
    return screen_dpi();
}

// Without the newer call the frame is the system DPI's, which is what Windows 8.1 draws for a
// window that is aware of each monitor's DPI: it scales no caption.
void adjust_window_rect(const dpi_calls &calls, RECT &frame, DWORD style, DWORD ex_style, UINT dpi)
{
    if (calls.adjust_window_rect)
        calls.adjust_window_rect(&frame, style, FALSE, ex_style, dpi);
    else
        AdjustWindowRectEx(&frame, style, FALSE, ex_style);
}

int system_metric(const dpi_calls &calls, int index, UINT dpi)
{
    if (calls.system_metric)
        return calls.system_metric(index, dpi);
    return rescaled(GetSystemMetrics(index), screen_dpi(), dpi);
}

bool non_client_metrics(const dpi_calls &calls, NONCLIENTMETRICSW &metrics, UINT dpi)
{
    // Windows reads the structure's size from here, so it must be set before either call.
    metrics.cbSize = sizeof metrics;
    if (calls.system_parameters)
        return calls.system_parameters(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi);
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return false;
    LOGFONTW &font = metrics.lfMessageFont;
    // A negative lfHeight, which asks for a character height, stays negative: -12 from 96 to 144
    // DPI gives -18.
    font.lfHeight = rescaled(font.lfHeight, screen_dpi(), dpi);
    return true;
}

#pragma once

#include <windows.h>

// The DPI calls of user32 that came with Windows 10 1607, found when the program starts, and where
// they are missing (Windows 7, 8 and 8.1) the older calls that answer for the system's DPI,
// scaled to the DPI asked for. The program imports none of the newer calls, so that it starts on
// Windows 7.
struct dpi_calls {
    UINT(WINAPI *dpi_for_window)(HWND window) = nullptr;
    BOOL(WINAPI *adjust_window_rect)
    (RECT *frame, DWORD style, BOOL menu, DWORD ex_style, UINT dpi) = nullptr;
    int(WINAPI *system_metric)(int index, UINT dpi) = nullptr;
    BOOL(WINAPI *system_parameters)
    (UINT action, UINT size, void *value, UINT flags, UINT dpi) = nullptr;
};

// The calls that the module has, each left empty where it has not; user32 gives the system's.
dpi_calls find_dpi_calls(HMODULE user32);
// Those of this system's user32, looked up once.
const dpi_calls &system_dpi_calls();

// Each of these uses the newer call where the system has it, and the older one otherwise.
UINT window_dpi(const dpi_calls &calls, HWND window);
// The window's frame around the client area, at the DPI.
void adjust_window_rect(const dpi_calls &calls, RECT &frame, DWORD style, DWORD ex_style, UINT dpi);
int system_metric(const dpi_calls &calls, int index, UINT dpi);
// The metrics of SPI_GETNONCLIENTMETRICS at the DPI; without the newer call only the message font,
// the one the program uses, is scaled to it.
bool non_client_metrics(const dpi_calls &calls, NONCLIENTMETRICSW &metrics, UINT dpi);

/*
 * Restores a minimised window first, then asks for the foreground.
 */
#include "bring_forward.h"

void bring_forward(HWND window)
{
    if (IsIconic(window))
        ShowWindow(window, SW_RESTORE);
    SetForegroundWindow(window);
}

#pragma once

#include <windows.h>

// Shows the window restored if it was minimised, in front of the others and with the keyboard
// focus. Windows moves the focus only for the program in front or one it has allowed
// (AllowSetForegroundWindow); otherwise it flashes the window's caption.
void bring_forward(HWND window);

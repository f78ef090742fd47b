#pragma once

#include "app/win32/window_state.h"

#include <string>
#include <windows.h>

// Building, showing and dispatching: the window's top level, which calls on the units that draw
// and lay it out.

// Makes the window centred on the primary monitor, with its pictures from the assets folder and
// its buttons bound to their actions; the set button saves to the settings file at settings_path.
// Returns false when the window itself cannot be made, saying why on the debugger's output.
bool build_main_window(main_window &ui, std::wstring program_assets, std::u16string settings_path);

// Shows the window with the keyboard focus in the hours entry.
void show_main_window(const main_window &ui, int show_command);

// Hands one message of the message loop on. Tab and Shift+Tab move between the controls, Space
// presses a focused button, and Enter and Esc do nothing.
void dispatch_message(const main_window &ui, const MSG &message);

void minimise_window(HWND window);
void close_window(HWND window);

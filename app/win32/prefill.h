#pragma once

#include <string>
#include <windows.h>

// Fills the hours and minutes entries with the duration stored in the settings file.
void prefill_entries(HWND entry_1, HWND entry_2, const std::u16string &settings_path);

#pragma once

#include <string>
#include <windows.h>

// The entries: borderless single-line EDIT controls whose whole text is read and replaced.

// Makes an entry as a child of the window; Ctrl+A selects its whole text on every Windows.
HWND make_text_entry(HWND window, int id);

std::u16string entry_text(HWND entry);
void replace_entry_text(HWND entry, const std::u16string &text);

#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <windows.h>

// The entries: borderless single-line EDIT controls whose whole text is read and replaced.

// The label that names an entry for assistive technology, and the entry.
struct labelled_entry {
    HWND label;
    HWND entry;
};

// What the user may type or paste into an entry, in UTF-16 code units, as in a Qt line edit.
inline constexpr int longest_entry_text = 32767;

// Makes an entry in its place as a child of the window, reached by Tab; Ctrl+A selects its whole
// text on every Windows. It tells the window of an input method's composition in it with
// composition_message (window_messages.h) as the composition begins, changes and ends. Screen
// readers find its name in a hidden static control made just before it: MSAA, and UI Automation
// through it, take an edit's name from the static text control that precedes it in the z-order,
// which is the tab order.
labelled_entry make_text_entry(HWND window, int id, std::u16string_view name, const RECT &place);

std::u16string entry_text(HWND entry);
// Replaces the text as the program's own change.
void replace_entry_text(HWND entry, const std::u16string &text);

// Makes the change to the entry's text as the program's own: the EN_CHANGE it brings is told
// apart from the user's by program_is_changing.
void change_as_program(HWND entry, const std::function<void()> &change);
bool program_is_changing(HWND entry);

// Whether an input method's composition is open in the entry: from its start until it ends or the
// entry loses the keyboard focus.
bool is_composing(HWND entry);

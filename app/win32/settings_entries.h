#pragma once

#include <string>
#include <windows.h>

// The entries and the settings file: the duration stored there fills the hours and minutes at the
// start, and the set button stores the one typed.

// Fills the hours and minutes entries with the duration stored in the settings file.
void prefill_entries(HWND hours_entry, HWND minutes_entry, const std::u16string &settings_path);

// The set button: turns the hours and minutes into a count in the status line, where the ticker
// counts it down, and stores the duration for the next start. Entries that give no time put the
// bad-count text there instead and store nothing. A failing save is not shown; the count runs all
// the same.
void on_set_clicked(HWND hours_entry, HWND minutes_entry, HWND status_line,
                    const std::u16string &settings_path);

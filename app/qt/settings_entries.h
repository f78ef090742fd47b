#pragma once

#include <QString>

class QLineEdit;

// The entries and the settings file: the set button stores what the entries give, and a start
// fills them with what was stored.

// Fills the hours and minutes entries with the duration stored in the settings file.
void prefill_entries(QLineEdit *hours_entry, QLineEdit *minutes_entry,
                     const QString &settings_path);

// The set button: turns the hours and minutes into a count in the status line, where the ticker
// counts it down, and stores the duration for the next start. Entries that give no time put the
// bad-count text there instead and store nothing. A failing save is not shown; the count runs all
// the same.
void on_set_clicked(QLineEdit *hours_entry, QLineEdit *minutes_entry, QLineEdit *status_line,
                    const QString &settings_path);

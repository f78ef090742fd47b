#pragma once

#include <QString>

class QLineEdit;

// Fills the hours and minutes entries with the duration stored in the settings file.
void prefill_entries(QLineEdit *entry_1, QLineEdit *entry_2, const QString &settings_path);

#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

// The settings file, relative to the working directory the program was started in.
inline constexpr QStringView settings_file_name = u"关机.txt";

// The duration a first start and an unusable settings file give: one hour.
inline constexpr qint64 default_seconds = 3600;

// Makes sure the settings file exists, creating it with the default when it is absent, and reads
// the stored duration. A file that cannot be created or read (only a plain file of at most 64 KiB
// is read), or holds no whole number, gives the default and is left as it is.
qint64 load_stored_seconds(const QString &path);

// Replaces the whole file with the duration. The new text replaces the old in one step, so a
// crash or a full disk mid-save leaves the old content whole. Returns whether it was saved.
bool save_settings(const QString &path, qint64 seconds);

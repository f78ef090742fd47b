#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>

// The settings file holds one line, "time=" and the last duration set, in seconds.

// The stored duration, taken from the last "time=" piece of the text (or the whole text when it
// has no key); empty when that piece is no whole number.
std::optional<qint64> parse_settings(const QString &text);

// The exact text that a save writes, with no line end.
QString settings_text(qint64 seconds);

// Whole hours and the whole minutes left over, both rounded toward minus infinity, so that
// hours * 3600 + minutes * 60 gives back any whole number of minutes, negative ones included.
std::pair<qint64, qint64> hours_minutes(qint64 seconds);

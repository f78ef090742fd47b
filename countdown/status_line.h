#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>

// The suffix of every count: "seconds until shutdown".
inline constexpr QStringView countdown_suffix = u"秒后关机";
// Shown while no count is set.
inline constexpr QStringView idle_text = u"x秒后关机，by.Morvane";
// Replaces a status line that holds no number.
inline constexpr QStringView bad_count_text = u"xx秒后关机";

// The count followed by the suffix, e.g. "120秒后关机".
QString countdown_text(qint64 seconds);

// What one tick of the countdown does with the status line.
struct Turn {
    std::optional<QString> new_text; // empty: leave the line as it is
    bool shut_down = false;          // the count has run out
};

Turn decide_turn(const QString &text);

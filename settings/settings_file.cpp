#include "settings_file.h"

#include "countdown/whole_number.h"

#include <QStringView>

namespace {

constexpr QStringView time_key = u"time=";

} // namespace

std::optional<qint64> parse_settings(const QString &text)
{
    const QString trimmed = text.trimmed();
    const qsizetype last_key = trimmed.lastIndexOf(time_key);
    const QStringView last_piece = last_key < 0
                                       ? QStringView(trimmed)
                                       : QStringView(trimmed).mid(last_key + time_key.size());
    return read_whole_number(last_piece);
}

QString settings_text(qint64 seconds)
{
    return time_key.toString().append(QString::number(seconds));
}

std::pair<qint64, qint64> hours_minutes(qint64 seconds)
{
    qint64 hours = seconds / 3600;
    qint64 remainder = seconds % 3600;
    if (remainder < 0) {
        remainder += 3600;
        --hours;
    }
    return {hours, remainder / 60};
}

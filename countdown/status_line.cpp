#include "status_line.h"

#include "whole_number.h"

QString countdown_text(qint64 seconds)
{
    return QString::number(seconds).append(countdown_suffix);
}

Turn decide_turn(const QString &text)
{
    if (text.isEmpty())
        return {idle_text.toString(), false};
    if (text == idle_text)
        return {};

    QString count = text;
    count.remove(countdown_suffix.toString());
    const std::optional<qint64> seconds = read_whole_number(count);
    if (!seconds)
        return {bad_count_text.toString(), false};
    if (*seconds <= 0)
        return {std::nullopt, true};
    return {countdown_text(*seconds - 1), false};
}

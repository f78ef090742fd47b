#include "settings_store.h"

#include "settings/settings_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

qint64 load_stored_seconds(const QString &path)
{
    if (!QFileInfo::exists(path))
        save_settings(path, default_seconds);

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return default_seconds;
    const QString text = QString::fromLocal8Bit(file.readAll());
    return parse_settings(text).value_or(default_seconds);
}

bool save_settings(const QString &path, qint64 seconds)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(settings_text(seconds).toLocal8Bit());
    return file.commit();
}

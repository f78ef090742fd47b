#include "settings_store.h"

#include "settings/settings_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Far more than any settings text. A larger file is no settings file, and reading it whole would
// hold it in memory several times over before the window could appear.
constexpr qint64 largest_settings_file = 64 * 1024;

} // namespace

qint64 load_stored_seconds(const QString &path)
{
    if (!QFileInfo::exists(path))
        save_settings(path, default_seconds);

    // Only a plain file is read: opening a named pipe waits for a writer that may never come, and
    // a device such as /dev/zero never ends.
    if (!QFileInfo(path).isFile())
        return default_seconds;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return default_seconds;
    const QByteArray bytes = file.read(largest_settings_file + 1);
    if (bytes.size() > largest_settings_file)
        return default_seconds;
    return parse_settings(QString::fromLocal8Bit(bytes)).value_or(default_seconds);
}

bool save_settings(const QString &path, qint64 seconds)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray text = settings_text(seconds).toLocal8Bit();
    // commit() misses a write that fails only when the buffer goes out, as on a full disk, and
    // would swap an empty or partial file in for the old one. A save that did not go out whole
    // is dropped instead, and the old file stays.
    if (file.write(text) != text.size() || !file.flush())
        return false;
    return file.commit();
}

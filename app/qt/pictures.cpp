/*
 * Loads pictures and the window icon from files; a failure gives a null result and a warning,
 * never a stop.
 */
#include "pictures.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace
{

QString high_density_path(const QString &path)
{
    const QFileInfo info(path);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral("@2x.") + info.suffix());
}

void report_unreadable(const QString &path)
{
    qWarning("Cannot load picture %s", qUtf8Printable(QDir::toNativeSeparators(path)));
}

} // namespace

QPixmap load_picture(const QString &path, qreal device_pixel_ratio)
{
    if (device_pixel_ratio >= 1.5) {
        QPixmap sharp(high_density_path(path));
        // A missing sharp rendering is not reported; the plain picture is tried instead.
        if (!sharp.isNull()) {
            // Halves the size it is laid out at, to match the plain picture.
            sharp.setDevicePixelRatio(2.0);
            return sharp;
        }
    }
    QPixmap picture(path);
    if (picture.isNull())
        report_unreadable(path);
    return picture;
}

QIcon load_icon(const QString &path)
{
    // Reading the picture itself, not just its header, finds an icon file that is cut short too.
    if (QImageReader(path).read().isNull()) {
        report_unreadable(path);
        return {};
    }
    return QIcon(path);
}

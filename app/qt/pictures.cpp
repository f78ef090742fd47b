#include "pictures.h"

#include "app/linux/qt_text.h"
#include "text/diagnostic_line.h"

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
    write_diagnostic_line(u"shutdown-timer: Cannot load picture " +
                          to_u16string(QDir::toNativeSeparators(path)));
}

// Read in the format its name gives. Left to guess, Qt would first load every image format plugin
// it has (GIF, ICO, JPEG with libjpeg) to ask whether it reads the file: most of a millisecond
// before the first frame.
QImage read_in_its_format(const QString &path)
{
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace

QImage read_picture(const QString &path, qreal device_pixel_ratio)
{
    if (device_pixel_ratio >= 1.5) {
        QImage sharp = read_in_its_format(high_density_path(path));
        if (!sharp.isNull()) {
            sharp.setDevicePixelRatio(2.0);
            return sharp;
        }
    }
    return read_in_its_format(path);
}

QPixmap picture_from(const QImage &read, const QString &path)
{
    if (read.isNull())
        report_unreadable(path);
    return QPixmap::fromImage(read);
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

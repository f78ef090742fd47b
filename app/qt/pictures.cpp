#include "pictures.h"

#include "app/qt/assets_folder.h"
#include "app/qt_text/qt_text.h"
#include "text/diagnostic_line.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cstddef>

namespace
{

QString high_density_path(const QString &path)
{
    const QFileInfo info(path);
    return info.dir().filePath(to_qstring(high_density_name(info.fileName().toStdString())));
}

void report_unreadable(const QString &path)
{
    write_diagnostic_line(u"Cannot load picture " + to_u16string(QDir::toNativeSeparators(path)));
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

pictures_being_read::pictures_being_read(const QString &program_assets, qreal device_pixel_ratio)
{
    for (std::size_t file = 0; file < window_pictures.size(); ++file)
        paths[file] = relative_to_assets(program_assets, to_qstring(window_pictures[file]));
    const auto read_all = [paths = paths, device_pixel_ratio] {
        std::array<QImage, window_pictures.size()> read;
        for (std::size_t file = 0; file < paths.size(); ++file)
            read[file] = read_picture(paths[file], device_pixel_ratio);
        return read;
    };
    reading = std::async(std::launch::async | std::launch::deferred, read_all);
}

QPixmap pictures_being_read::picture(std::string_view file_name)
{
    if (reading.valid())
        read = reading.get();
    const auto file =
        std::size_t(std::find(window_pictures.begin(), window_pictures.end(), file_name) -
                    window_pictures.begin());
    return picture_from(read.at(file), paths.at(file));
}

#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

// Reads a picture, taking its twice-as-large "@2x" rendering on screens scaled to 150 % or more;
// null when it cannot be read. On any thread.
QImage read_picture(const QString &path, qreal device_pixel_ratio);

// The picture read from path, on the GUI thread; one that could not be read is named on standard
// error and comes back null.
QPixmap picture_from(const QImage &read, const QString &path);

// Loads the window icon; an icon that cannot be read is named on standard error.
QIcon load_icon(const QString &path);

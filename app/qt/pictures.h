#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// Loads a picture, taking its twice-as-large "@2x" rendering on screens scaled to 150 % or more.
// A picture that cannot be loaded is named on standard error and comes back null.
QPixmap load_picture(const QString &path, qreal device_pixel_ratio);

// Loads the window icon; an icon that cannot be read is named on standard error.
QIcon load_icon(const QString &path);

#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

#include "app/widget_table.h"

#include <array>
#include <future>
#include <string_view>

// Reads a picture, taking its twice-as-large "@2x" rendering on screens scaled to 150 % or more;
// null when it cannot be read. On any thread.
QImage read_picture(const QString &path, qreal device_pixel_ratio);

// The picture read from path, on the GUI thread; one that could not be read is named on standard
// error and comes back null.
QPixmap picture_from(const QImage &read, const QString &path);

// Loads the window icon; an icon that cannot be read is named on standard error.
QIcon load_icon(const QString &path);

// The window's pictures, read on a thread of their own while the GUI thread makes the widgets: the
// first text entry sets up the fonts, which takes several times as long as reading all of them.
// Where no thread can be started they are read when first asked for.
class pictures_being_read
{
  public:
    pictures_being_read(const QString &program_assets, qreal device_pixel_ratio);

    // One of window_pictures; waits for the reading the first time.
    QPixmap picture(std::string_view file_name);

  private:
    std::array<QString, window_pictures.size()> paths;
    std::future<std::array<QImage, window_pictures.size()>> reading;
    std::array<QImage, window_pictures.size()> read;
};

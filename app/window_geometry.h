#pragma once

#include <QPoint>
#include <QPointF>
#include <QSize>

inline constexpr QSize window_size(400, 225);

// Where the window goes to sit in the middle of a screen of the given size. Fractions are dropped
// toward zero; on a screen smaller than the window the offset is negative and stays so.
QPoint window_offsets(QSize screen);

// The top-left corner of a picture drawn centred on a point; half pixels are rounded up.
QPoint picture_top_left(QPointF centre, QSize picture);

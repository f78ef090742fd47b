#pragma once

#include "app/widget_table.h"

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The window and every part of it, made from the widget table's rows in their order. The window
// owns them all; the pointers stay valid until the window is closed, which destroys it and ends
// the event loop.
struct main_window {
    QWidget *window = nullptr;
    // A white area beneath every part, the canvas pictures drawn on it.
    QWidget *canvas = nullptr;
    // Each row's widget, at the row's index in window_parts.
    std::array<QWidget *, window_parts.size()> parts{};

    QLineEdit *entry(window_part role) const;
    QPushButton *button(window_part role) const;
    QLabel *picture(window_part role) const;
};

#pragma once

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The window and every widget on it, named in the order they are made. The window owns them all;
// the pointers stay valid until the window is closed, which destroys it and ends the event loop.
struct main_window {
    QWidget *window = nullptr;
    QWidget *canvas = nullptr;
    QLabel *image_1 = nullptr;
    QPushButton *button_1 = nullptr; // set
    QLabel *entry_bg_1 = nullptr;
    QLineEdit *entry_1 = nullptr; // hours
    QLabel *entry_bg_2 = nullptr;
    QLineEdit *entry_2 = nullptr; // minutes
    QLabel *image_2 = nullptr;
    QLabel *image_3 = nullptr;
    QPushButton *button_2 = nullptr; // no action
    QPushButton *button_3 = nullptr; // minimise
    QPushButton *button_4 = nullptr; // close
    QLabel *entry_bg_3 = nullptr;
    QLineEdit *entry_3 = nullptr; // status line
};

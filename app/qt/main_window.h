#pragma once

#include <QSize>
#include <QString>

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

// Makes the window centred on a screen of the given size, with its pictures from the assets folder
// and its buttons bound to their actions. The set button saves to the settings file at
// settings_path.
main_window build_main_window(const QString &father_path, QSize screen,
                              const QString &settings_path);

// Gives the window its caption style and fixes its size.
void set_window_style(QWidget *window);

void zuixiaohua(QWidget *window);
void guanbi(QWidget *window);

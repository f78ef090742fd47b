#pragma once

#include "app/qt/window_widgets.h"

#include <QSize>
#include <QString>

// Building the window: the top level, which calls on the units that name its widgets, load its
// pictures and bind its buttons.

// Makes the window centred on a screen of the given size, with its pictures from the assets folder
// and its buttons bound to their actions. The set button saves to the settings file at
// settings_path.
main_window build_main_window(const QString &program_assets, QSize screen,
                              const QString &settings_path);

// Gives the window its icon from the assets folder: the window system shows it in the caption and
// the task bar, and the desktop's warning sends it as its picture.
void set_window_icon(QWidget *window, const QString &program_assets);

// Gives the window its caption style and fixes its size.
void set_window_style(QWidget *window);

void minimise_window(QWidget *window);
void close_window(QWidget *window);

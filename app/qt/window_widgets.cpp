/*
 * Finds a part at its row's index in the widget table and casts it; a role of another widget type
 * gives null.
 */
#include "window_widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QLineEdit *main_window::entry(window_part role) const
{
    return qobject_cast<QLineEdit *>(parts[part_index(role)]);
}

QPushButton *main_window::button(window_part role) const
{
    return qobject_cast<QPushButton *>(parts[part_index(role)]);
}

QLabel *main_window::picture(window_part role) const
{
    return qobject_cast<QLabel *>(parts[part_index(role)]);
}

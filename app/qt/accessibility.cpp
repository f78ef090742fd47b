#include "accessibility.h"

#include "app/accessible_names.h"
#include "app/linux/qt_text.h"
#include "app/qt/window_widgets.h"
#include "app/widget_table.h"

#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <array>
#include <string_view>

namespace
{

// A control of the window, with how the widget table says it is reached and read.
struct accessible_control {
    QWidget *widget;
    const control_access *access;
};

// The controls in the order they are made.
std::array<accessible_control, 7> controls(const main_window &ui)
{
    namespace table = widget_table;
    return {{{ui.button_1, &table::button_1.access},
             {ui.entry_1, &table::entry_1.access},
             {ui.entry_2, &table::entry_2.access},
             {ui.button_2, &table::button_2.access},
             {ui.button_3, &table::button_3.access},
             {ui.button_4, &table::button_4.access},
             {ui.entry_3, &table::entry_3.access}}};
}

void name(QWidget *widget, std::u16string_view accessible_name,
          std::u16string_view description = {})
{
    widget->setAccessibleName(to_qstring(accessible_name));
    widget->setAccessibleDescription(to_qstring(description));
}

} // namespace

void name_for_assistive_technology(const main_window &ui)
{
    name(ui.window, accessible_names::window);
    for (const accessible_control &control : controls(ui))
        name(control.widget, control.access->name, control.access->description);
}

void set_keyboard_order(const main_window &ui)
{
    auto order = controls(ui);
    sort_into_tab_order(order.begin(), order.end());
    const accessible_control *previous = nullptr;
    for (const accessible_control &control : order) {
        if (control.access->tab == not_reached_by_tab) {
            control.widget->setFocusPolicy(Qt::NoFocus);
            continue;
        }
        if (previous)
            QWidget::setTabOrder(previous->widget, control.widget);
        previous = &control;
    }
}

/*
 * Applies the widget table to the finished widgets: one pass gives each control its name and
 * description, the other links the controls into the round of Tab. Both passes pair ui.parts with
 * window_parts by index, so every part must be made before either runs. Parts that are not
 * controls are left out of both.
 */
#include "accessibility.h"

#include "app/accessible_names.h"
#include "app/qt/window_widgets.h"
#include "app/qt_text/qt_text.h"
#include "app/widget_table.h"

#include <QWidget>

#include <cstddef>
#include <string_view>
#include <vector>

namespace
{

// A control of the window, with how the widget table says it is reached and read.
struct accessible_control {
    QWidget *widget;
    const control_access *access;
};

// The controls in the order they are made.
std::vector<accessible_control> controls(const main_window &ui)
{
    std::vector<accessible_control> made;
    for (std::size_t index = 0; index < window_parts.size(); ++index)
        if (is_control(window_parts[index]))
            made.push_back({ui.parts[index], &window_parts[index].access});
    return made;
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
        // Skipped without becoming previous, so the controls on either side are linked directly:
        // from A, an unreached control and B, only A to B is set.
        if (control.access->tab == not_reached_by_tab) {
            control.widget->setFocusPolicy(Qt::NoFocus);
            continue;
        }
        if (previous)
            QWidget::setTabOrder(previous->widget, control.widget);
        previous = &control;
    }
}

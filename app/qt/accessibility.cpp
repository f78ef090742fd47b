/*
 * Sets the accessible texts and the Tab chain on widgets that already exist, so both functions
 * need the main_window that build_main_window has filled, and keep nothing themselves.
 */
#include "accessibility.h"

#include "app/accessible_names.h"
#include "app/qt/qt_text.h"
#include "app/qt/window_widgets.h"

#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <cstddef>
#include <iterator>
#include <string_view>

namespace
{

// Without a description the widget gets an empty one, which replaces whatever it had.
void name(QWidget *widget, std::u16string_view accessible_name,
          std::u16string_view description = {})
{
    widget->setAccessibleName(to_qstring(accessible_name));
    widget->setAccessibleDescription(to_qstring(description));
}

} // namespace

void name_for_assistive_technology(const main_window &ui)
{
    namespace names = accessible_names;
    namespace descriptions = accessible_descriptions;
    name(ui.window, names::window);
    name(ui.button_1, names::button_1, descriptions::button_1);
    name(ui.entry_1, names::entry_1);
    name(ui.entry_2, names::entry_2);
    name(ui.button_2, names::button_2);
    name(ui.button_3, names::button_3);
    name(ui.button_4, names::button_4, descriptions::button_4);
    name(ui.entry_3, names::entry_3, descriptions::entry_3);
}

void set_keyboard_order(const main_window &ui)
{
    ui.button_2->setFocusPolicy(Qt::NoFocus);
    QWidget *const order[] = {ui.entry_1, ui.entry_2,  ui.button_1,
                              ui.entry_3, ui.button_4, ui.button_3};
    // Each call puts one widget directly behind the one before, so the pairs must go front to
    // back; six widgets take five calls, and the chain closes into a ring by itself.
    for (std::size_t next = 1; next < std::size(order); ++next)
        QWidget::setTabOrder(order[next - 1], order[next]);
}

/*
 * Reads the stored seconds, splits them into hours for entry_1 and minutes for entry_2, and
 * replaces each entry's text with the decimal number.
 */
#include "prefill.h"

#include "app/linux/qt_text.h"
#include "countdown/set_action.h"
#include "settings/settings_file.h"
#include "settings/settings_store.h"
#include "text/decimal_text.h"

#include <QLineEdit>

void prefill_entries(QLineEdit *entry_1, QLineEdit *entry_2, const QString &settings_path)
{
    const auto [hours, minutes] = hours_minutes(load_stored_seconds(to_u16string(settings_path)));
    entry_1->setText(to_qstring(decimal_text(hours)));
    entry_2->setText(to_qstring(decimal_text(minutes)));
}

#include "settings_entries.h"

#include "app/linux/program_change.h"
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

void on_set_clicked(QLineEdit *entry_1, QLineEdit *entry_2, QLineEdit *entry_3,
                    const QString &settings_path)
{
    const set_outcome set =
        decide_set(to_u16string(entry_1->text()), to_u16string(entry_2->text()));
    const auto show_status = [&] { entry_3->setText(to_qstring(set.status_text)); };
    change_as_program(entry_3, show_status);
    if (set.stored_seconds)
        save_settings(to_u16string(settings_path), *set.stored_seconds);
}

/*
 * Fills two entries from the stored duration and, on a click, decides from their text what the
 * status line shows and whether anything is saved.
 */
#include "settings_entries.h"

#include "app/linux/program_change.h"
#include "app/qt_text/qt_text.h"
#include "countdown/set_action.h"
#include "settings/settings_file.h"
#include "settings/settings_store.h"
#include "text/decimal_text.h"

#include <QLineEdit>

void prefill_entries(QLineEdit *hours_entry, QLineEdit *minutes_entry, const QString &settings_path)
{
    const auto [hours, minutes] = hours_minutes(load_stored_seconds(to_u16string(settings_path)));
    hours_entry->setText(to_qstring(decimal_text(hours)));
    minutes_entry->setText(to_qstring(decimal_text(minutes)));
}

void on_set_clicked(QLineEdit *hours_entry, QLineEdit *minutes_entry, QLineEdit *status_line,
                    const QString &settings_path)
{
    const set_outcome set =
        decide_set(to_u16string(hours_entry->text()), to_u16string(minutes_entry->text()));
    const auto show_status = [&] { status_line->setText(to_qstring(set.status_text)); };
    // Any other change to the line's text counts as the user's, so the rewrite runs inside
    // change_as_program.
    change_as_program(status_line, show_status);
    // Without stored_seconds the settings file keeps its earlier duration.
    if (set.stored_seconds)
        save_settings(to_u16string(settings_path), *set.stored_seconds);
}

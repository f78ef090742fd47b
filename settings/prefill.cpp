/*
 * Loads the stored duration, which creates a missing settings file, and shows it as whole hours
 * and minutes.
 */
#include "prefill.h"

#include "settings/settings_file.h"
#include "settings/settings_store.h"

#include <QLineEdit>

void prefill_entries(QLineEdit *entry_1, QLineEdit *entry_2, const QString &settings_path)
{
    const auto [hours, minutes] = hours_minutes(load_stored_seconds(settings_path));
    entry_1->setText(QString::number(hours));
    entry_2->setText(QString::number(minutes));
}

/*
 * Turns the hours and minutes entries into seconds, shows them as a count in the third field and
 * saves them.
 */
#include "set1.h"

#include "countdown/set_action.h"
#include "countdown/status_line.h"
#include "settings/settings_store.h"

#include <QLineEdit>

void set1(QLineEdit *entry_1, QLineEdit *entry_2, QLineEdit *entry_3, const QString &settings_path)
{
    const qint64 seconds = seconds_from_entries(entry_1->text(), entry_2->text());
    entry_3->setText(countdown_text(seconds));
    save_settings(settings_path, seconds);
}

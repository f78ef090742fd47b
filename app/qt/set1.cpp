/*
 * Works out an outcome from the text of the first two fields, shows its status text in the third,
 * and saves seconds only if present.
 */
#include "set1.h"

#include "app/linux/qt_text.h"
#include "countdown/set_action.h"
#include "settings/settings_store.h"

#include <QLineEdit>

void set1(QLineEdit *entry_1, QLineEdit *entry_2, QLineEdit *entry_3, const QString &settings_path)
{
    const set_outcome set =
        decide_set(to_u16string(entry_1->text()), to_u16string(entry_2->text()));
    entry_3->setText(to_qstring(set.status_text));
    if (set.stored_seconds)
        save_settings(to_u16string(settings_path), *set.stored_seconds);
}

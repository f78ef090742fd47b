#include "settings_entries.h"

#include "app/win32/text_entry.h"
#include "countdown/set_action.h"
#include "settings/settings_file.h"
#include "settings/settings_store.h"
#include "text/decimal_text.h"

void prefill_entries(HWND entry_1, HWND entry_2, const std::u16string &settings_path)
{
    const auto [hours, minutes] = hours_minutes(load_stored_seconds(settings_path));
    replace_entry_text(entry_1, decimal_text(hours));
    replace_entry_text(entry_2, decimal_text(minutes));
}

void on_set_clicked(HWND entry_1, HWND entry_2, HWND entry_3, const std::u16string &settings_path)
{
    const set_outcome set = decide_set(entry_text(entry_1), entry_text(entry_2));
    replace_entry_text(entry_3, set.status_text);
    if (set.stored_seconds)
        save_settings(settings_path, *set.stored_seconds);
}

#include "settings_entries.h"

#include "app/win32/text_entry.h"
#include "countdown/set_action.h"
#include "settings/settings_file.h"
#include "settings/settings_store.h"
#include "text/decimal_text.h"

void prefill_entries(HWND hours_entry, HWND minutes_entry, const std::u16string &settings_path)
{
    const auto [hours, minutes] = hours_minutes(load_stored_seconds(settings_path));
    replace_entry_text(hours_entry, decimal_text(hours));
    replace_entry_text(minutes_entry, decimal_text(minutes));
}

void on_set_clicked(HWND hours_entry, HWND minutes_entry, HWND status_line,
                    const std::u16string &settings_path)
{
    const set_outcome set = decide_set(entry_text(hours_entry), entry_text(minutes_entry));
    replace_entry_text(status_line, set.status_text);
    if (set.stored_seconds)
        save_settings(settings_path, *set.stored_seconds);
}

/*
 * Reads the stored seconds, splits them into hours and minutes, and replaces the text of both
 * entries with those numbers in decimal.
 */
#include "prefill.h"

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

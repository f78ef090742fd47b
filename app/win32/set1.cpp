#include "set1.h"

#include "app/win32/text_entry.h"
#include "countdown/set_action.h"
#include "countdown/status_line.h"
#include "settings/settings_store.h"

void set1(HWND entry_1, HWND entry_2, HWND entry_3, const std::u16string &settings_path)
{
    const std::int64_t seconds = seconds_from_entries(entry_text(entry_1), entry_text(entry_2));
    replace_entry_text(entry_3, countdown_text(seconds));
    save_settings(settings_path, seconds);
}

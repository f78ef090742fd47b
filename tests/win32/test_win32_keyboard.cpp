#include "core_test.h"
#include "window_fixture.h"

#include "app/accessible_names.h"
#include "app/win32/text_entry.h"
#include "countdown/status_line.h"

#include <algorithm>
#include <functional>
#include <oleacc.h>

using Microsoft::WRL::ComPtr;

namespace
{

// What a screen reader finds for a control through MSAA (UI Automation reads Win32 controls
// through it too).
struct accessible_view {
    // Holds no value when the control reports no name, which stays distinct from an empty name.
    std::optional<std::u16string> name;
    // Stays 0 when the role cannot be read or is not a number.
    long role = 0;
    std::optional<std::u16string> value;
};

std::optional<std::u16string> text_of(BSTR text)
{
    if (!text)
        return std::nullopt;
    // The length comes from the BSTR itself, so a null character inside the text does not cut it
    // short.
    std::u16string copy(reinterpret_cast<const char16_t *>(text), SysStringLen(text));
    // The caller passes ownership: the string is gone after this call, so the copy has to come
    // first.
    SysFreeString(text);
    return copy;
}

accessible_view as_screen_reader_sees(HWND control)
{
    ComPtr<IAccessible> accessible;
    // MinGW-w64's IID_IAccessible is not the interface's own; __uuidof is.
    REQUIRE(SUCCEEDED(AccessibleObjectFromWindow(control, DWORD(OBJID_CLIENT),
                                                 __uuidof(IAccessible), &accessible)));
    VARIANT self;
    VariantInit(&self);
    // CHILDID_SELF asks about the control itself, not one of its child elements.
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    accessible_view view;
    BSTR text = nullptr;
    // S_FALSE is a success code too, but means there is no name, so SUCCEEDED would not do here.
    if (accessible->get_accName(self, &text) == S_OK)
        view.name = text_of(text);
    VARIANT role;
    VariantInit(&role);
    if (accessible->get_accRole(self, &role) == S_OK && role.vt == VT_I4)
        view.role = role.lVal;
    // text_of has freed the string this pointed to, so the pointer is cleared before it is used
    // again.
    text = nullptr;
    if (accessible->get_accValue(self, &text) == S_OK)
        view.value = text_of(text);
    return view;
}

std::u16string class_of(HWND control)
{
    wchar_t name[64];
    const int length = GetClassNameW(control, name, 64);
    return std::u16string(name, name + length);
}

HWND focused()
{
    // GetFocus sees only windows of the calling thread, which works because the fixture makes the
    // window on the test's own thread.
    return GetFocus();
}

// A key as the message loop gets it from the keyboard, with Shift held or not.
void press(const main_window &ui, WPARAM key, bool shift = false)
{
    // A posted key message leaves the thread's key state as it was, so Shift is set there by hand;
    // the high bit, 0x80, means held down.
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
    // Both messages are posted before either is dispatched, so the release also goes to the
    // control that had the focus at first, even when the key moves it.
    PostMessageW(GetFocus(), WM_KEYDOWN, key, 1);
    // The two top bits mark a key that was down and is now released; the low word is a repeat
    // count of 1.
    PostMessageW(GetFocus(), WM_KEYUP, key, LPARAM(0xC0000001));
    pump_until(
        ui, [] { return false; }, std::chrono::milliseconds(100));
    // The key state belongs to the thread and would outlast this call, so Shift is let go again.
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
}

// The pixels of a control on the screen.
std::vector<std::uint32_t> pixels_of(HWND control)
{
    RECT area;
    GetClientRect(control, &area);
    // Reads what is on the screen instead of asking the control to paint, so the window has to be
    // visible and painted by now.
    const HDC screen = GetDC(control);
    const HDC copy = CreateCompatibleDC(screen);
    // Made to match the screen's DC: a new memory DC holds a monochrome bitmap, and one made to
    // match it would lose the colours.
    const unique_bitmap bitmap(CreateCompatibleBitmap(screen, area.right, area.bottom));
    const HGDIOBJ previous = SelectObject(copy, bitmap.get());
    BitBlt(copy, 0, 0, area.right, area.bottom, screen, 0, 0, SRCCOPY);
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < area.bottom; ++y)
        for (int x = 0; x < area.right; ++x)
            pixels.push_back(GetPixel(copy, x, y));
    // GDI does not delete a bitmap that is still selected into a DC, so the old object goes back
    // first.
    SelectObject(copy, previous);
    DeleteDC(copy);
    ReleaseDC(control, screen);
    return pixels;
}

} // namespace

TEST_CASE("every control has a name, and the entries a role, that a screen reader reads")
{
    window_fixture window;
    const main_window &ui = window.ui;
    namespace names = accessible_names;
    const struct {
        const char *control;
        HWND hwnd;
        std::u16string_view name;
        long role; // 0: Wine's MSAA has no role for this control
    } cases[] = {
        // Windows gives a BUTTON push button's role; Wine 8 gives none but a window's.
        {"set", ui.control(window_part::set_button), names::set_button, 0},
        {"no action", ui.control(window_part::inert_button), names::inert_button, 0},
        {"minimise", ui.control(window_part::minimise_button), names::minimise_button, 0},
        {"close", ui.control(window_part::close_button), names::close_button, 0},
        {"hours", ui.control(window_part::hours_entry), names::hours_entry, ROLE_SYSTEM_TEXT},
        {"minutes", ui.control(window_part::minutes_entry), names::minutes_entry, ROLE_SYSTEM_TEXT},
        {"status line", ui.control(window_part::status_line), names::status_line, ROLE_SYSTEM_TEXT},
    };
    for (const auto &row : cases) {
        INFO(std::string(row.control));
        const accessible_view view = as_screen_reader_sees(row.hwnd);
        CHECK(view.name == row.name);
        if (row.role != 0)
            CHECK(view.role == row.role);
        else
            CHECK(class_of(row.hwnd) == u"Button");
    }
    // The labels name the entries without showing.
    for (const window_part_state *entry : text_entries(ui))
        CHECK_FALSE(IsWindowVisible(entry->label));
}

TEST_CASE("the status line's count is its value, read when asked for")
{
    window_fixture window;
    replace_entry_text(window.ui.control(window_part::status_line), u"120秒后关机");
    CHECK(as_screen_reader_sees(window.ui.control(window_part::status_line)).value ==
          u"120秒后关机");
}

TEST_CASE("Tab goes round the controls that do something, Shift+Tab back")
{
    window_fixture window;
    const main_window &ui = window.ui;
    show_main_window(ui, SW_SHOWNORMAL);
    REQUIRE(focused() == ui.control(window_part::hours_entry));

    const HWND forwards[] = {
        ui.control(window_part::minutes_entry),   ui.control(window_part::set_button),
        ui.control(window_part::status_line),     ui.control(window_part::close_button),
        ui.control(window_part::minimise_button), ui.control(window_part::hours_entry)};
    for (const HWND next : forwards) {
        press(ui, VK_TAB);
        CHECK(focused() == next);
    }
    const HWND backwards[] = {ui.control(window_part::minimise_button),
                              ui.control(window_part::close_button),
                              ui.control(window_part::status_line)};
    for (const HWND next : backwards) {
        press(ui, VK_TAB, true);
        CHECK(focused() == next);
    }
}

TEST_CASE("Space on set, reached by Tab, starts the count and saves it")
{
    // A long pause keeps the count where set put it while the test looks.
    window_fixture window(std::chrono::minutes(1));
    const main_window &ui = window.ui;
    show_main_window(ui, SW_SHOWNORMAL);
    replace_entry_text(ui.control(window_part::hours_entry), u"0");
    replace_entry_text(ui.control(window_part::minutes_entry), u"2");
    press(ui, VK_TAB);
    press(ui, VK_TAB);
    REQUIRE(focused() == ui.control(window_part::set_button));
    press(ui, VK_SPACE);
    CHECK(entry_text(ui.control(window_part::status_line)) == u"120秒后关机");
    CHECK(file_bytes(L"关机.txt") == "time=120");
}

TEST_CASE("Enter in an entry does nothing")
{
    window_fixture window;
    const main_window &ui = window.ui;
    show_main_window(ui, SW_SHOWNORMAL);
    REQUIRE(pump_until(
        ui, [&] { return entry_text(ui.control(window_part::status_line)) == idle_text; }));
    const std::optional<std::string> settings = file_bytes(L"关机.txt");
    for (const HWND entry :
         {ui.control(window_part::hours_entry), ui.control(window_part::minutes_entry),
          ui.control(window_part::status_line)}) {
        SetFocus(entry);
        press(ui, VK_RETURN);
        CHECK(focused() == entry);
    }
    CHECK(entry_text(ui.control(window_part::status_line)) == idle_text);
    CHECK(file_bytes(L"关机.txt") == settings);
    CHECK(IsWindow(ui.window));
}

TEST_CASE("a focused button looks as it does without the focus")
{
    window_fixture window;
    const main_window &ui = window.ui;
    show_main_window(ui, SW_SHOWNORMAL);
    pump_until(
        ui, [] { return false; }, std::chrono::milliseconds(200));
    for (const window_part_state *button :
         {&ui.part(window_part::set_button), &ui.part(window_part::minimise_button),
          &ui.part(window_part::close_button)}) {
        SetFocus(ui.control(window_part::hours_entry));
        pump_until(
            ui, [] { return false; }, std::chrono::milliseconds(100));
        const std::vector<std::uint32_t> unfocused = pixels_of(button->control);
        SetFocus(button->control);
        pump_until(
            ui, [] { return false; }, std::chrono::milliseconds(100));
        INFO(std::string(button->row->label));
        CHECK(pixels_of(button->control) == unfocused);
        // The picture is there to compare: not one colour all over.
        CHECK(std::adjacent_find(unfocused.begin(), unfocused.end(), std::not_equal_to<>()) !=
              unfocused.end());
    }
}

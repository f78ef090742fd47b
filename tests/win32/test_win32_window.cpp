#include "core_test.h"
#include "window_fixture.h"

#include "app/win32/text_entry.h"
#include "countdown/shutdown_command.h"
#include "countdown/status_line.h"
#include "text/wide_text.h"

#include <cstring>

namespace
{

std::u16string status_line(const main_window &ui)
{
    return entry_text(ui.control(window_part::status_line));
}

void click(const window_part_state &button)
{
    SendMessageW(button.control, BM_CLICK, 0, 0);
}

// WIC is held only while the pictures are read: under Wine its DLLs hold about 2 MiB.
bool codecs_loaded()
{
    return GetModuleHandleW(L"windowscodecs.dll") != nullptr;
}

bool put_on_clipboard(HWND owner, const std::wstring &text)
{
    // In bytes, with the terminating null that CF_UNICODETEXT needs: 102400 characters take 204802
    // bytes.
    const std::size_t size = (text.size() + 1) * sizeof(wchar_t);
    // The clipboard takes only movable memory.
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!memory)
        return false;
    std::memcpy(GlobalLock(memory), text.c_str(), size);
    GlobalUnlock(memory);
    // Fails while another window has the clipboard open; the memory is still ours then and has to
    // be freed.
    if (!OpenClipboard(owner)) {
        GlobalFree(memory);
        return false;
    }
    // Also makes the owner window the clipboard's owner, so it comes before SetClipboardData.
    EmptyClipboard();
    // On success the memory belongs to the system and must not be freed here; on failure it stays
    // ours.
    const bool put = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    if (!put)
        GlobalFree(memory);
    CloseClipboard();
    return put;
}

} // namespace

TEST_CASE("every picture is read at the start, and WIC let go once they are")
{
    window_fixture window;
    for (const window_part_state *picture : canvas_pictures(window.ui))
        CHECK(picture->face.bitmap);
    for (const window_part_state *button : image_buttons(window.ui))
        CHECK(button->face.bitmap);
    CHECK_FALSE(codecs_loaded());
}

TEST_CASE("the first turn puts the idle text into the empty status line")
{
    window_fixture window;
    // Looked at before the first pump_until, so before the test has dispatched a turn.
    CHECK(status_line(window.ui).empty());
    CHECK(pump_until(window.ui, [&] { return status_line(window.ui) == idle_text; }));
}

TEST_CASE("a count typed into the status line ends in exactly one shutdown command")
{
    window_fixture window;
    replace_entry_text(window.ui.control(window_part::status_line), u"3");
    REQUIRE(pump_until(window.ui, [&] { return !window.record.taken().empty(); }));
    CHECK(status_line(window.ui) == u"0秒后关机");
    // One count asks once: later turns leave its last count alone.
    pump_until(
        window.ui, [] { return false; }, std::chrono::milliseconds(300));
    CHECK(status_line(window.ui) == u"0秒后关机");
    CHECK(window.record.taken() == std::vector<std::u16string>{shutdown_command()});
    // The ticker goes on: a new count asks again.
    replace_entry_text(window.ui.control(window_part::status_line), u"2");
    CHECK(pump_until(window.ui, [&] { return window.record.taken().size() == 2; }));
}

TEST_CASE("a shutdown command that fails shows the failure text, which later turns leave alone")
{
    window_fixture window(std::chrono::milliseconds(20), {},
                          [](const std::u16string &) { return 1; });
    replace_entry_text(window.ui.control(window_part::status_line), u"1");
    CHECK(pump_until(window.ui, [&] { return status_line(window.ui) == shutdown_failed_text; }));
    pump_until(
        window.ui, [] { return false; }, std::chrono::milliseconds(300));
    CHECK(status_line(window.ui) == shutdown_failed_text);
}

// What the user types or pastes holds the count; the set button, the ticker's rewrites and the
// keyboard focus do not.
TEST_CASE("only the user's changes to the status line are told to the ticker")
{
    window_fixture window;
    main_window &ui = window.ui;
    const HWND line = ui.control(window_part::status_line);
    replace_entry_text(ui.control(window_part::hours_entry), u"1");
    click(ui.part(window_part::set_button));
    const std::u16string set_text = status_line(ui);
    REQUIRE(pump_until(ui, [&] { return status_line(ui) != set_text; }));
    SetFocus(line);
    CHECK(!ui.line_changed_by_user);

    const auto changed_since = [&](std::chrono::steady_clock::time_point before) {
        return ui.line_changed_by_user && *ui.line_changed_by_user >= before;
    };
    auto before = std::chrono::steady_clock::now();
    SendMessageW(line, EM_SETSEL, 0, -1);
    SendMessageW(line, WM_CHAR, L'1', 0);
    CHECK(status_line(ui) == u"1");
    CHECK(changed_since(before));
    REQUIRE(put_on_clipboard(ui.window, L"300"));
    before = std::chrono::steady_clock::now();
    SendMessageW(line, EM_SETSEL, 0, -1);
    SendMessageW(line, WM_PASTE, 0, 0);
    CHECK(status_line(ui) == u"300");
    CHECK(changed_since(before));
    // What another process, such as a dictation tool, sends.
    before = std::chrono::steady_clock::now();
    SendMessageW(line, WM_SETTEXT, 0, LPARAM(L"42"));
    CHECK(changed_since(before));
    // An input method's composition, from its start.
    before = std::chrono::steady_clock::now();
    SendMessageW(line, WM_IME_STARTCOMPOSITION, 0, 0);
    CHECK(changed_since(before));
    CHECK(is_composing(line));
    before = std::chrono::steady_clock::now();
    SendMessageW(line, WM_IME_ENDCOMPOSITION, 0, 0);
    CHECK(changed_since(before));
    CHECK(!is_composing(line));
}

// Where the line has the keyboard focus, a turn keeps the user's selection and cursor in place
// among the digits (the core's tables hold the cases); elsewhere it leaves them as the EDIT does.
TEST_CASE("a turn keeps the cursor and the selection in the focused status line")
{
    const struct {
        const char *name;
        DWORD start;
        DWORD end;
        DWORD start_after;
        DWORD end_after;
    } cases[] = {
        {"whole line", 0, 7, 0, 6},
        {"cursor after the first digit", 1, 1, 0, 0},
        {"last digit", 2, 3, 1, 2},
        {"cursor in the suffix", 5, 5, 4, 4},
    };
    for (const auto &row : cases) {
        CAPTURE(row.name);
        window_fixture window(std::chrono::hours(1));
        main_window &ui = window.ui;
        show_main_window(ui, SW_SHOWNORMAL);
        const HWND line = ui.control(window_part::status_line);
        SetFocus(line);
        REQUIRE(GetFocus() == line);
        rewrite_status_line(ui, u"100秒后关机");
        SendMessageW(line, EM_SETSEL, row.start, row.end);
        rewrite_status_line(ui, u"99秒后关机");
        DWORD start = 0;
        DWORD end = 0;
        SendMessageW(line, EM_GETSEL, WPARAM(&start), LPARAM(&end));
        CHECK(start == row.start_after);
        CHECK(end == row.end_after);
    }
}

// An open composition is never rewritten, however long it takes, and what follows it counts.
TEST_CASE("an input method's composition holds the count")
{
    window_fixture window;
    main_window &ui = window.ui;
    show_main_window(ui, SW_SHOWNORMAL);
    const HWND line = ui.control(window_part::status_line);
    replace_entry_text(line, u"600秒后关机");
    REQUIRE(pump_until(ui, [&] { return status_line(ui) != u"600秒后关机"; }));
    SetFocus(line);
    SendMessageW(line, WM_IME_STARTCOMPOSITION, 0, 0);
    const std::u16string composing = status_line(ui);
    pump_until(
        ui, [] { return false; }, typing_hold + std::chrono::milliseconds(500));
    CHECK(status_line(ui) == composing);

    SendMessageW(line, WM_IME_ENDCOMPOSITION, 0, 0);
    CHECK(pump_until(ui, [&] { return status_line(ui) != composing; }));
    CHECK(window.record.taken().empty());
}

// Over a running count, a 1 typed into the line stays while the user may still be typing, though
// the turns come fifty times a second, and then counts down and asks once.
TEST_CASE("a count typed over a running one waits for the typing")
{
    window_fixture window;
    main_window &ui = window.ui;
    replace_entry_text(ui.control(window_part::status_line), u"100000");
    REQUIRE(pump_until(ui, [&] { return status_line(ui) != u"100000"; }));

    SendMessageW(ui.control(window_part::status_line), EM_SETSEL, 0, -1);
    const auto typed = std::chrono::steady_clock::now();
    SendMessageW(ui.control(window_part::status_line), WM_CHAR, L'1', 0);
    pump_until(
        ui, [] { return false; }, std::chrono::milliseconds(300));
    CHECK(status_line(ui) == u"1");
    CHECK(window.record.taken().empty());

    REQUIRE(pump_until(ui, [&] { return !window.record.taken().empty(); }));
    CHECK(std::chrono::steady_clock::now() - typed >= typing_hold);
    CHECK(status_line(ui) == u"0秒后关机");
    pump_until(
        ui, [] { return false; }, std::chrono::milliseconds(300));
    CHECK(window.record.taken().size() == 1);
}

TEST_CASE("the buttons")
{
    window_fixture window;
    const main_window &ui = window.ui;
    replace_entry_text(ui.control(window_part::hours_entry), u"2");
    replace_entry_text(ui.control(window_part::minutes_entry), u"0");

    SUBCASE("set writes the count and saves it")
    {
        click(ui.part(window_part::set_button));
        CHECK(status_line(ui) == u"7200秒后关机");
        CHECK(file_bytes(L"关机.txt") == "time=7200");
    }
    SUBCASE("set with entries that give no time stops the count, and nothing shuts down")
    {
        replace_entry_text(ui.control(window_part::status_line), u"500");
        REQUIRE(pump_until(ui, [&] { return status_line(ui) == u"499秒后关机"; }));
        const std::optional<std::string> settings = file_bytes(L"关机.txt");
        for (const std::u16string typo : {u"", u"0", u"one"}) {
            replace_entry_text(ui.control(window_part::hours_entry), typo);
            replace_entry_text(ui.control(window_part::minutes_entry), typo);
            click(ui.part(window_part::set_button));
            CHECK(status_line(ui) == bad_count_text);
            pump_until(
                ui, [] { return false; }, std::chrono::milliseconds(200));
            CHECK(status_line(ui) == bad_count_text);
        }
        CHECK(file_bytes(L"关机.txt") == settings);
        CHECK(window.record.taken().empty());
    }
    SUBCASE("button_2 does nothing")
    {
        REQUIRE(pump_until(ui, [&] { return status_line(ui) == idle_text; }));
        const std::optional<std::string> settings = file_bytes(L"关机.txt");
        click(ui.part(window_part::inert_button));
        CHECK(status_line(ui) == idle_text);
        CHECK(file_bytes(L"关机.txt") == settings);
        CHECK(IsWindow(ui.window));
    }
    SUBCASE("button_3 minimises, and the count goes on")
    {
        ShowWindow(ui.window, SW_SHOWNORMAL);
        replace_entry_text(ui.control(window_part::status_line), u"1000");
        click(ui.part(window_part::minimise_button));
        CHECK(IsIconic(ui.window));
        CHECK(pump_until(ui, [&] { return status_line(ui) == u"997秒后关机"; }));
    }
    SUBCASE("button_4 destroys the window, and the ticker ends without a command")
    {
        replace_entry_text(ui.control(window_part::status_line), u"1");
        click(ui.part(window_part::close_button));
        CHECK_FALSE(IsWindow(ui.window));
        window.ticker.reset();
        CHECK(window.record.taken().empty());
    }
}

// Without a limit, the paste of 100 KB froze the window for 7 to 11 s under Wine; cut at the
// limit it takes under a second, and the bound leaves room for a busy machine.
TEST_CASE("a long paste into the status line is cut at the entries' limit, at once")
{
    window_fixture window;
    const main_window &ui = window.ui;
    for (const window_part_state *entry : text_entries(ui))
        CHECK(SendMessageW(entry->control, EM_GETLIMITTEXT, 0, 0) == 32767);

    std::wstring pasted;
    while (pasted.size() < 100 * 1024)
        pasted += L"0123456789";
    REQUIRE(put_on_clipboard(ui.window, pasted));
    const auto pasting = std::chrono::steady_clock::now();
    SendMessageW(ui.control(window_part::status_line), WM_PASTE, 0, 0);
    const auto took = std::chrono::steady_clock::now() - pasting;
    CHECK(status_line(ui) == from_wide(pasted.substr(0, 32767)));
    INFO("the paste took ", std::chrono::duration_cast<std::chrono::milliseconds>(took).count(),
         " ms");
    CHECK(took < std::chrono::seconds(3));
}

TEST_CASE("closing with a turn still queued never shuts down, and ends the ticker at once")
{
    // No pause: a turn is queued nearly all the time, and a count of 0 would shut down at the
    // very next one.
    window_fixture window(std::chrono::milliseconds(0));
    REQUIRE(pump_until(window.ui, [&] { return status_line(window.ui) == idle_text; }));
    replace_entry_text(window.ui.control(window_part::status_line), u"0");
    SendMessageW(window.ui.window, WM_CLOSE, 0, 0);
    CHECK_FALSE(IsWindow(window.ui.window));
    pump_until(
        window.ui, [] { return false; }, std::chrono::milliseconds(200));

    const auto stopping = std::chrono::steady_clock::now();
    window.ticker.reset();
    CHECK(std::chrono::steady_clock::now() - stopping < std::chrono::seconds(2));
    CHECK(window.record.taken().empty());
}

TEST_CASE("moved to a monitor at 200 %, the window lays itself out again at twice the size")
{
    window_fixture window;
    const main_window &ui = window.ui;
    RECT suggested{100, 50, 100 + 812, 50 + 490};
    SendMessageW(ui.window, WM_DPICHANGED, MAKEWPARAM(192, 192), LPARAM(&suggested));

    RECT frame;
    GetWindowRect(ui.window, &frame);
    CHECK(frame.left == suggested.left);
    CHECK(frame.right - frame.left == 812);
    // The controls' places and the pictures, the large ones now, follow the new DPI.
    RECT place;
    GetWindowRect(ui.control(window_part::set_button), &place);
    MapWindowPoints(nullptr, ui.window, reinterpret_cast<POINT *>(&place), 2);
    CHECK(place.left == 280);
    CHECK(place.top == 250);
    CHECK(place.right - place.left == 242);
    CHECK(ui.part(window_part::set_button).face.pixels.width == 242);
    CHECK(ui.part(window_part::title).face.pixels.width == 800);
    CHECK(ui.part(window_part::title).face.bitmap);
    CHECK_FALSE(codecs_loaded());
    GetWindowRect(ui.control(window_part::status_line), &place);
    MapWindowPoints(nullptr, ui.window, reinterpret_cast<POINT *>(&place), 2);
    CHECK(place.left == 12);
    CHECK(place.right - place.left == 776);
}

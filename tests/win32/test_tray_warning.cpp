#include "core_test.h"
#include "window_fixture.h"

#include "app/win32/text_entry.h"
#include "app/win32/tray_warning.h"
#include "countdown/postponement.h"
#include "countdown/status_line.h"
#include "text/wide_text.h"

#include <cstdlib>
#include <ctime>
#include <cwchar>
#include <utility>

using namespace std::chrono_literals;

namespace
{

// Long enough for a test to act before a count of 60 runs out.
constexpr std::chrono::milliseconds slow_pause = 200ms;

// What the notification area was asked, call by call; it takes every icon, or none. As a real
// one, it takes no icon that it holds already, and changes only the one it holds.
struct recorded_tray {
    struct call {
        DWORD message;
        // A copy, so each call keeps what it was given even if the caller reuses its structure.
        NOTIFYICONDATAW data;
    };
    std::vector<call> calls;
    bool takes_icons = true;
    bool holds_icon = false;

    notify_icon_function recorder()
    {
        return [this](DWORD message, NOTIFYICONDATAW *data) {
            calls.push_back({message, *data});
            return BOOL(answer(message));
        };
    }

    bool answer(DWORD message)
    {
        switch (message) {
        case NIM_ADD:
            if (!takes_icons || holds_icon)
                return false;
            holds_icon = true;
            return true;
        case NIM_DELETE:
            return std::exchange(holds_icon, false);
        default:
            return holds_icon;
        }
    }

    // The calls but those that only change the tip.
    std::vector<DWORD> messages() const
    {
        std::vector<DWORD> sent;
        for (const call &made : calls)
            if (!only_tip(made))
                sent.push_back(made.message);
        return sent;
    }

    // The data of a call of messages(), counted from 0.
    const NOTIFYICONDATAW &data_of(std::size_t index) const
    {
        for (const call &made : calls)
            if (!only_tip(made) && index-- == 0)
                return made.data;
        FAIL("no such call");
        return calls.front().data;
    }

    // Each tip that the icon was given, as it was added or changed.
    std::vector<std::wstring> tips() const
    {
        std::vector<std::wstring> given;
        for (const call &made : calls)
            if (made.message == NIM_ADD || only_tip(made))
                given.emplace_back(made.data.szTip);
        return given;
    }

    static bool only_tip(const call &made)
    {
        return made.message == NIM_MODIFY && made.data.uFlags == (NIF_TIP | NIF_SHOWTIP);
    }
};

// The warning's clock: 3 January 2027, 15:39:30, in UTC, the time zone of these tests.
const std::chrono::system_clock::time_point warned_at =
    std::chrono::system_clock::from_time_t(1798990770);
std::chrono::system_clock::time_point warning_clock()
{
    return warned_at;
}

void use_utc()
{
    _putenv_s("TZ", "UTC0");
    _tzset();
}

// The window with its ticker and warning as the program wires them, the notification area
// recorded, the warning's clock at warned_at.
struct tray_fixture {
    explicit tray_fixture(std::chrono::milliseconds pause, bool tray_takes_icons = true)
        : window(pause, {}, {}, [this, tray_takes_icons](main_window &ui, status_line_host &host) {
              use_utc();
              tray.takes_icons = tray_takes_icons;
              const auto postpone = [host] { return postpone_count(host); };
              warning =
                  std::make_unique<tray_warning>(ui, postpone, tray.recorder(), warning_clock);
              warn_before_shutdown(host, *warning);
              stand_in_for_window(ui, *warning);
          })
    {
    }

    // A count of 60, which warns on its first turn.
    bool warned_at_once()
    {
        replace_entry_text(ui.control(window_part::status_line), u"60");
        return settle_at({NIM_ADD, NIM_SETVERSION});
    }
    std::u16string line() const { return entry_text(ui.control(window_part::status_line)); }
    bool calls_are(const std::vector<DWORD> &expected) const { return tray.messages() == expected; }
    bool settle_at(const std::vector<DWORD> &expected)
    {
        return pump_until(ui, [&] { return calls_are(expected); });
    }
    // Where the icon's clicks go.
    const NOTIFYICONDATAW &added() const { return tray.calls.at(0).data; }
    void icon_event(UINT event) const
    {
        PostMessageW(added().hWnd, added().uCallbackMessage, MAKEWPARAM(100, 100),
                     MAKELPARAM(event, added().uID));
    }

    // The order of the members matters: window is destroyed first, while the warning and the
    // recorder it uses still exist, and ui can refer to window only once that is built.
    recorded_tray tray;
    std::unique_ptr<tray_warning> warning; // outlives the ticker, which tells it
    window_fixture window;
    const main_window &ui = window.ui;
};

const std::vector<DWORD> added_with_version{NIM_ADD, NIM_SETVERSION};
const std::vector<DWORD> added_then_removed{NIM_ADD, NIM_SETVERSION, NIM_DELETE};

bool same_text(const wchar_t *field, const wchar_t *text)
{
    // Comparing the arrays with == would compare addresses, not text.
    return std::wcscmp(field, text) == 0;
}

// The balloon's text: the count, the clock time of its shutdown, and where its buttons are.
std::wstring balloon(const std::wstring &count, const std::wstring &clock)
{
    return count + L"，将于 " + clock + L" 关机\n右键单击图标可推迟10分钟";
}

// The timer that reads the icon's menu from inside the menu's own message loop, and chooses an
// item in it with the keyboard. A timer procedure takes no context of its own.
struct menu_visit {
    int item_to_choose;
    std::vector<std::wstring> items;
};
menu_visit *visiting = nullptr;

void CALLBACK visit_menu(HWND, UINT, UINT_PTR timer, DWORD)
{
    // #32768 is the window class of menus. Until one is visible the procedure just returns, and
    // the timer calls it again.
    const HWND popup = FindWindowW(L"#32768", nullptr);
    if (!popup || !IsWindowVisible(popup))
        return;
    // Stops the repeats before any key is posted, so the menu is read and answered once.
    KillTimer(nullptr, timer);
    const auto menu = HMENU(SendMessageW(popup, MN_GETHMENU, 0, 0));
    for (int item = 0; item < GetMenuItemCount(menu); ++item) {
        wchar_t text[64] = {};
        GetMenuStringW(menu, UINT(item), text, 64, MF_BYPOSITION);
        visiting->items.emplace_back(text);
    }
    // A menu opens with nothing selected, so the first Down selects item 0; item 1 takes two.
    for (int down = 0; down <= visiting->item_to_choose; ++down)
        PostMessageW(popup, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(popup, WM_KEYDOWN, VK_RETURN, 0);
}

bool menu_visible()
{
    const HWND popup = FindWindowW(L"#32768", nullptr);
    return popup && IsWindowVisible(popup);
}

// The timer that closes the window from inside the icon's menu, as Task Manager's "End task" does,
// and the one that ends a menu that outlives the close, a few seconds later, so that the test goes
// on to fail rather than wait for a click.
HWND window_to_close = nullptr;
UINT_PTR last_resort = 0;
bool menu_outlived_close = false;

void CALLBACK end_menu_left_open(HWND, UINT, UINT_PTR, DWORD)
{
    KillTimer(nullptr, std::exchange(last_resort, 0));
    menu_outlived_close = menu_visible();
    EndMenu();
}

void CALLBACK close_from_menu(HWND, UINT, UINT_PTR timer, DWORD)
{
    if (!menu_visible())
        return;
    KillTimer(nullptr, timer);
    last_resort = SetTimer(nullptr, 0, 5000, end_menu_left_open);
    SendMessageW(window_to_close, WM_CLOSE, 0, 0);
}

// Explorer's announcement of a new notification area, to every top-level window.
void announce_area()
{
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(HWND_BROADCAST, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0,
                        SMTO_ABORTIFHUNG, 5000, &answer);
}

} // namespace

TEST_CASE("a count adds the icon once, when it shows 60, and removes it when it asks")
{
    tray_fixture warned(20ms);
    replace_entry_text(warned.ui.control(window_part::status_line), u"64");
    REQUIRE(pump_until(warned.ui, [&] { return !warned.window.record.taken().empty(); }));
    CHECK(warned.settle_at(added_then_removed));

    const NOTIFYICONDATAW &added = warned.added();
    CHECK(added.uFlags == (NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP | NIF_INFO));
    CHECK(same_text(added.szTip, L"60秒后关机，将于 15:40 关机"));
    CHECK(same_text(added.szInfoTitle, L"即将关机"));
    CHECK(added.szInfo == balloon(L"60秒后关机", L"15:40"));
    CHECK(added.dwInfoFlags == (NIIF_USER | NIIF_LARGE_ICON));
    CHECK(added.hIcon == warned.ui.small_icon.get());
    CHECK(added.hBalloonIcon == warned.ui.large_icon.get());
    CHECK(added.hIcon);
    CHECK(added.hWnd);
    CHECK(added.uCallbackMessage);
    const NOTIFYICONDATAW &versioned = warned.tray.data_of(1);
    CHECK(versioned.uVersion == NOTIFYICON_VERSION_4);
    const NOTIFYICONDATAW &removed = warned.tray.data_of(2);
    for (const NOTIFYICONDATAW *same_icon : {&versioned, &removed}) {
        CHECK(same_icon->hWnd == added.hWnd);
        CHECK(same_icon->uID == added.uID);
    }
}

TEST_CASE("the icon goes when the count stops, or the program or the session ends")
{
    tray_fixture warned(slow_pause);
    REQUIRE(warned.warned_at_once());
    CHECK(warned.added().szInfo == balloon(L"59秒后关机", L"15:40"));
    std::vector<DWORD> expected = added_then_removed;

    SUBCASE("the line cleared")
    {
        replace_entry_text(warned.ui.control(window_part::status_line), u"");
    }
    SUBCASE("no number")
    {
        replace_entry_text(warned.ui.control(window_part::status_line), u"abc");
    }
    SUBCASE("a set")
    {
        replace_entry_text(warned.ui.control(window_part::hours_entry), u"1");
        SendMessageW(warned.ui.control(window_part::set_button), BM_CLICK, 0, 0);
    }
    SUBCASE("a new count in its last minute, with an icon of its own")
    {
        replace_entry_text(warned.ui.control(window_part::status_line), u"30");
        expected.insert(expected.end(), {NIM_ADD, NIM_SETVERSION});
    }
    SUBCASE("the window closed")
    {
        SendMessageW(warned.ui.window, WM_CLOSE, 0, 0);
    }
    SUBCASE("the session ends")
    {
        SendMessageW(warned.added().hWnd, WM_ENDSESSION, TRUE, 0);
        CHECK(warned.calls_are(added_then_removed));
    }

    CHECK(warned.settle_at(expected));
    pump_until(
        warned.ui, [] { return false; }, 3 * slow_pause);
    CHECK(warned.calls_are(expected));
    CHECK(warned.window.record.taken().empty());
    if (expected.size() > added_then_removed.size())
        CHECK(warned.tray.data_of(3).szInfo == balloon(L"29秒后关机", L"15:39"));
}

TEST_CASE("a click on the balloon or on the icon brings the minimised window forward")
{
    tray_fixture warned(slow_pause);
    REQUIRE(warned.warned_at_once());
    minimise_window(warned.ui.window);
    REQUIRE(IsIconic(warned.ui.window));

    for (const UINT event : {NIN_BALLOONUSERCLICK, NIN_SELECT, NIN_KEYSELECT}) {
        CAPTURE(event);
        minimise_window(warned.ui.window);
        warned.icon_event(event);
        CHECK(pump_until(warned.ui, [&] { return !IsIconic(warned.ui.window); }));
    }
    CHECK(warned.line().find(countdown_suffix) != std::u16string::npos);
    CHECK(warned.calls_are(added_with_version));
}

TEST_CASE("the icon's menu offers 取消关机, which stops the count, 推迟10分钟 and 显示")
{
    tray_fixture warned(slow_pause);
    REQUIRE(warned.warned_at_once());
    minimise_window(warned.ui.window);

    menu_visit visit{};
    SUBCASE("取消关机")
    {
        visit.item_to_choose = 0;
    }
    SUBCASE("显示")
    {
        visit.item_to_choose = 2;
    }
    visiting = &visit;
    SetTimer(nullptr, 0, 50, visit_menu);
    warned.icon_event(WM_CONTEXTMENU);
    REQUIRE(pump_until(warned.ui, [&] { return !IsIconic(warned.ui.window); }));
    CHECK(visit.items == std::vector<std::wstring>{L"取消关机", L"推迟10分钟", L"显示"});

    if (visit.item_to_choose == 0) {
        // The next turn finds the line empty and shows the idle text; the count is gone.
        CHECK(pump_until(warned.ui, [&] { return warned.line() == idle_text; }));
        CHECK(warned.settle_at(added_then_removed));
        pump_until(
            warned.ui, [] { return false; }, 3 * slow_pause);
        CHECK(warned.line() == idle_text);
        CHECK(warned.window.record.taken().empty());
    } else {
        CHECK(warned.line().find(countdown_suffix) != std::u16string::npos);
        CHECK(warned.calls_are(added_with_version));
    }
}

// The line holds the count plus 600 at once, the balloon goes and the icon stays for the minimised
// window, which stays minimised; the count runs on and asks for no shutdown.
TEST_CASE("推迟10分钟 in the icon's menu puts the count off by ten minutes")
{
    tray_fixture warned(slow_pause);
    REQUIRE(warned.warned_at_once());
    minimise_window(warned.ui.window);

    menu_visit visit{1, {}};
    visiting = &visit;
    SetTimer(nullptr, 0, 50, visit_menu);
    warned.icon_event(WM_CONTEXTMENU);
    const std::vector<DWORD> balloon_gone{NIM_ADD, NIM_SETVERSION, NIM_MODIFY};
    REQUIRE(warned.settle_at(balloon_gone));
    CHECK(visit.items == std::vector<std::wstring>{L"取消关机", L"推迟10分钟", L"显示"});
    const std::optional<std::int64_t> after = seconds_in_line(warned.line());
    REQUIRE(after);
    CHECK(*after > 640);
    CHECK(*after <= 659);

    pump_until(
        warned.ui, [] { return false; }, 5 * slow_pause);
    const std::optional<std::int64_t> later = seconds_in_line(warned.line());
    REQUIRE(later);
    CHECK(*later < *after);
    CHECK(warned.calls_are(balloon_gone));
    CHECK(warned.tray.data_of(2).uFlags == NIF_INFO);
    CHECK(IsIconic(warned.ui.window));
    CHECK(warned.window.record.taken().empty());
}

TEST_CASE("a notification area that takes no icon holds up nothing")
{
    tray_fixture warned(20ms, false);
    replace_entry_text(warned.ui.control(window_part::status_line), u"3");
    CHECK(pump_until(warned.ui, [&] { return warned.window.record.taken().size() == 1; }));
    // The add that failed is tried as a change of an icon the area might hold; nothing was added,
    // so nothing is removed.
    CHECK(warned.calls_are({NIM_ADD, NIM_MODIFY}));
}

TEST_CASE("a notification area that announces itself gets the minimised window's icon again")
{
    tray_fixture icon(20ms);
    REQUIRE(pump_until(icon.ui, [&] { return icon.line() == idle_text; }));
    minimise_window(icon.ui.window);
    REQUIRE(icon.settle_at(added_with_version));
    std::vector<DWORD> expected = added_with_version;

    SUBCASE("a new area, as after Explorer starts again, holds none of the old icons")
    {
        icon.tray.holds_icon = false;
        expected.insert(expected.end(), {NIM_ADD, NIM_SETVERSION});
    }
    SUBCASE("an area that still holds it, as after a change of the taskbar's DPI, changes it")
    {
        expected.insert(expected.end(), {NIM_ADD, NIM_MODIFY, NIM_SETVERSION});
    }
    announce_area();
    REQUIRE(icon.settle_at(expected));
    const NOTIFYICONDATAW &again = icon.tray.data_of(expected.size() - 2);
    CHECK(again.uFlags == (NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP));
    CHECK(again.hWnd == icon.added().hWnd);
    CHECK(again.uID == icon.added().uID);
    CHECK(again.hIcon == icon.ui.small_icon.get());

    // One icon still, which stands for the window: a click restores it, and it goes.
    icon.icon_event(NIN_SELECT);
    CHECK(pump_until(icon.ui, [&] { return !IsIconic(icon.ui.window); }));
    expected.push_back(NIM_DELETE);
    CHECK(icon.settle_at(expected));
    CHECK_FALSE(icon.tray.holds_icon);
}

TEST_CASE("an icon that the notification area did not take is added once the area announces "
          "itself")
{
    tray_fixture icon(slow_pause, false);
    REQUIRE(pump_until(icon.ui, [&] { return icon.line() == idle_text; }));
    // A restored window with no warning needs no icon.
    announce_area();
    pump_until(
        icon.ui, [] { return false; }, 200ms);
    CHECK(icon.tray.calls.empty());

    bool warning = false;
    SUBCASE("the minimised window's")
    {
        minimise_window(icon.ui.window);
    }
    SUBCASE("the warning's")
    {
        replace_entry_text(icon.ui.control(window_part::status_line), u"60");
        warning = true;
    }
    const std::vector<DWORD> refused{NIM_ADD, NIM_MODIFY};
    REQUIRE(icon.settle_at(refused));
    icon.tray.takes_icons = true;
    announce_area();
    REQUIRE(icon.settle_at({NIM_ADD, NIM_MODIFY, NIM_ADD, NIM_SETVERSION}));
    const NOTIFYICONDATAW &added = icon.tray.data_of(2);
    CHECK(added.hIcon == icon.ui.small_icon.get());
    if (warning) {
        // The balloon says how many seconds are left now and the clock time, as the tip does.
        CHECK(added.uFlags == (NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP | NIF_INFO));
        CHECK(same_text(added.szInfoTitle, L"即将关机"));
        CHECK(added.szInfo == std::wstring(added.szTip) + L"\n右键单击图标可推迟10分钟");
        CHECK(std::wstring(added.szInfo).find(L"秒后关机") != std::wstring::npos);
    } else {
        CHECK(added.uFlags == (NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP));
        ShowWindow(icon.ui.window, SW_RESTORE);
        CHECK(icon.settle_at({NIM_ADD, NIM_MODIFY, NIM_ADD, NIM_SETVERSION, NIM_DELETE}));
    }
}

TEST_CASE("a close while the icon's menu is open ends the menu with the window")
{
    tray_fixture icon(slow_pause);
    REQUIRE(pump_until(icon.ui, [&] { return icon.line() == idle_text; }));
    minimise_window(icon.ui.window);
    REQUIRE(icon.settle_at(added_with_version));

    window_to_close = icon.ui.window;
    menu_outlived_close = false;
    SetTimer(nullptr, 0, 50, close_from_menu);
    icon.icon_event(WM_CONTEXTMENU);
    CHECK(pump_until(icon.ui, [&] { return !IsWindow(icon.ui.window) && !menu_visible(); }));
    CHECK_FALSE(menu_outlived_close);
    KillTimer(nullptr, std::exchange(last_resort, 0));
}

TEST_CASE("while the window is minimised the icon stands for it, its tip the status line's")
{
    tray_fixture icon(20ms);
    REQUIRE(pump_until(icon.ui, [&] { return icon.line() == idle_text; }));
    CHECK(icon.tray.calls.empty());

    minimise_window(icon.ui.window);
    REQUIRE(icon.settle_at(added_with_version));
    const NOTIFYICONDATAW &added = icon.added();
    CHECK(added.uFlags == (NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP));
    CHECK(added.hIcon == icon.ui.small_icon.get());
    // An unchanged line gives the tip no more calls.
    pump_until(
        icon.ui, [] { return false; }, 200ms);
    CHECK(icon.tray.tips() == std::vector<std::wstring>{to_wide(idle_text)});

    // A count changes the tip with each turn, once for each text.
    replace_entry_text(icon.ui.control(window_part::status_line), u"1000");
    REQUIRE(pump_until(icon.ui, [&] { return icon.tray.tips().size() >= 4; }));
    const std::vector<std::wstring> tips = icon.tray.tips();
    CHECK(tips.at(1) == L"1000，将于 15:56 关机");
    CHECK(tips.at(2) == L"999秒后关机，将于 15:56 关机");
    CHECK(tips.at(3) == L"998秒后关机，将于 15:56 关机");

    SUBCASE("restored, the icon goes")
    {
        ShowWindow(icon.ui.window, SW_RESTORE);
    }
    SUBCASE("a click on it restores the window")
    {
        icon.icon_event(NIN_SELECT);
    }
    SUBCASE("显示 in its menu, which has no 取消关机 before the warning, restores the window")
    {
        menu_visit visit{};
        visiting = &visit;
        SetTimer(nullptr, 0, 50, visit_menu);
        icon.icon_event(WM_CONTEXTMENU);
        REQUIRE(pump_until(icon.ui, [&] { return !IsIconic(icon.ui.window); }));
        CHECK(visit.items == std::vector<std::wstring>{L"显示"});
    }
    CHECK(pump_until(icon.ui, [&] { return !IsIconic(icon.ui.window); }));
    CHECK(icon.settle_at(added_then_removed));
    CHECK(icon.line().find(countdown_suffix) != std::u16string::npos);
}

TEST_CASE("the warning of a minimised window uses its icon, which stays once the warning goes")
{
    tray_fixture icon(20ms);
    REQUIRE(pump_until(icon.ui, [&] { return icon.line() == idle_text; }));
    minimise_window(icon.ui.window);
    REQUIRE(icon.settle_at(added_with_version));

    replace_entry_text(icon.ui.control(window_part::status_line), u"3");
    REQUIRE(pump_until(icon.ui, [&] { return icon.window.record.taken().size() == 1; }));
    // The warning's balloon comes with the icon added again; at zero the balloon goes, and the
    // icon stays for the window.
    const std::vector<DWORD> warned{NIM_ADD, NIM_SETVERSION, NIM_DELETE,
                                    NIM_ADD, NIM_SETVERSION, NIM_MODIFY};
    REQUIRE(icon.settle_at(warned));
    CHECK(icon.tray.data_of(3).szInfo == balloon(L"2秒后关机", L"15:39"));
    const NOTIFYICONDATAW &balloon_gone = icon.tray.data_of(warned.size() - 1);
    CHECK(balloon_gone.uFlags == NIF_INFO);
    CHECK(same_text(balloon_gone.szInfo, L""));
    CHECK(IsIconic(icon.ui.window));

    ShowWindow(icon.ui.window, SW_RESTORE);
    std::vector<DWORD> restored = warned;
    restored.push_back(NIM_DELETE);
    CHECK(icon.settle_at(restored));
}

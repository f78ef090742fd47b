#include "core_test.h"
#include "window_fixture.h"

#include "app/win32/text_entry.h"
#include "app/win32/tray_warning.h"
#include "countdown/status_line.h"
#include "text/wide_text.h"

#include <cwchar>

using namespace std::chrono_literals;

namespace
{

// Long enough for a test to act before a count of 60 runs out.
constexpr std::chrono::milliseconds slow_pause = 200ms;

// What the notification area was asked, call by call; it takes every icon, or none.
struct recorded_tray {
    struct call {
        DWORD message;
        NOTIFYICONDATAW data;
    };
    std::vector<call> calls;
    bool takes_icons = true;

    notify_icon_function recorder()
    {
        return [this](DWORD message, NOTIFYICONDATAW *data) {
            calls.push_back({message, *data});
            return BOOL(message != NIM_ADD || takes_icons);
        };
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

// The window with its ticker and warning as the program wires them, the notification area
// recorded.
struct tray_fixture {
    explicit tray_fixture(std::chrono::milliseconds pause, bool tray_takes_icons = true)
        : window(pause, {}, {}, [this, tray_takes_icons](main_window &ui, status_line_host &host) {
              tray.takes_icons = tray_takes_icons;
              warning = std::make_unique<tray_warning>(ui, tray.recorder());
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

    recorded_tray tray;
    std::unique_ptr<tray_warning> warning; // outlives the ticker, which tells it
    window_fixture window;
    const main_window &ui = window.ui;
};

const std::vector<DWORD> added_with_version{NIM_ADD, NIM_SETVERSION};
const std::vector<DWORD> added_then_removed{NIM_ADD, NIM_SETVERSION, NIM_DELETE};

bool same_text(const wchar_t *field, const wchar_t *text)
{
    return std::wcscmp(field, text) == 0;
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
    const HWND popup = FindWindowW(L"#32768", nullptr);
    if (!popup || !IsWindowVisible(popup))
        return;
    KillTimer(nullptr, timer);
    const auto menu = HMENU(SendMessageW(popup, MN_GETHMENU, 0, 0));
    for (int item = 0; item < GetMenuItemCount(menu); ++item) {
        wchar_t text[64] = {};
        GetMenuStringW(menu, UINT(item), text, 64, MF_BYPOSITION);
        visiting->items.emplace_back(text);
    }
    for (int down = 0; down <= visiting->item_to_choose; ++down)
        PostMessageW(popup, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(popup, WM_KEYDOWN, VK_RETURN, 0);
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
    CHECK(same_text(added.szTip, L"60秒后关机"));
    CHECK(same_text(added.szInfoTitle, L"即将关机"));
    CHECK(same_text(added.szInfo, L"60秒后关机"));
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
    CHECK(same_text(warned.added().szInfo, L"59秒后关机"));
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
        CHECK(same_text(warned.tray.data_of(3).szInfo, L"29秒后关机"));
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

TEST_CASE("the icon's menu offers 取消关机, which stops the count, and 显示")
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
        visit.item_to_choose = 1;
    }
    visiting = &visit;
    SetTimer(nullptr, 0, 50, visit_menu);
    warned.icon_event(WM_CONTEXTMENU);
    REQUIRE(pump_until(warned.ui, [&] { return !IsIconic(warned.ui.window); }));
    CHECK(visit.items == std::vector<std::wstring>{L"取消关机", L"显示"});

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

TEST_CASE("a notification area that takes no icon holds up nothing")
{
    tray_fixture warned(20ms, false);
    replace_entry_text(warned.ui.control(window_part::status_line), u"3");
    CHECK(pump_until(warned.ui, [&] { return warned.window.record.taken().size() == 1; }));
    // Nothing was added, so nothing is removed.
    CHECK(warned.calls_are({NIM_ADD}));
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
    CHECK(tips.at(1) == L"1000");
    CHECK(tips.at(2) == L"999秒后关机");
    CHECK(tips.at(3) == L"998秒后关机");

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
    CHECK(same_text(icon.tray.data_of(3).szInfo, L"2秒后关机"));
    const NOTIFYICONDATAW &balloon_gone = icon.tray.data_of(warned.size() - 1);
    CHECK(balloon_gone.uFlags == NIF_INFO);
    CHECK(same_text(balloon_gone.szInfo, L""));
    CHECK(IsIconic(icon.ui.window));

    ShowWindow(icon.ui.window, SW_RESTORE);
    std::vector<DWORD> restored = warned;
    restored.push_back(NIM_DELETE);
    CHECK(icon.settle_at(restored));
}

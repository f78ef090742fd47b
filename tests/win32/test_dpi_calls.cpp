#include "core_test.h"

#include "app/win32/dpi_calls.h"
#include "app/win32/window_state.h"

// Windows 7, 8 and 8.1 have none of the newer DPI calls: the older ones, on a system at 100 %,
// must answer as the newer do, and scale to another DPI as they would.
TEST_CASE("without the newer DPI calls, the older ones answer for the system's DPI")
{
    const dpi_calls newer = system_dpi_calls();
    // Wine 8 has them all, as Windows 10 1607 and later do.
    REQUIRE((newer.dpi_for_window && newer.adjust_window_rect && newer.system_metric &&
             newer.system_parameters));
    const dpi_calls older = find_dpi_calls(nullptr);
    REQUIRE((!older.dpi_for_window && !older.adjust_window_rect && !older.system_metric &&
             !older.system_parameters));

    const HWND window = CreateWindowExW(main_window_ex_style, L"STATIC", L"", main_window_style, 0,
                                        0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    REQUIRE(window);
    CHECK(window_dpi(older, window) == 96);
    CHECK(window_dpi(newer, window) == 96);
    DestroyWindow(window);

    RECT newer_frame{0, 0, 400, 225};
    RECT older_frame = newer_frame;
    adjust_window_rect(newer, newer_frame, main_window_style, main_window_ex_style, 96);
    adjust_window_rect(older, older_frame, main_window_style, main_window_ex_style, 96);
    CHECK(EqualRect(&newer_frame, &older_frame));

    for (const int metric : {SM_CXSMICON, SM_CXICON}) {
        CAPTURE(metric);
        CHECK(system_metric(older, metric, 96) == system_metric(newer, metric, 96));
        CHECK(system_metric(older, metric, 192) == 2 * system_metric(newer, metric, 96));
    }

    NONCLIENTMETRICSW newer_metrics{};
    NONCLIENTMETRICSW older_metrics{};
    REQUIRE(non_client_metrics(newer, newer_metrics, 96));
    REQUIRE(non_client_metrics(older, older_metrics, 96));
    CHECK(older_metrics.lfMessageFont.lfHeight == newer_metrics.lfMessageFont.lfHeight);
    CHECK(std::wstring(older_metrics.lfMessageFont.lfFaceName) ==
          newer_metrics.lfMessageFont.lfFaceName);
    REQUIRE(non_client_metrics(older, older_metrics, 192));
    CHECK(older_metrics.lfMessageFont.lfHeight == 2 * newer_metrics.lfMessageFont.lfHeight);
}

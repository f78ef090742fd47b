#pragma once

#include "scratch_folder.h"

#include "app/win32/assets_folder.h"
#include "app/win32/com_apartment.h"
#include "app/win32/main_window.h"
#include "app/win32/win32_status_line.h"
#include "countdown/ticker.h"

#include <doctest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include <windows.h>

// Runs the window's messages until the condition holds; false when it still does not after the
// time given, which is generous: no test depends on how fast a turn comes.
// The messages go through the program's own dispatch, keyboard navigation included.
inline bool pump_until(const main_window &ui, const std::function<bool()> &condition,
                       std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            dispatch_message(ui, message);
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

// Serves the window's messages for the given time, to see that nothing more happens meanwhile.
inline void pump_for(const main_window &ui, std::chrono::milliseconds time)
{
    const auto never = [] { return false; };
    pump_until(ui, never, time);
}

// Commands handed over by the ticker thread.
class command_record
{
  public:
    command_runner runner()
    {
        return [this](const std::u16string &command) {
            const std::lock_guard lock(mutex);
            commands.push_back(command);
            return 0;
        };
    }
    std::vector<std::u16string> taken() const
    {
        const std::lock_guard lock(mutex);
        return commands;
    }

  private:
    mutable std::mutex mutex;
    std::vector<std::u16string> commands;
};

// The real window in a scratch working directory, its pictures from the assets folder beside
// the test program, and a ticker with a recorded command runner. add_to_host may give the ticker's
// host more to tell, once the window is made and before the ticker is.
struct window_fixture {
    explicit window_fixture(
        std::chrono::milliseconds pause = std::chrono::milliseconds(20),
        std::function<void(bool)> count_running_changed = {}, command_runner run_command = {},
        const std::function<void(main_window &, status_line_host &)> &add_to_host = {})
    {
        REQUIRE(build_main_window(ui, assets_folder(), u"关机.txt"));
        status_line_host host = win32_status_line_host(ui, std::move(count_running_changed));
        if (add_to_host)
            add_to_host(ui, host);
        ticker = std::make_unique<countdown_ticker>(
            host, shut_down_with_command(run_command ? std::move(run_command) : record.runner()),
            pause);
        ticker->start();
    }
    ~window_fixture()
    {
        if (IsWindow(ui.window))
            DestroyWindow(ui.window);
        ticker.reset();
    }

    const com_apartment com;
    const scratch_folder folder;
    main_window ui;
    command_record record;
    std::unique_ptr<countdown_ticker> ticker;
};

#pragma once

#include "countdown/ticker.h"

#include <memory>
#include <string_view>

// Who asks, and why, wherever the system shows what holds off its suspend.
inline constexpr std::u16string_view awake_program_name = u"shutdown-timer";
inline constexpr std::u16string_view awake_reason = u"倒计时关机进行中"; // a countdown is running

// Holds off the system's own suspend after idle time, so that a count can reach its shutdown.
// Only that automatic suspend: the screen may still blank and lock, and a suspend the user asks
// for, by hand or by closing the lid, still happens. Made, used and destroyed on the GUI thread;
// nothing it does waits for the system's services.
class keep_awake
{
  public:
    keep_awake();
    ~keep_awake(); // lets go of what it holds
    keep_awake(const keep_awake &) = delete;
    keep_awake &operator=(const keep_awake &) = delete;

    // Takes the hold, or lets go of it; asking twice for the same changes nothing.
    void hold(bool wanted);

  private:
    struct system_hold; // each system's own

    std::unique_ptr<system_hold> held;
};

// Has the hold follow the ticker's count: taken while a count runs, let go when none does. The
// hold must outlive the ticker made with this host.
inline void hold_awake_while_counting(status_line_host &host, keep_awake &awake)
{
    host.count_running_changed = [&awake](bool count_runs) { awake.hold(count_runs); };
}

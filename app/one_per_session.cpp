/*
 * Settles whether a start is the only copy: check_session repeats the caller's lock, ask and pause
 * steps until one decides the outcome, and after_check turns that outcome into flags for the
 * caller.
 */
#include "one_per_session.h"

#include "text/decimal_text.h"
#include "text/diagnostic_line.h"

#include <thread>

start_outcome check_session(const session_check &check)
{
    for (;;) {
        switch (check.try_lock()) {
        case lock_attempt::taken:
            return start_outcome::only_copy;
        case lock_attempt::failed:
            return start_outcome::check_failed;
        case lock_attempt::held_elsewhere:
            // Asked again on each round, after a new try at the lock, so a lock released during
            // the pause is taken instead.
            if (check.ask_running_copy())
                return start_outcome::handed_over;
            break;
        }
        if (!check.pause())
            return start_outcome::no_answer;
    }
}

start_after_check after_check(start_outcome outcome)
{
    switch (outcome) {
    case start_outcome::only_copy:
        return {false, true};
    case start_outcome::handed_over:
        return {true, false};
    case start_outcome::no_answer:
        write_diagnostic_line(u"the copy already running did not answer within " +
                              decimal_text(longest_wait_for_running_copy.count()) +
                              u" s; starting another");
        return {};
    case start_outcome::check_failed:
        return {};
    }
    return {};
}

std::function<bool()> pause_until(std::chrono::steady_clock::time_point deadline,
                                  std::chrono::milliseconds step)
{
    // Whole steps only: a sleep shorter than a millisecond returns at once on Windows, and the
    // last moments before the deadline would be spent spinning.
    return [deadline, step] {
        // The deadline is tested only before a sleep, so the wait can overrun by about one step:
        // with 100 ms left and a 250 ms step, it ends some 150 ms late.
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(step);
        return true;
    };
}

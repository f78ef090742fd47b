#pragma once

#include <chrono>
#include <functional>

// How a start finds out whether it is the only copy of the program running in the user's session,
// the same on every system. Each front end fills in how it takes the session's lock, which the
// running copy holds for its whole life, and how it asks the running copy to bring its window
// forward.

enum class lock_attempt {
    taken,          // this start holds the lock now
    held_elsewhere, // another copy runs, or is still on its way out
    failed,         // the lock cannot be had at all; the attempt has said why on standard error
};

enum class start_outcome {
    only_copy,    // this start holds the lock and runs as the only copy
    handed_over,  // the running copy has brought its window forward; this start ends
    no_answer,    // another copy holds the lock but never answered; this start runs all the same
    check_failed, // the lock could not be had; this start runs all the same
};

struct session_check {
    std::function<lock_attempt()> try_lock;
    // Asks the copy that holds the lock to bring its window forward; true once it has. False
    // while it cannot be reached: it is still starting, or its window is closed and its process
    // not yet gone.
    std::function<bool()> ask_running_copy;
    // Waits a moment before the next try; false once the time for trying is up.
    std::function<bool()> pause;
};

// Tries the lock, then the running copy, again and again until one of them answers or the time is
// up. A copy on its way out releases the lock when its process ends, so this start then takes it.
start_outcome check_session(const session_check &check);

// What the check's outcome leaves this start to do.
struct start_after_check {
    bool ends = false;       // the running copy has brought its window forward
    bool holds_lock = false; // this start runs as the only copy, holding the lock
};

// Says in one line, in the program's log, when the running copy never answered: this start then
// runs beside it. A check that failed has said why already.
start_after_check after_check(start_outcome outcome);

// How long a start waits for a running copy that does not answer: a closed window's process ends
// within this time, even under Wine, which takes about 2 s.
inline constexpr std::chrono::seconds longest_wait_for_running_copy{10};
// How long a start waits for the running copy's answer once it has asked. A copy that is still
// starting answers once its window is shown.
inline constexpr std::chrono::milliseconds longest_wait_for_answer{5000};

// A pause of the given step, false once the deadline has passed.
std::function<bool()> pause_until(std::chrono::steady_clock::time_point deadline,
                                  std::chrono::milliseconds step = std::chrono::milliseconds(50));

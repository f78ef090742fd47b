#pragma once

#include "text/unique_handle.h"

#include <cstddef>
#include <windows.h>

// One copy a user session: a start that finds a copy running hands over to it and ends. The running
// copy owns a mutex named in the session's own namespace (Local\) from its start to its end, when
// Windows lets go of it however the process ends; a later start finds its window by the window
// class and asks it to come forward.

// The session's mutex, let go of and closed when it goes. ReleaseMutex fails, changing nothing,
// where this thread does not own the mutex.
class session_mutex
{
  public:
    session_mutex(std::nullptr_t = nullptr) {}
    session_mutex(session_mutex &&) = default;
    session_mutex &operator=(session_mutex &&) = delete;
    ~session_mutex() { release(); }

    HANDLE get() const { return mutex.get(); }
    explicit operator bool() const { return mutex.is_open(); }
    void reset(HANDLE other)
    {
        release();
        mutex.reset(other);
    }

  private:
    void release()
    {
        if (mutex.is_open())
            ReleaseMutex(mutex.get());
    }

    unique_handle mutex;
};

struct session_lock {
    // The running copy has brought its window forward: this start ends at once.
    bool handed_over = false;
    // Owned while this start runs as the only copy; empty when it could not tell whether another
    // copy runs, and starts all the same.
    session_mutex mutex;
};

// Takes the session's mutex, or asks the copy that owns it to bring its window forward, waiting up
// to a few seconds for a copy whose window is closed to end. Where the check itself fails, says
// why on the debugger's output and starts all the same.
session_lock lock_session_or_hand_over();

#pragma once

#include <memory>
#include <windows.h>

// One copy a user session: a start that finds a copy running hands over to it and ends. The running
// copy owns a mutex named in the session's own namespace (Local\) from its start to its end, when
// Windows lets go of it however the process ends; a later start finds its window by the window
// class and asks it to come forward.

// ReleaseMutex fails, changing nothing, where this thread does not own the mutex.
struct mutex_deleter {
    void operator()(HANDLE mutex) const
    {
        ReleaseMutex(mutex);
        CloseHandle(mutex);
    }
};
using session_mutex = std::unique_ptr<void, mutex_deleter>;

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

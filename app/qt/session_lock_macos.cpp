#include "session_lock.h"

// The Finder and the Dock open an application bundle once, and bring the running copy forward when
// it is opened again.

session_place place_of_this_start()
{
    return {};
}

session_lock lock_session_or_hand_over(const session_place &)
{
    return {};
}

void answer_later_starts(session_lock &, QWidget *) {}

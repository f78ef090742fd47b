#pragma once

#include <memory>
#include <string>

class QWidget;

// One copy of the program a user session: a start that finds a copy running hands over to it and
// ends. The running copy holds an exclusive lock on a file in the session's runtime folder for its
// whole life, so that the kernel lets go of it however the process ends, and listens on a Unix
// socket beside it until its window is closed.

// Where a start looks for the running copy, and what it hands over: from its environment.
struct session_place {
    std::string runtime_folder;   // $XDG_RUNTIME_DIR
    std::string activation_token; // $XDG_ACTIVATION_TOKEN, else $DESKTOP_STARTUP_ID
};

session_place place_of_this_start();

struct session_lock {
    // The running copy has brought its window forward: this start ends at once.
    bool handed_over = false;
    // What this start holds as the only copy; empty when it could not tell whether another copy
    // runs, and starts all the same.
    std::shared_ptr<struct held_session> held;
};

// Takes the session's lock, or asks the copy that holds it to bring its window forward, waiting up
// to a few seconds for a copy whose window is closed to end. Where the check itself fails, says
// why in one line on standard error and starts all the same.
session_lock lock_session_or_hand_over(const session_place &place);

// From now until the window is closed, a later start that asks brings this window forward. Does
// nothing when no lock is held.
void answer_later_starts(session_lock &lock, QWidget *window);

#pragma once

#include <windows.h>

// The program's own window messages, each with a value of its own, so that no window ever takes
// one for another.

// Tells the main window's procedure to run what waits in main_window::turns.
inline constexpr UINT run_turns_message = WM_APP + 1;
// Sent by a later start of the program to the copy already running: the window comes forward and
// answers so. Its value stays as it is, since a later start may be of another version.
inline constexpr UINT bring_forward_message = WM_APP + 2;
inline constexpr LRESULT brought_forward_answer = 1;
// The notification area's icon tells its owner of its clicks and of its balloon's.
inline constexpr UINT icon_message = WM_APP + 3;

// An entry tells its parent that an input method's composition in it began, changed or ended:
// WPARAM is the entry's control id, LPARAM the entry.
inline constexpr UINT composition_message = WM_APP + 4;

static_assert(run_turns_message != bring_forward_message && run_turns_message != icon_message &&
                  run_turns_message != composition_message &&
                  bring_forward_message != icon_message &&
                  bring_forward_message != composition_message &&
                  icon_message != composition_message,
              "each of the program's window messages has a value of its own");

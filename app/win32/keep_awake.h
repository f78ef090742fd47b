#pragma once

#include <functional>
#include <windows.h>

// Sets the GUI thread's execution state; SetThreadExecutionState, or a recorder in the tests.
using execution_state_setter = std::function<void(EXECUTION_STATE state)>;

void set_thread_execution_state(EXECUTION_STATE state);

// What the ticker tells when a count starts or stops running, on the GUI thread: while a count
// runs, Windows does not put the computer to sleep when it is idle. The display may still turn
// off, and a sleep that the user asks for still happens. Letting go clears the request, which
// also ends with the thread.
std::function<void(bool count_runs)> hold_off_idle_sleep(execution_state_setter set_state);

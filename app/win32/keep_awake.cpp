/*
 * ES_CONTINUOUS makes a request last until the next call; passed alone, it clears the earlier
 * request.
 */
#include "keep_awake.h"

void set_thread_execution_state(EXECUTION_STATE state)
{
    SetThreadExecutionState(state);
}

std::function<void(bool count_runs)> hold_off_idle_sleep(execution_state_setter set_state)
{
    return [set_state = std::move(set_state)](bool count_runs) {
        set_state(count_runs ? ES_CONTINUOUS | ES_SYSTEM_REQUIRED : ES_CONTINUOUS);
    };
}

/*
 * Works out from the earlier warning and this turn's count whether a warning goes, comes or stays.
 */
#include "warning.h"

warning_step decide_warning(bool warned, bool continues, const turn_decision &turn)
{
    const bool same_count_goes_on = continues && turn.seconds_left;
    if (same_count_goes_on && warned)
        return {false, false, true};
    const bool last_minute = turn.seconds_left && *turn.seconds_left <= warning_seconds;
    // A new count of 30 after a warned one gives withdraw and show together.
    return {warned && !same_count_goes_on, last_minute, last_minute};
}

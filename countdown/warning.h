#pragma once

#include "countdown/status_line.h"

#include <cstdint>

// A count warns once, when it first shows this many seconds or fewer.
inline constexpr std::int64_t warning_seconds = 60;

// What a turn does with the warning before the shutdown.
struct warning_step {
    bool withdraw = false; // take back the warning of the count that ran up to this turn
    bool show = false;     // show a warning for the count as this turn leaves it
    bool warned = false;   // the count after this turn has had its warning
};

// warned: the count that ran up to this turn has had its warning (still shown, or dismissed).
// continues: the turn read what the turn before it wrote, so the same count goes on; anything
// else in the line (a set, a number typed in) is a new count, which gets a warning of its own.
// A count that stops, or asks for the shutdown, takes its warning back.
warning_step decide_warning(bool warned, bool continues, const turn_decision &turn);

#pragma once

#include <functional>
#include <string>

// How a request to shut the computer down ended.
enum class shutdown_outcome {
    taken,  // the system or the desktop has it: the computer goes down, or asks the user first
    refused // it did not happen, and will not
};

using shutdown_answer = std::function<void(shutdown_outcome outcome)>;

// Asks the system to shut down. Called on the ticker's thread, it may return before the answer
// comes, and tells the answer once, from any thread. A request that the desktop holds while it
// asks the user may never be answered at all, and that is neither taken nor refused.
using shutdown_request = std::function<void(shutdown_answer answer)>;

// Hands a command to the system's command processor, waits for it and gives its exit status;
// tests put a recorder in its place.
using command_runner = std::function<int(const std::u16string &command)>;

// The request that hands the system's shutdown command to the runner: taken when the command
// ends with status 0, refused otherwise, with the reason written to the program's log.
shutdown_request shut_down_with_command(command_runner run_command);

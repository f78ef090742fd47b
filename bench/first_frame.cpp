// Starts a program on the X display and tells how long it took from the start of its process to
// the first frame drawn into its window, and the most memory it held resident.
//   first_frame wait|stop|still PROGRAM [ARGUMENT...]
// "wait" lets the program end by itself after its first frame; "stop" ends it then with SIGTERM.
// "still" is for a window drawn in pieces, as under Wine: its frame is the last drawing before the
// window has held still for a quarter of a second, and the program is ended then with SIGTERM.
// Prints one line: microseconds to the first frame, then peak resident memory in KiB.

#include "child_process.h"
#include "frame_watcher.h"

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>

namespace
{

constexpr std::chrono::seconds longest_start(30);
// Well below the half second after which a blinking cursor first changes the window again.
constexpr std::chrono::milliseconds stillness(250);

enum class ending { by_itself, stopped_after_frame, stopped_when_still };

int usage()
{
    std::fputs("usage: first_frame wait|stop|still PROGRAM [ARGUMENT...]\n", stderr);
    return 2;
}

bool ended_by_itself(const child_end &end)
{
    return WIFEXITED(end.status) && WEXITSTATUS(end.status) == 0;
}

int measure(ending how, char *const program[])
{
    frame_watcher watcher;
    const auto started = frame_watcher::clock::now();
    const pid_t pid = start_program(program);
    const auto deadline = started + longest_start;
    const auto frame = how == ending::stopped_when_still
                           ? watcher.first_still_frame(stillness, deadline)
                           : watcher.first_frame(deadline);

    if (!frame || how != ending::by_itself)
        kill(pid, SIGTERM);
    const child_end end = wait_for_end(pid);
    if (!frame) {
        std::fprintf(stderr, "first_frame: %s drew no whole frame within %llds\n", program[0],
                     static_cast<long long>(longest_start.count()));
        return 1;
    }
    if (how == ending::by_itself && !ended_by_itself(end)) {
        std::fprintf(stderr, "first_frame: %s did not end cleanly after its first frame\n",
                     program[0]);
        return 1;
    }
    const auto to_frame = std::chrono::duration_cast<std::chrono::microseconds>(*frame - started);
    std::printf("%lld %ld\n", static_cast<long long>(to_frame.count()), end.peak_rss_kib);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3)
        return usage();
    ending how = ending::by_itself;
    if (std::strcmp(argv[1], "stop") == 0)
        how = ending::stopped_after_frame;
    else if (std::strcmp(argv[1], "still") == 0)
        how = ending::stopped_when_still;
    else if (std::strcmp(argv[1], "wait") != 0)
        return usage();
    try {
        return measure(how, argv + 2);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "first_frame: %s\n", error.what());
        return 1;
    }
}

// Starts a program on the X display and tells how long it took from the start of its process to
// the first frame drawn into its window, and the most memory it held resident.
//   first_frame wait|stop PROGRAM [ARGUMENT...]
// "wait" lets the program end by itself after its first frame; "stop" ends it then with SIGTERM.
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

int usage()
{
    std::fputs("usage: first_frame wait|stop PROGRAM [ARGUMENT...]\n", stderr);
    return 2;
}

bool ended_by_itself(const child_end &end)
{
    return WIFEXITED(end.status) && WEXITSTATUS(end.status) == 0;
}

int measure(bool stop_after_frame, char *const program[])
{
    frame_watcher watcher;
    const auto started = frame_watcher::clock::now();
    const pid_t pid = start_program(program);
    const auto frame = watcher.first_frame(started + longest_start);

    if (!frame || stop_after_frame)
        kill(pid, SIGTERM);
    const child_end end = wait_for_end(pid);
    if (!frame) {
        std::fprintf(stderr, "first_frame: %s drew no frame within %llds\n", program[0],
                     static_cast<long long>(longest_start.count()));
        return 1;
    }
    if (!stop_after_frame && !ended_by_itself(end)) {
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
    const bool stop = std::strcmp(argv[1], "stop") == 0;
    if (!stop && std::strcmp(argv[1], "wait") != 0)
        return usage();
    try {
        return measure(stop, argv + 2);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "first_frame: %s\n", error.what());
        return 1;
    }
}

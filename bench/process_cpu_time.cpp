// Prints the CPU time, in nanoseconds, that a running process has used so far: all its threads
// together, those that have already ended included.
//   process_cpu_time PID

#include <time.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fputs("usage: process_cpu_time PID\n", stderr);
        return 2;
    }
    const pid_t pid = pid_t(std::strtol(argv[1], nullptr, 10));
    clockid_t process_clock{};
    timespec used{};
    const int error = clock_getcpuclockid(pid, &process_clock);
    if (error != 0 || clock_gettime(process_clock, &used) != 0) {
        std::fprintf(stderr, "process_cpu_time: no CPU clock for process %s: %s\n", argv[1],
                     std::strerror(error != 0 ? error : errno));
        return 1;
    }
    std::printf("%lld\n", static_cast<long long>(used.tv_sec) * 1000000000LL + used.tv_nsec);
    return 0;
}

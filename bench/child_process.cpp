/*
 * Starts a program and later reaps it, yielding its raw wait status and peak memory; a pid can be
 * reaped only once.
 */
#include "child_process.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

extern char **environ;

pid_t start_program(char *const argv[])
{
    pid_t pid = 0;
    // The error number is returned, not left in errno; argv must end with a null pointer.
    const int error = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv, environ);
    if (error != 0)
        throw std::runtime_error(std::string("cannot start ") + argv[0] + ": " +
                                 std::strerror(error));
    return pid;
}

child_end wait_for_end(pid_t pid)
{
    child_end end;
    rusage usage{};
    // A signal may interrupt the wait, which is then simply repeated.
    while (wait4(pid, &end.status, 0, &usage) < 0) {
        if (errno != EINTR)
            throw std::runtime_error(std::string("wait4: ") + std::strerror(errno));
    }
    end.peak_rss_kib = usage.ru_maxrss;
    return end;
}

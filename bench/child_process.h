#pragma once

#include <sys/types.h>

// A program started by the benchmark, with what its end tells.
struct child_end {
    int status = 0;        // as waitpid gives it
    long peak_rss_kib = 0; // the most memory it ever held resident
};

// Starts a program, searched for on the PATH, with the benchmark's own environment; throws when
// it cannot be started.
pid_t start_program(char *const argv[]);

// Waits for the program to end, however it ends.
child_end wait_for_end(pid_t pid);

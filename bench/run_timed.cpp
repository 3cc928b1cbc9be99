// Runs one program once with its standard output and standard error sent to
// /dev/null and prints its wall time in seconds and its peak resident memory
// in KiB, as "SECONDS KIB". The clock starts just before the program is
// spawned and stops when it has been waited for, so the time is the program's
// own: building a long argument list (a machine-like circuit declares tens of
// thousands of windings) is done before the clock starts, which a shell's
// timing around the command would count.
//
//   run_timed PROGRAM [ARGUMENTS...]
//
// The exit status is 0 when the program could be run, whatever its own status
// (a deck that ngspice runs without an analysis ends with status 1), and 2
// when it could not.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

extern char** environ;

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: run_timed PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[1], &actions, nullptr, argv + 1, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::fprintf(stderr, "run_timed: cannot run %s\n", argv[1]);
        return 2;
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) {
        std::fprintf(stderr, "run_timed: lost %s\n", argv[1]);
        return 2;
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    // ru_maxrss is in KiB on Linux.
    std::printf("%.6f %ld\n", elapsed.count(), static_cast<long>(usage.ru_maxrss));
    return 0;
}

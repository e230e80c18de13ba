// Runs one program to its end and prints how long it took from before the fork to its end, in
// milliseconds, and its peak resident memory in KiB: "MS KIB". The program's standard output goes
// nowhere; its standard error is this one's. Exits with the program's status (128 + the signal
// when a signal ended it), 125 when it could not be started; a program still running after
// LIMIT seconds (default 120) is killed.
//
//   bench_launch_and_measure PROGRAM [LIMIT]
//
// bench_startup starts every measured program through it: Linux keeps the largest resident size
// that a process had before its exec as part of its peak, so the program must be started from a
// process this small, never from the benchmark itself, which holds Qt and the mirror.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

volatile pid_t g_child = 0;

void killChild(int)
{
    if (g_child > 0)
        kill(g_child, SIGKILL);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fputs("usage: bench_launch_and_measure PROGRAM [LIMIT]\n", stderr);
        return 125;
    }
    const unsigned limit = argc == 3 ? unsigned(std::strtoul(argv[2], nullptr, 10)) : 120;

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0)
        return 125;
    if (child == 0) {
        const int nowhere = open("/dev/null", O_WRONLY);
        if (nowhere < 0 || dup2(nowhere, 1) < 0)
            _exit(125);
        char* const arguments[] = {argv[1], nullptr};
        execv(argv[1], arguments);
        _exit(125);
    }
    g_child = child;
    std::signal(SIGALRM, killChild);
    alarm(limit);

    int status = 0;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0) {}
    const auto end = std::chrono::steady_clock::now();
    std::printf("%.3f %ld\n", std::chrono::duration<double, std::milli>(end - start).count(), usage.ru_maxrss);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

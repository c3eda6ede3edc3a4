// Times whole processes from outside (not a test; run by hand, outside CI):
//
//   process_bench [-runs N] [-warmup N] [-until TEXT] [-timeout S] -- PROGRAM [ARG ...]
//
// Each run starts PROGRAM in a process group of its own and takes the wall time from just
// before the start to its end: to its exit, or, with -until, to the moment TEXT appears on its
// standard error (the debug trace, TEBRIX_TRACE=1), after which the group is ended with SIGTERM
// (SIGKILL if it lingers). The program's standard output is thrown away; its standard error is
// read only for TEXT. Prints every run, then the minimum, the median and the maximum in seconds,
// with the user and system seconds of the runs' processes.
//
// The environment is passed on as it is: set QT_QPA_PLATFORM=offscreen and TEBRIX_TRACE=1 in
// front of the command (bench/drafter_bench.sh does).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct CRun {
    double wall = 0;    // seconds
    double cpu = 0;     // user + system seconds of the reaped processes
    int status = 0;     // exit code, or 128 + signal
    bool found = true;  // -until: TEXT was seen
};

double Seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

double ChildCpu() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

// Ends the process group `pid` and reaps its leader.
int EndGroup(pid_t pid) {
    kill(-pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, &status, WNOHANG) == pid) return status;
        usleep(10000);
    }
    kill(-pid, SIGKILL);
    waitpid(pid, &status, 0);
    return status;
}

int Code(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

CRun RunOnce(char** argv, const std::string& until, double timeout) {
    int errPipe[2];
    if (pipe2(errPipe, O_CLOEXEC) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    const double cpuBefore = ChildCpu();
    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("fork");
        std::exit(1);
    }
    if (pid == 0) {
        setpgid(0, 0);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(errPipe[1], STDERR_FILENO);
        execvp(argv[0], argv);
        _exit(127);
    }
    setpgid(pid, pid);
    close(errPipe[1]);

    CRun run;
    run.found = until.empty();
    std::string seen;
    bool open = true;
    int status = 0;
    bool reaped = false;
    while (!reaped) {
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        if (elapsed > timeout) {
            std::fprintf(stderr, "process_bench: run timed out after %.1f s\n", timeout);
            status = EndGroup(pid);
            reaped = true;
            break;
        }
        if (open) {
            pollfd fd{errPipe[0], POLLIN, 0};
            if (poll(&fd, 1, 20) > 0) {
                char buffer[4096];
                const ssize_t n = read(errPipe[0], buffer, sizeof buffer);
                if (n <= 0) {
                    open = false;
                } else if (!run.found) {
                    seen.append(buffer, static_cast<std::size_t>(n));
                    if (seen.find(until) != std::string::npos) {
                        run.wall = std::chrono::duration<double>(Clock::now() - start).count();
                        run.found = true;
                        status = EndGroup(pid);
                        reaped = true;
                        break;
                    }
                    // Keep only what could still be the start of TEXT.
                    if (seen.size() > until.size()) seen.erase(0, seen.size() - until.size());
                }
            }
        } else {
            usleep(1000);
        }
        if (waitpid(pid, &status, WNOHANG) == pid) {
            if (until.empty())
                run.wall = std::chrono::duration<double>(Clock::now() - start).count();
            reaped = true;
        }
    }
    close(errPipe[0]);
    // What the program left running in its group goes too.
    kill(-pid, SIGKILL);
    run.status = until.empty() || !run.found ? Code(status) : 0;
    run.cpu = ChildCpu() - cpuBefore;
    return run;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: process_bench [-runs N] [-warmup N] [-until TEXT] [-timeout S] -- "
                 "PROGRAM [ARG ...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 10;
    int warmup = 1;
    double timeout = 60;
    std::string until;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--") {
            ++i;
            break;
        }
        if (i + 1 >= argc) return Usage();
        if (arg == "-runs")
            runs = std::clamp(std::atoi(argv[++i]), 1, 1000);
        else if (arg == "-warmup")
            warmup = std::clamp(std::atoi(argv[++i]), 0, 100);
        else if (arg == "-until")
            until = argv[++i];
        else if (arg == "-timeout")
            timeout = std::max(1.0, std::atof(argv[++i]));
        else
            return Usage();
    }
    if (i >= argc) return Usage();
    char** command = argv + i;

    std::vector<double> walls;
    std::vector<double> cpus;
    for (int k = 0; k < warmup + runs; ++k) {
        const CRun run = RunOnce(command, until, timeout);
        const bool counted = k >= warmup;
        std::printf("%s %2d: %.3f s wall, %.3f s cpu, exit %d%s\n", counted ? "run   " : "warmup",
                    counted ? k - warmup + 1 : k + 1, run.wall, run.cpu, run.status,
                    run.found ? "" : ", text not seen");
        if (!run.found) return 1;
        if (counted) {
            walls.push_back(run.wall);
            cpus.push_back(run.cpu);
        }
    }
    std::printf("wall: median %.3f s, min %.3f s, max %.3f s (%d runs)\n", Median(walls),
                *std::min_element(walls.begin(), walls.end()),
                *std::max_element(walls.begin(), walls.end()), runs);
    std::printf("cpu:  median %.3f s\n", Median(cpus));
    return 0;
}

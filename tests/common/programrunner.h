// Running a built program as a script would, and watching every process it leaves behind.
//
// A run is a child process with its own argument vector, current folder and environment
// changes, standard input and output on /dev/null and standard error into a file; optionally
// under a limit of the size of the files it writes, as another user, or with a function of the
// test in place of a program (see below for what that function may do).
//
// Each run has a reaper of its own: a process forked from the test that makes itself the reaper
// of its orphaned descendants (PR_SET_CHILD_SUBREAPER) and starts the program as its child.
// Whatever the program starts, detached or not, stays below the reaper until it ends: once the
// program has ended, the reaper gives its descendants CProgramRun::graceSeconds to end by
// themselves, then kills those still there and names them. A descendant that outlives its
// program that way fails the test. The reaper also relays the program's standard error into the
// file, so that a program under a file-size limit can still write it.
//
// The test process itself never becomes a reaper and never waits for "any child": it waits
// only for the reapers it forked, each by its process id. A child that another thread of the
// test starts and waits for (the code under test starting programs in-process, helper threads),
// or another run going on at the same time, is never reaped nor counted by a run: the reaper's
// children are its program and that program's orphans, and nothing else.
//
// Between the fork of a reaper and the exec of the program only system calls are made: the
// argument vector and the environment are built before, in the test. The one exception is
// CProgramRun::body, the test's own function run in place of the exec: it is for code under test
// that must have a process of its own because it ends that process or replaces it with another
// program (its users: the hand-over of a one-shot program's failure to its form, and this
// runner's own test). It runs in the program's process once the limit, folder and standard
// streams are set, with the run's environment as `environ`, and its result is the exit code.
// Only the forking thread lives on in that process, so the body may use nothing that another
// thread of the test could have held at the fork: give it to a run only from a test that has no
// threads of its own (no Qt application, no thread started), and keep it to plain calls of the
// code under test, the C library (whose allocator and standard streams glibc makes usable again
// in the child) and system calls.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace tests {

// The variables of a run as a script runs a program, for CProgramRun::set: unattended, on the
// offscreen platform.
inline const std::vector<std::pair<std::string, std::string>> kUnattendedHeadless = {
    {"TEBRIX_UNATTENDED", "1"}, {"QT_QPA_PLATFORM", "offscreen"}};

struct CProgramRun {
    std::string program;            // full path
    std::vector<std::string> args;  // after the program's name
    std::string folder;             // the current folder of the run ("" = ours)
    std::string errorsFile;         // standard error ("" = discarded)
    std::vector<std::pair<std::string, std::string>> set;  // variables set, in order
    std::vector<std::string> unset;                        // variables removed first
    // No file the run writes grows beyond this many bytes: a write past it fails as on a full
    // disk (SIGXFSZ ignored).
    std::optional<rlim_t> fileSizeLimit;
    // The run may hold no more open files than this (soft and hard limit alike, as `prlimit
    // --nofile=N:N` sets them), nor raise it.
    std::optional<rlim_t> descriptorLimit;
    // The user the run is, with the group of the same number and no other groups (a test that
    // runs as root gives a permission case to a user the bits stop): set before the folder is
    // entered. None: the test's own.
    std::optional<uid_t> user;
    // Run in the child in place of the program, with the run's environment; its result is the
    // exit code. For code that must run in a process of its own (one that may exec); the only
    // code of the test that runs between fork and exec, with the limits told at the top.
    std::function<int()> body;
    // How long the program's descendants may go on after it has ended.
    int graceSeconds = 30;
};

struct CProgramResult {
    int exitCode = -1;      // -1: killed by a signal, not ended in time, or not started
    int signal = 0;         // the signal that ended the program; 0 when it ended by itself
    bool timedOut = false;  // killed for not ending in time
    // The descendants that were still there when the grace ran out, killed: "name (pid)",
    // in the order they were found (first generation first).
    std::vector<std::string> leftovers;
    // What the errors file holds after the run (of the program and all it started), or
    // "<no standard error>" when there is no such file.
    std::string errors;
};

namespace reaper {

inline void WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

// Writes "<tag> <number>[ <text>]\n" to the test, without allocating.
inline void Report(int fd, char tag, long number, const char* text = nullptr) {
    char line[128];
    std::size_t at = 0;
    line[at++] = tag;
    line[at++] = ' ';
    if (number < 0) line[at++] = '-';
    unsigned long value =
        number < 0 ? 0UL - static_cast<unsigned long>(number) : static_cast<unsigned long>(number);
    char digits[24];
    int count = 0;
    do digits[count++] = static_cast<char>('0' + value % 10);
    while ((value /= 10) != 0);
    while (count > 0) line[at++] = digits[--count];
    if (text) {
        line[at++] = ' ';
        for (; *text && *text != '\n' && at < sizeof line - 1; ++text) line[at++] = *text;
    }
    line[at++] = '\n';
    WriteAll(fd, line, at);
}

inline long long NowMs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Reads a small file of /proc into `buffer` (NUL-ended); its length, 0 when it cannot.
inline std::size_t ReadSmall(const char* path, char* buffer, std::size_t size) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    std::size_t length = 0;
    for (ssize_t n;
         length < size - 1 && (n = ::read(fd, buffer + length, size - 1 - length)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        length += static_cast<std::size_t>(n);
    }
    ::close(fd);
    buffer[length] = '\0';
    return length;
}

// "/proc/<pid>/<what>" into `path`.
inline void ProcPath(char* path, pid_t pid, const char* what) {
    char digits[24];
    int count = 0;
    for (unsigned long value = static_cast<unsigned long>(pid); count == 0 || value != 0;
         value /= 10)
        digits[count++] = static_cast<char>('0' + value % 10);
    std::size_t at = 0;
    for (const char* p = "/proc/"; *p; ++p) path[at++] = *p;
    while (count > 0) path[at++] = digits[--count];
    path[at++] = '/';
    for (; *what; ++what) path[at++] = *what;
    path[at] = '\0';
}

// The state letter and the parent of a process, from "/proc/<pid>/stat" (the state follows the
// name in parentheses, the parent follows the state); false when it is gone.
inline bool StateOf(pid_t pid, char* state, long* parent) {
    char path[64];
    ProcPath(path, pid, "stat");
    char stat[512];
    const std::size_t length = ReadSmall(path, stat, sizeof stat);
    std::size_t close = length;
    while (close > 0 && stat[close - 1] != ')') --close;
    if (close == 0 || close + 3 > length) return false;
    *state = stat[close + 1];
    long value = 0;
    for (std::size_t at = close + 3; at < length && stat[at] >= '0' && stat[at] <= '9'; ++at)
        value = value * 10 + (stat[at] - '0');
    *parent = value;
    return true;
}

// Our children that have not ended, up to `most` of them.
inline int LivingChildren(pid_t* children, int most) {
    struct Entry {
        std::uint64_t inode;
        std::int64_t offset;
        unsigned short length;
        unsigned char type;
        char name[1];
    };
    const int proc = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (proc < 0) return 0;
    const pid_t self = ::getpid();
    int count = 0;
    alignas(8) char buffer[8192];
    for (long n;
         count < most && (n = ::syscall(SYS_getdents64, proc, buffer, sizeof buffer)) > 0;) {
        for (long at = 0; at < n && count < most;) {
            const Entry* entry = reinterpret_cast<const Entry*>(buffer + at);
            at += entry->length;
            long pid = 0;
            const char* c = entry->name;
            for (; *c >= '0' && *c <= '9'; ++c) pid = pid * 10 + (*c - '0');
            if (*c != '\0' || pid <= 0) continue;
            char state = 0;
            long parent = 0;
            if (StateOf(static_cast<pid_t>(pid), &state, &parent) && parent == self && state != 'Z')
                children[count++] = static_cast<pid_t>(pid);
        }
    }
    ::close(proc);
    return count;
}

// Closes every descriptor from 3 up but `keepA` and `keepB`: the reaper holds nothing of the
// test or of other runs.
inline void CloseAllBut(int keepA, int keepB) {
    const unsigned low = static_cast<unsigned>(keepA < keepB ? keepA : keepB);
    const unsigned high = static_cast<unsigned>(keepA < keepB ? keepB : keepA);
    if (low > 3) ::syscall(SYS_close_range, 3U, low - 1, 0U);
    if (high > low + 1) ::syscall(SYS_close_range, low + 1, high - 1, 0U);
    ::syscall(SYS_close_range, high + 1, ~0U, 0U);
}

// What the run needs, made before the fork.
struct CPrepared {
    const CProgramRun* run;
    std::vector<std::string> argStrings, envStrings;
    std::vector<char*> argv, envp;
};

// In the program's process: limits, user, folder, standard streams, then the program. Ends with
// 125 when a limit cannot be set, 126 when the rest cannot, 127 when the program cannot start.
[[noreturn]] inline void BecomeProgram(const CPrepared& prepared, int errors) {
    const CProgramRun& run = *prepared.run;
    if (run.fileSizeLimit) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        const rlimit limit{*run.fileSizeLimit, *run.fileSizeLimit};
        if (::sigaction(SIGXFSZ, &ignore, nullptr) != 0 || ::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(125);
    }
    if (run.descriptorLimit) {
        const rlimit limit{*run.descriptorLimit, *run.descriptorLimit};
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) ::_exit(125);
    }
    if (run.user && (::setgroups(0, nullptr) != 0 || ::setgid(static_cast<gid_t>(*run.user)) != 0 ||
                     ::setuid(*run.user) != 0))
        ::_exit(126);
    if (!run.folder.empty() && ::chdir(run.folder.c_str()) != 0) ::_exit(126);
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open("/dev/null", O_WRONLY);
    if (in < 0 || out < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(errors, 2) < 0)
        ::_exit(126);
    for (int fd : {in, out, errors})
        if (fd > 2) ::close(fd);
    if (run.body) {
        environ = const_cast<char**>(prepared.envp.data());
        const int code = run.body();
        std::fflush(nullptr);
        ::_exit(code);
    }
    ::execve(run.program.c_str(), prepared.argv.data(), prepared.envp.data());
    ::_exit(127);
}

// The reaper: starts the program and reports to the test on `report`: "P <pid>" once it runs,
// "S <signal>" and "X <exit code>" when it has ended (the first only when a signal ended it),
// "L <pid> <name>" for each descendant killed after the
// grace, "E 0" at the end; "F <errno>" when it cannot watch or start. A byte on `orders`, or
// the test gone (end of file), kills the program.
[[noreturn]] inline void Reap(const CPrepared& prepared, int report, int orders) {
    const CProgramRun& run = *prepared.run;
    CloseAllBut(report, orders);
    int errors[2] = {-1, -1};
    if (::prctl(PR_SET_CHILD_SUBREAPER, 1) != 0 || ::pipe2(errors, O_CLOEXEC) != 0) {
        Report(report, 'F', errno);
        ::_exit(0);
    }
    int file = -1;
    if (!run.errorsFile.empty()) {
        file = ::open(run.errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (file < 0) {
            Report(report, 'F', errno);
            ::_exit(0);
        }
    }
    const pid_t program = ::fork();
    if (program == 0) {
        ::close(errors[0]);
        BecomeProgram(prepared, errors[1]);
    }
    ::close(errors[1]);
    if (program < 0) {
        Report(report, 'F', errno);
        ::_exit(0);
    }
    Report(report, 'P', program);
    ::fcntl(errors[0], F_SETFL, O_NONBLOCK);
    ::fcntl(orders, F_SETFL, O_NONBLOCK);

    // Relays what standard error holds now; false once every writer has closed it.
    auto relay = [&]() {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(errors[0], buffer, sizeof buffer);
            if (n > 0) {
                if (file >= 0) WriteAll(file, buffer, static_cast<std::size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            return n != 0;
        }
    };
    bool errorsOpen = true, ordersOpen = true, ended = false, hurry = false;
    long long graceEnd = 0;
    pid_t named[256];
    int namedCount = 0;
    for (;;) {
        if (errorsOpen) errorsOpen = relay();
        if (ordersOpen) {
            char order = 0;
            const ssize_t n = ::read(orders, &order, 1);
            if (n == 0) hurry = true;  // the test is gone: no grace
            if (n >= 0) {
                ordersOpen = n > 0;
                if (!ended) ::kill(program, SIGKILL);
            }
        }
        bool childLeft = false;
        for (;;) {
            int status = 0;
            const pid_t pid = ::waitpid(-1, &status, WNOHANG);
            if (pid < 0 && errno == EINTR) continue;
            childLeft = pid == 0;
            if (pid <= 0) break;
            if (pid == program) {
                ended = true;
                graceEnd = NowMs() + 1000LL * run.graceSeconds;
                if (WIFSIGNALED(status)) Report(report, 'S', WTERMSIG(status));
                Report(report, 'X', WIFEXITED(status) ? WEXITSTATUS(status) : -1);
            }
        }
        if (!childLeft) break;
        if (ended && (hurry || NowMs() >= graceEnd)) {
            // Killing a process hands its own children to us: the next rounds take them.
            pid_t living[256];
            const int count = LivingChildren(living, 256);
            for (int i = 0; i < count; ++i) {
                bool known = false;
                for (int j = 0; j < namedCount && !known; ++j) known = named[j] == living[i];
                if (!known && namedCount < 256) {
                    named[namedCount++] = living[i];
                    char path[64], name[64];
                    ProcPath(path, living[i], "comm");
                    if (ReadSmall(path, name, sizeof name) == 0) name[0] = '?', name[1] = '\0';
                    Report(report, 'L', living[i], name);
                }
                ::kill(living[i], SIGKILL);
            }
        }
        pollfd waits[2] = {{errors[0], POLLIN, 0}, {orders, POLLIN, 0}};
        ::poll(waits + (errorsOpen ? 0 : 1), (errorsOpen ? 1 : 0) + (ordersOpen ? 1 : 0), 20);
    }
    // Every process of the run has ended: what is left in the pipe, then its end (a writer
    // outside the run, which could only have been handed the pipe, is not waited for long).
    for (const long long end = NowMs() + 5000; errorsOpen && relay() && NowMs() < end;) {
        pollfd wait{errors[0], POLLIN, 0};
        ::poll(&wait, 1, 20);
    }
    Report(report, 'E', 0);
    ::_exit(0);
}

}  // namespace reaper

// A run under way: started by the constructor, ended by Wait() or Kill(). A run still going
// when the object goes is a fault of the test: it is reported and killed. (Neither copied nor
// moved: keep it in a std::optional to start it later.)
class CRunningProgram {
public:
    CRunningProgram() = default;
    explicit CRunningProgram(const CProgramRun& run) { Start(run); }
    ~CRunningProgram() {
        if (m_reaper <= 0) return;
        if (!m_ended) ADD_FAILURE() << m_name << " was still running when its test ended";
        Kill();
    }
    CRunningProgram(const CRunningProgram&) = delete;
    CRunningProgram& operator=(const CRunningProgram&) = delete;

    // True while the program has not ended.
    bool Running() {
        Read(0);
        if (m_program <= 0 || m_ended || m_reported) return false;
        char state = 0;
        long parent = 0;
        return reaper::StateOf(m_program, &state, &parent) && state != 'Z';
    }

    // Waits up to `seconds` for the program to end, kills it when it does not, and then for
    // its descendants (see CProgramRun::graceSeconds).
    const CProgramResult& Wait(int seconds = 60) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!m_ended && !m_reported) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                m_result.timedOut = true;
                break;
            }
            if (!Read(static_cast<int>(left.count() < 100 ? left.count() : 100))) break;
        }
        return Finish();
    }

    // Ends a program that was kept running on purpose; its descendants as in Wait().
    const CProgramResult& Kill() { return Finish(); }

private:
    void Start(const CProgramRun& run) {
        m_name = run.program.empty() ? "the run's function" : run.program;
        m_errorsFile = run.errorsFile;
        m_graceSeconds = run.graceSeconds;
        reaper::CPrepared prepared{&run, {run.program}, {}, {}, {}};
        prepared.argStrings.insert(prepared.argStrings.end(), run.args.begin(), run.args.end());
        for (std::string& a : prepared.argStrings) prepared.argv.push_back(a.data());
        prepared.argv.push_back(nullptr);
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            const std::string name = entry.substr(0, entry.find('='));
            bool drop = false;
            for (const std::string& gone : run.unset) drop = drop || gone == name;
            for (const auto& [set, value] : run.set) drop = drop || set == name;
            if (!drop) prepared.envStrings.push_back(entry);
        }
        for (const auto& [name, value] : run.set) {
            // A later setting of the same name wins.
            std::erase_if(prepared.envStrings, [&name = name](const std::string& e) {
                return e.compare(0, name.size() + 1, name + "=") == 0;
            });
            prepared.envStrings.push_back(name + "=" + value);
        }
        for (std::string& e : prepared.envStrings) prepared.envp.push_back(e.data());
        prepared.envp.push_back(nullptr);

        // The orders go through a socket: a write to a reaper that is gone fails without a
        // signal.
        int report[2], orders[2];
        if (::pipe2(report, O_CLOEXEC) != 0) {
            ADD_FAILURE() << m_name << " not started: no pipe";
            return;
        }
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, orders) != 0) {
            ADD_FAILURE() << m_name << " not started: no socket";
            ::close(report[0]);
            ::close(report[1]);
            return;
        }
        const pid_t pid = ::fork();
        if (pid == 0) reaper::Reap(prepared, report[1], orders[0]);
        ::close(report[1]);
        ::close(orders[0]);
        m_report = report[0];
        m_orders = orders[1];
        if (pid < 0) {
            ADD_FAILURE() << m_name << " not started: fork failed";
            Close();
            return;
        }
        m_reaper = pid;
        m_reported = false;
        while (m_program <= 0 && !m_reported && Read(1000)) {
        }
    }

    // Takes what the reaper has reported, waiting up to `milliseconds` for something; false
    // when the report has ended.
    bool Read(int milliseconds) {
        if (m_report < 0) return false;
        pollfd wait{m_report, POLLIN, 0};
        if (::poll(&wait, 1, milliseconds) <= 0) return true;
        char buffer[4096];
        const ssize_t n = ::read(m_report, buffer, sizeof buffer);
        if (n < 0) return errno == EINTR || errno == EAGAIN;
        if (n == 0) {
            m_reported = true;
            return false;
        }
        m_pending.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t end; (end = m_pending.find('\n')) != std::string::npos;) {
            const std::string line = m_pending.substr(0, end);
            m_pending.erase(0, end + 1);
            if (line.size() < 3) continue;
            const std::size_t space = line.find(' ', 2);
            const long number = std::stol(line.substr(2, space - 2));
            const std::string text = space == std::string::npos ? "" : line.substr(space + 1);
            switch (line[0]) {
                case 'P':
                    m_program = static_cast<pid_t>(number);
                    break;
                case 'S':
                    m_result.signal = static_cast<int>(number);
                    break;
                case 'X':
                    m_ended = true;
                    m_result.exitCode = static_cast<int>(number);
                    break;
                case 'L':
                    m_result.leftovers.push_back(text + " (" + std::to_string(number) + ")");
                    break;
                case 'E':
                    m_reported = true;
                    break;
                case 'F':
                    ADD_FAILURE() << m_name << " could not be started under a watch: errno "
                                  << number;
                    break;
            }
        }
        return !m_reported;
    }

    // Kills the program unless it has ended, waits for the reaper's last report and for the
    // reaper, and reports descendants that had to be killed. Once.
    const CProgramResult& Finish() {
        if (m_reaper <= 0) return m_result;
        if (!m_ended && !m_reported) {
            const char order = 'K';
            (void)!::send(m_orders, &order, 1, MSG_NOSIGNAL);
        }
        // The reaper ends within the grace and a few rounds of killing; should it hang, it
        // goes, and its run with it.
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::seconds(m_graceSeconds + 60);
        while (Read(1000) && std::chrono::steady_clock::now() < deadline) {
        }
        if (!m_reported) {
            ADD_FAILURE() << m_name << ": its reaper did not end; killed";
            ::kill(m_reaper, SIGKILL);
            if (m_program > 0 && !m_ended) ::kill(m_program, SIGKILL);
        }
        ::waitpid(m_reaper, nullptr, 0);
        m_reaper = -1;
        Close();
        if (!m_result.leftovers.empty()) {
            std::string names;
            for (const std::string& left : m_result.leftovers) names += " " + left;
            ADD_FAILURE() << m_name << " left processes running after it ended, killed:" << names;
        }
        if (m_result.timedOut) m_result.exitCode = -1;
        if (!m_errorsFile.empty()) m_result.errors = ReadWhole(m_errorsFile);
        return m_result;
    }

    static std::string ReadWhole(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in) return "<no standard error>";
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    void Close() {
        if (m_report >= 0) ::close(m_report);
        if (m_orders >= 0) ::close(m_orders);
        m_report = m_orders = -1;
    }

    std::string m_name, m_errorsFile;
    pid_t m_reaper = -1, m_program = -1;
    int m_report = -1, m_orders = -1;
    std::string m_pending;
    int m_graceSeconds = 0;
    bool m_ended = false;    // the program has ended
    bool m_reported = true;  // the reaper's report has ended
    CProgramResult m_result;
};

// Runs the program and waits for it and its descendants (CRunningProgram::Wait).
inline CProgramResult RunProgram(const CProgramRun& run, int seconds = 60) {
    CRunningProgram running(run);
    return running.Wait(seconds);
}

// True when a process of the test may become the reaper of its descendants.
inline bool CanWatchDescendants() {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(::prctl(PR_SET_CHILD_SUBREAPER, 1) == 0 ? 0 : 1);
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

}  // namespace tests

#include "platform/process/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include "platform/fs/paths.h"
#include "platform/process/heldstopsignals.h"

namespace platform::process {

namespace {

bool IsExecutableFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

// A program named without "/" is looked for in PATH, as a shell would; we resolve it before
// forking so that the child only calls async-signal-safe functions.
std::string Resolve(const std::string& program) {
    if (program.empty() || program.find('/') != std::string::npos) return program;
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t colon = dirs.find(':', start);
        if (colon == std::string::npos) colon = dirs.size();
        std::string dir = dirs.substr(start, colon - start);
        if (dir.empty()) dir = ".";
        std::string candidate = dir + "/" + program;
        if (IsExecutableFile(candidate)) return candidate;
        start = colon + 1;
    }
    return program;
}

ssize_t WriteRetry(int fd, const void* data, std::size_t size) {
    ssize_t n;
    do n = ::write(fd, data, size);
    while (n < 0 && errno == EINTR);
    return n;
}

// Points the descriptors `first` to `last` at /dev/null, opened with `flags`; 0 or the errno.
int ToDevNull(int first, int last, int flags) {
    const int null = ::open("/dev/null", flags);
    if (null < 0) return errno;
    int err = 0;
    for (int fd = first; fd <= last && !err; ++fd)
        if (fd != null && ::dup2(null, fd) < 0) err = errno;
    if (null > last) ::close(null);
    return err;
}

// What a child that ends with its caller needs, made before the fork: the caller's process id
// and the stop signals it holds, which the child gets unblocked.
struct CEndWithCaller {
    pid_t caller;
    sigset_t held;
};

// In the child after fork: the end with the caller, working folder, standard streams, exec. On
// failure the errno goes up the close-on-exec pipe; a successful exec closes the pipe and the
// parent reads end of file.
[[noreturn]] void ExecChild(const char* path, char* const* argv, const char* folder,
                            const StartOptions& options, int reportFd,
                            const CEndWithCaller* endWith) {
    int err = 0;
    if (endWith) {
        if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) err = errno;
        // The caller ended before the signal was asked for: nobody waits, nothing starts.
        if (!err && ::getppid() != endWith->caller) ::_exit(127);
        if (!err) err = ::sigprocmask(SIG_UNBLOCK, &endWith->held, nullptr) != 0 ? errno : 0;
    }
    if (!err && folder && ::chdir(folder) != 0) err = errno;
    if (!err && options.stdinFromDevNull) err = ToDevNull(STDIN_FILENO, STDIN_FILENO, O_RDONLY);
    if (!err && options.outputsToDevNull) err = ToDevNull(STDOUT_FILENO, STDERR_FILENO, O_WRONLY);
    if (!err) {
        ::execv(path, argv);
        err = errno;
    }
    WriteRetry(reportFd, &err, sizeof err);
    ::_exit(127);
}

// Reads the child's report: 0 when the exec went through, else the errno of the failure.
int ReadReport(int fd) {
    int err = 0;
    ssize_t n;
    do n = ::read(fd, &err, sizeof err);
    while (n < 0 && errno == EINTR);
    ::close(fd);
    return n == static_cast<ssize_t>(sizeof err) ? (err ? err : -1) : 0;
}

int WaitFor(pid_t pid) {
    int status = 0;
    pid_t r;
    do r = ::waitpid(pid, &status, 0);
    while (r < 0 && errno == EINTR);
    return r == pid ? status : -1;
}

// A descriptor of the child that becomes readable once it has ended (close-on-exec, as every
// process descriptor is), or -1 where the system gives none.
int OpenProcessDescriptor(pid_t pid) {
    // The system call itself: the C library's declaration of it has no C linkage here.
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

// Waits for the child as WaitFor does, unless a stop signal the caller holds comes first: then
// the child is ended with SIGKILL and reaped, and the result is -1. The wait sleeps on the
// child's process descriptor and a signal descriptor of the held signals (which reading alone
// would take; only their arrival is watched); where either cannot be had, it looks every 50 ms.
int WaitUnlessStopped(pid_t pid) {
    const sigset_t held = HeldStopSignals();
    if (sigisemptyset(&held)) return WaitFor(pid);
    const int signals = ::signalfd(-1, &held, SFD_CLOEXEC | SFD_NONBLOCK);
    const int exited = OpenProcessDescriptor(pid);
    int status = -1;
    for (;;) {
        if (StopSignalArrived()) {
            ::kill(pid, SIGKILL);
            WaitFor(pid);
            status = -1;
            break;
        }
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) break;
        if (r < 0 && errno != EINTR) {
            status = -1;
            break;
        }
        pollfd watched[2] = {{exited, POLLIN, 0}, {signals, POLLIN, 0}};
        ::poll(watched, 2, exited >= 0 && signals >= 0 ? -1 : 50);
    }
    if (signals >= 0) ::close(signals);
    if (exited >= 0) ::close(exited);
    return status;
}

// argv for exec, built before fork (no allocation in the child).
struct ArgVector {
    ArgVector(const std::string& program, const std::vector<std::string>& args) : strings{program} {
        strings.insert(strings.end(), args.begin(), args.end());
        for (std::string& s : strings) pointers.push_back(s.data());
        pointers.push_back(nullptr);
    }
    std::vector<std::string> strings;
    std::vector<char*> pointers;
};

// Starts the child. With `detach`, an intermediate child starts a new session and forks the
// real child, then ends at once: we reap it here, and the real child, whose parent is gone, is
// reaped by init, so no zombie stays behind. Returns the pid to wait for (the intermediate one
// when detached), or -1 with nothing left running when the start failed.
pid_t Spawn(const std::string& program, const std::vector<std::string>& args,
            const StartOptions& options, bool detach, bool* started) {
    *started = false;
    std::string path = Resolve(program);
    if (!IsExecutableFile(path)) return -1;
    ArgVector argv(program, args);
    const char* folder = options.workingFolder.empty() ? nullptr : options.workingFolder.c_str();
    // A detached child outlives us by design.
    std::optional<CEndWithCaller> endWith;
    if (options.endsWithCaller && !detach) endWith = CEndWithCaller{::getpid(), HeldStopSignals()};

    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return -1;
    pid_t pid = ::fork();
    if (pid < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return -1;
    }
    if (pid == 0) {
        ::close(pipeFds[0]);
        if (detach) {
            ::setsid();
            pid_t grandchild = ::fork();
            if (grandchild < 0) {
                int err = errno;
                WriteRetry(pipeFds[1], &err, sizeof err);
                ::_exit(127);
            }
            if (grandchild > 0) ::_exit(0);
        }
        ExecChild(path.c_str(), argv.pointers.data(), folder, options, pipeFds[1],
                  endWith ? &*endWith : nullptr);
    }
    ::close(pipeFds[1]);
    if (detach) WaitFor(pid);
    *started = ReadReport(pipeFds[0]) == 0;
    if (!*started && !detach) WaitFor(pid);
    return pid;
}

}  // namespace

bool StartDetached(const std::string& program, const std::vector<std::string>& args,
                   const StartOptions& options) {
    bool started = false;
    Spawn(program, args, options, true, &started);
    return started;
}

int RunAndWait(const std::string& program, const std::vector<std::string>& args,
               const StartOptions& options) {
    if (options.endsWithCaller && StopSignalArrived()) return -1;
    bool started = false;
    pid_t pid = Spawn(program, args, options, false, &started);
    if (!started) return -1;
    int status = options.endsWithCaller ? WaitUnlessStopped(pid) : WaitFor(pid);
    if (status < 0 || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

std::unique_ptr<CWaitedProgram> CWaitedProgram::Start(const std::string& program,
                                                      const std::vector<std::string>& args,
                                                      StartOptions options) {
    options.endsWithCaller = true;
    bool started = false;
    const pid_t pid = Spawn(program, args, options, false, &started);
    if (!started) return nullptr;
    return std::unique_ptr<CWaitedProgram>(new CWaitedProgram(pid, OpenProcessDescriptor(pid)));
}

CWaitedProgram::~CWaitedProgram() {
    if (!m_exit) {
        ::kill(m_pid, SIGKILL);
        WaitFor(m_pid);
    }
    if (m_ended >= 0) ::close(m_ended);
}

std::optional<int> CWaitedProgram::Ended() {
    if (m_exit) return m_exit;
    int status = 0;
    pid_t r;
    do r = ::waitpid(m_pid, &status, WNOHANG);
    while (r < 0 && errno == EINTR);
    if (r == 0) return std::nullopt;
    m_exit = r == m_pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return m_exit;
}

void CWaitedProgram::Signal(int signal) {
    if (!m_exit) ::kill(m_pid, signal);
}

bool StartInProgramFolder(const std::string& name, const std::vector<std::string>& args) {
    return StartDetached(fs::InProgramFolder(name), args);
}

bool CanStartInProgramFolder(const std::string& name) {
    return IsExecutableFile(fs::InProgramFolder(name));
}

int RunInProgramFolder(const std::string& name, const std::vector<std::string>& args) {
    return RunAndWait(fs::InProgramFolder(name), args);
}

bool OpenDocument(const std::string& path) {
    return StartDetached("xdg-open", {path});
}

void Pause(int milliseconds) {
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace platform::process

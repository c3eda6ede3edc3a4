// Running a built program as a script would: a child process with its own argument vector,
// current folder and environment changes, standard error into a file; and a watch over every
// process the runs leave behind.
//
// CDescendantWatch makes the test process the reaper of its orphaned descendants
// (PR_SET_CHILD_SUBREAPER): a program that the program under test starts detached (a new
// session, its starter gone) becomes our child when its parent ends, so that every process a
// run started is either gone or our child. `Leftovers` waits for them to end by themselves and
// names (and kills) those that do not.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace tests {

struct CProgramRun {
    std::string program;            // full path
    std::vector<std::string> args;  // after the program's name
    std::string folder;             // the current folder of the run ("" = ours)
    std::string errorsFile;         // standard error ("" = /dev/null)
    std::vector<std::pair<std::string, std::string>> set;  // variables set, in order
    std::vector<std::string> unset;                        // variables removed first
};

// Starts the run; its process id (-1 when fork failed). Standard input and output are
// /dev/null. A child that cannot set itself up ends with 126, one that cannot exec with 127.
inline pid_t StartProgram(const CProgramRun& run) {
    std::vector<std::string> argv{run.program};
    argv.insert(argv.end(), run.args.begin(), run.args.end());
    std::vector<char*> raw;
    for (std::string& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    const std::string errors = run.errorsFile.empty() ? "/dev/null" : run.errorsFile;
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    for (const std::string& name : run.unset) ::unsetenv(name.c_str());
    for (const auto& [name, value] : run.set) ::setenv(name.c_str(), value.c_str(), 1);
    if (!run.folder.empty() && ::chdir(run.folder.c_str()) != 0) ::_exit(126);
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open("/dev/null", O_WRONLY);
    const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 ||
        ::dup2(err, 2) < 0)
        ::_exit(126);
    ::execve(run.program.c_str(), raw.data(), environ);
    ::_exit(127);
}

// Waits for the process to end: its exit code, or -1 when it was killed by a signal, or did not
// end within `seconds` (it is then killed).
inline int WaitForProgram(pid_t pid, int seconds = 60) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) return -1;
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Starts the run and waits for it (WaitForProgram).
inline int RunProgramAndWait(const CProgramRun& run, int seconds = 60) {
    const pid_t pid = StartProgram(run);
    return pid < 0 ? -1 : WaitForProgram(pid, seconds);
}

class CDescendantWatch {
public:
    CDescendantWatch() { m_active = ::prctl(PR_SET_CHILD_SUBREAPER, 1) == 0; }
    ~CDescendantWatch() {
        Leftovers(0);
        if (m_active) ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    }
    CDescendantWatch(const CDescendantWatch&) = delete;
    CDescendantWatch& operator=(const CDescendantWatch&) = delete;

    // False when the system refused to make us a reaper (the watch then sees nothing).
    bool Active() const { return m_active; }

    // Reaps every descendant that ends within `seconds`; then kills and reaps the rest and
    // returns them as "name (pid)", the first generation first. Empty when nothing was left.
    std::vector<std::string> Leftovers(int seconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (Reap() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::vector<std::string> left;
        std::set<pid_t> killed;
        // Killing a process hands its own children to us: go on until none is left.
        for (int round = 0; round < 500 && Reap(); ++round) {
            for (pid_t child : LivingChildren()) {
                if (killed.insert(child).second)
                    left.push_back(Name(child) + " (" + std::to_string(child) + ")");
                ::kill(child, SIGKILL);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return left;
    }

private:
    // Reaps the children that have ended; true while a child is still there.
    static bool Reap() {
        for (;;) {
            const pid_t pid = ::waitpid(-1, nullptr, WNOHANG);
            if (pid > 0) continue;
            if (pid < 0 && errno == EINTR) continue;
            return pid == 0;  // -1 with ECHILD: no child at all
        }
    }

    // Our children that have not ended, from /proc (the parent is the field after the state,
    // which follows the name in parentheses).
    static std::vector<pid_t> LivingChildren() {
        std::vector<pid_t> children;
        DIR* proc = ::opendir("/proc");
        if (!proc) return children;
        const pid_t self = ::getpid();
        while (const dirent* entry = ::readdir(proc)) {
            const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
            if (pid <= 0) continue;
            std::ifstream in("/proc/" + std::string(entry->d_name) + "/stat");
            std::string stat((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
            const std::size_t close = stat.rfind(')');
            if (close == std::string::npos) continue;
            std::istringstream rest(stat.substr(close + 1));
            char state = 0;
            long parent = 0;
            rest >> state >> parent;
            if (parent == self && state != 'Z') children.push_back(pid);
        }
        ::closedir(proc);
        return children;
    }

    static std::string Name(pid_t pid) {
        std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
        std::string name;
        std::getline(in, name);
        return name.empty() ? "?" : name;
    }

    bool m_active = false;
};

}  // namespace tests

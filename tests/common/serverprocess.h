// A server program of this machine (an X server, a Wayland compositor) that a test starts and
// that ends with it.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace tests {

// The program `name` as the search path finds it, or "" where it is not installed.
inline std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    for (std::size_t start = 0; start <= folders.size();) {
        std::size_t colon = folders.find(':', start);
        if (colon == std::string::npos) colon = folders.size();
        const std::string candidate = folders.substr(start, colon - start) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = colon + 1;
    }
    return "";
}

// A server that the test starts (Start) and that ends when the object goes (SIGTERM, then SIGKILL
// after 5 s), or with the test's process.
class CServerProcess {
public:
    CServerProcess() = default;
    // Starts the server with the arguments `args` (the first the program's path), its standard
    // output and error in the file `log`, with the test's environment and the variables `set`,
    // and the descriptor `passed` (unless -1) as its descriptor 3. Once only.
    void Start(std::vector<std::string> args, const std::string& log,
               const std::vector<std::pair<std::string, std::string>>& set = {}, int passed = -1) {
        std::vector<std::string> environment;
        for (char** entry = environ; entry && *entry; ++entry) {
            const std::string text = *entry;
            bool replaced = false;
            for (const auto& [name, value] : set) replaced |= text.starts_with(name + "=");
            if (!replaced) environment.push_back(text);
        }
        for (const auto& [name, value] : set) environment.push_back(name + "=" + value);
        // Everything the child needs is made before the fork: between fork and exec it makes
        // only system calls.
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& e : environment) envp.push_back(e.data());
        envp.push_back(nullptr);
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (out < 0) return;
        m_pid = ::fork();
        if (m_pid == 0) {
            // A test that dies (an abort, a crash) takes its server with it.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            ::dup2(out, 1);
            ::dup2(out, 2);
            if (passed == 3)
                ::fcntl(3, F_SETFD, 0);
            else if (passed >= 0)
                ::dup2(passed, 3);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        ::close(out);
    }
    ~CServerProcess() {
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGCONT);
        ::kill(m_pid, SIGTERM);
        for (int i = 0; i < 100; ++i) {
            if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    CServerProcess(const CServerProcess&) = delete;
    CServerProcess& operator=(const CServerProcess&) = delete;

    // Whether the server was started (it may have ended since).
    bool Started() const { return m_pid > 0; }
    // Whether it has ended by itself; it is then reaped.
    bool Ended() {
        if (m_pid <= 0) return true;
        if (::waitpid(m_pid, nullptr, WNOHANG) != m_pid) return false;
        m_pid = -1;
        return true;
    }
    // Stops the server (SIGSTOP) or lets it go on (SIGCONT), as a busy machine or a debugger
    // holds it.
    void Pause() const {
        if (m_pid > 0) ::kill(m_pid, SIGSTOP);
    }
    void Resume() const {
        if (m_pid > 0) ::kill(m_pid, SIGCONT);
    }

private:
    pid_t m_pid = -1;
};

}  // namespace tests

// A real Wayland compositor for the tests that need one.
#pragma once

#include <sys/stat.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/fs/files.h"
#include "platform/ui/displayprobe.h"
#include "platform/ui/waiting.h"
#include "tests/common/serverprocess.h"

namespace tests {

// A Wayland compositor of this machine, weston, while it lives: without a screen (its headless
// back end), with a shell that starts no programs of its own (its kiosk shell), reading no
// configuration of the person's. Its socket "wayland-test" lies in the runtime folder "runtime"
// (mode 0700) of the test's folder `folder` (ending in "/"), its log in "weston.log" there. The
// object is made once the compositor answers a round trip on its socket (or it has ended, or 60 s
// have passed); it is ended when the object goes, or with the test's process.
class CWeston {
public:
    explicit CWeston(const std::string& folder)
        : m_runtime(folder + "runtime"), m_log(folder + "weston.log") {
        const std::string program = FindProgram("weston");
        if (program.empty()) return;
        m_installed = true;
        if (::mkdir(m_runtime.c_str(), 0700) != 0) return;
        m_server.Start({program, "--backend=headless-backend.so", "--shell=kiosk-shell.so",
                        "--no-config", "--idle-time=0", "--socket=" + Socket(), "--log=" + m_log},
                       folder + "weston.out", {{"XDG_RUNTIME_DIR", m_runtime}});
        const std::string socket = m_runtime + "/" + Socket();
        for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
             m_server.Started() && !m_server.Ended() && std::chrono::steady_clock::now() < end;
             std::this_thread::sleep_for(std::chrono::milliseconds(50))) {
            if (platform::ui::WaylandAnswers(socket, platform::ui::DeadlineIn(1000))) {
                m_answers = true;
                break;
            }
        }
    }
    CWeston(const CWeston&) = delete;
    CWeston& operator=(const CWeston&) = delete;

    // Whether weston is installed here (a test skips where it is not).
    bool Installed() const { return m_installed; }
    // Whether it answered (a test fails where it did not: its log says why).
    bool Answers() const { return m_answers; }
    // The environment's WAYLAND_DISPLAY and XDG_RUNTIME_DIR of its clients.
    static std::string Socket() { return "wayland-test"; }
    const std::string& RuntimeFolder() const { return m_runtime; }
    std::string Log() const { return platform::fs::ReadFile(m_log).value_or("<no log>"); }

private:
    std::string m_runtime;
    std::string m_log;
    bool m_installed = false;
    bool m_answers = false;
    CServerProcess m_server;
};

}  // namespace tests

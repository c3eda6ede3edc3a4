// A program that works until its test lets it go, for the tests of a wait that must serve the
// windows meanwhile: it says its process id in a file, then reads a line from a FIFO of its own
// (opened for reading and writing, so that its open never waits), which the test writes once it
// has seen what it must see while the program works.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace tests {

// Lets the program go, once it has said its process id in `saidPid`; false while it has not.
inline bool LetGo(const std::string& fifo, const std::string& saidPid) {
    if (::access(saidPid.c_str(), F_OK) != 0) return false;
    const int opened = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    const bool written = opened >= 0 && ::write(opened, "\n", 1) == 1;
    if (opened >= 0) ::close(opened);
    return written;
}

// Lets the program go after a minute, should the test's own steps never run (a wait that serves
// no event): the test then fails instead of waiting for ever.
class CLetGoAfterAMinute {
public:
    CLetGoAfterAMinute(std::string fifo, std::string saidPid)
        : m_thread([this, fifo = std::move(fifo), saidPid = std::move(saidPid)] {
              std::unique_lock<std::mutex> lock(m_mutex);
              if (m_done.wait_for(lock, std::chrono::minutes(1), [this] { return m_over; })) return;
              while (!m_over && !LetGo(fifo, saidPid))
                  m_done.wait_for(lock, std::chrono::milliseconds(50));
          }) {}
    ~CLetGoAfterAMinute() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_over = true;
        }
        m_done.notify_all();
        m_thread.join();
    }
    CLetGoAfterAMinute(const CLetGoAfterAMinute&) = delete;
    CLetGoAfterAMinute& operator=(const CLetGoAfterAMinute&) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_over = false;
    std::thread m_thread;
};

// Runs `step` back in the event loop, again and again until it says it is done (at most a
// minute).
inline void Repeat(std::function<bool()> step, int tries = 1200) {
    QTimer::singleShot(50, qApp, [step, tries] {
        if (!step() && tries > 0) Repeat(step, tries - 1);
    });
}

}  // namespace tests

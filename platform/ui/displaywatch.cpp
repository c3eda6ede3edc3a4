/*
 * Runs the display watch on one thread. The constructor keeps a copy of standard error and starts
 * Watch() with every signal blocked. Arm() and Over() change the shared state under m_mutex and
 * wake the thread. Watch() sleeps until the line's time or the armed deadline, whichever comes
 * first. The destructor calls Over(), joins the thread and closes the copy.
 */
#include "platform/ui/displaywatch.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <system_error>
#include <utility>

namespace platform::ui {

void WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        // A write cut short by a signal is tried again; any other failure, or a write of nothing,
        // ends it silently.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

CDisplayWatch::CDisplayWatch(std::string line, CDeadline sayAt)
    : m_line(std::move(line)), m_sayAt(sayAt) {
    // The lowest free descriptor above 2, so the copy still holds the start's standard error if
    // descriptor 2 is replaced later.
    if (!m_line.empty()) m_errors = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    // The thread takes the mask of the thread that starts it.
    sigset_t all;
    sigset_t before;
    // Every signal is blocked around the thread's creation and the old mask restored after.
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &before);
    try {
        m_thread = std::thread([this] { Watch(); });
    } catch (const std::system_error&) {
        // Without a thread nothing is said and nothing bounds the wait: as before the watch.
    }
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

CDisplayWatch::~CDisplayWatch() {
    Over();
    if (m_thread.joinable()) m_thread.join();
    if (m_errors >= 0) ::close(m_errors);
}

void CDisplayWatch::Arm(CDeadline deadline, std::function<void()> stalled) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    // After Over() an Arm is dropped, so nothing is called once Over() has returned.
    if (m_over) return;
    m_deadline = deadline;
    m_stalled = std::move(stalled);
    m_armed = true;
    m_changed.notify_all();
}

void CDisplayWatch::Over() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_over = true;
    m_changed.notify_all();
}

void CDisplayWatch::Watch() {
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_over) {
        // Say sayAt is 1 s and the deadline 3 s: the line is written at 1 s, then the thread waits
        // until 3 s.
        const bool sayNext = !m_said && !m_line.empty() && (!m_armed || m_sayAt < m_deadline);
        if (!sayNext && !m_armed) {
            m_changed.wait(lock);
            continue;
        }
        const CDeadline next = sayNext ? m_sayAt : m_deadline;
        if (m_changed.wait_until(lock, next) != std::cv_status::timeout) continue;
        // Over() may have come while waiting, and a timeout is checked against the clock.
        if (m_over || std::chrono::steady_clock::now() < next) continue;
        if (sayNext) {
            m_said = true;
            if (m_errors >= 0) WriteAll(m_errors, m_line);
            continue;
        }
        // Held while it runs: an Over() meanwhile waits for it, and it ends the process.
        m_armed = false;
        if (m_stalled) m_stalled();
    }
}

}  // namespace platform::ui

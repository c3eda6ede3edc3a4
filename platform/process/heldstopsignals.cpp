/*
 * Blocks SIGTERM, SIGINT and SIGHUP in the calling thread, skipping any the process ignores, and
 * restores the thread's earlier mask on Release or destruction. StopSignalArrived compares the
 * thread's mask with the pending set and reports only a stop signal both blocked here and waiting.
 */
#include "platform/process/heldstopsignals.h"

#include <pthread.h>

namespace platform::process {

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

bool Ignored(int signal) {
    struct sigaction action {};
    return ::sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN;
}

// The stop signals of `set` that are not ignored.
sigset_t NotIgnored(const sigset_t& set) {
    sigset_t found;
    sigemptyset(&found);
    for (int signal : kStopSignals)
        if (sigismember(&set, signal) == 1 && !Ignored(signal)) sigaddset(&found, signal);
    return found;
}

}  // namespace

CHeldStopSignals::CHeldStopSignals() {
    sigset_t all;
    sigemptyset(&all);
    for (int signal : kStopSignals) sigaddset(&all, signal);
    const sigset_t held = NotIgnored(all);
    // m_held stays false when blocking fails, so Release never applies the unset m_before.
    m_held = ::pthread_sigmask(SIG_BLOCK, &held, &m_before) == 0;
}

CHeldStopSignals::~CHeldStopSignals() {
    Release();
}

void CHeldStopSignals::Release() {
    if (!m_held) return;
    // Cleared first, so a later Release or the destructor leaves the mask alone.
    m_held = false;
    ::pthread_sigmask(SIG_SETMASK, &m_before, nullptr);
}

sigset_t HeldStopSignals() {
    sigset_t blocked;
    sigemptyset(&blocked);
    ::pthread_sigmask(SIG_BLOCK, nullptr, &blocked);
    return NotIgnored(blocked);
}

bool StopSignalArrived() {
    sigset_t pending;
    sigemptyset(&pending);
    // A failed query counts as no stop.
    if (::sigpending(&pending) != 0) return false;
    const sigset_t held = HeldStopSignals();
    for (int signal : kStopSignals)
        if (sigismember(&held, signal) == 1 && sigismember(&pending, signal) == 1) return true;
    return false;
}

}  // namespace platform::process

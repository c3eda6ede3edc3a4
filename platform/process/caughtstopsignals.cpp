#include "platform/process/caughtstopsignals.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>

namespace platform::process {

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

volatile sig_atomic_t g_caught = 0;
// The pipe the handler writes to: made once and kept for the process's life, so that a handler
// running on any thread never writes to a descriptor that has been closed and given to another
// file meanwhile.
int g_pipe[2] = {-1, -1};
// The process that caught: a child forked meanwhile (before its exec, which gives the handler
// up) ends by the signal as it would have.
pid_t g_owner = 0;

void OnStopSignal(int signal) {
    const int saved = errno;
    if (::getpid() != g_owner) {
        ::signal(signal, SIG_DFL);
        ::raise(signal);
        errno = saved;
        return;
    }
    if (g_caught == 0) g_caught = signal;
    if (g_pipe[1] >= 0) {
        const char byte = 1;
        // Non-blocking: a full pipe already says that a signal came.
        (void)!::write(g_pipe[1], &byte, 1);
    }
    errno = saved;
}

// Made by the first catch, on the thread that waits (the handler only reads it).
void MakePipe() {
    if (g_pipe[0] >= 0) return;
    int made[2];
    if (::pipe2(made, O_CLOEXEC | O_NONBLOCK) != 0) return;
    g_pipe[0] = made[0];
    g_pipe[1] = made[1];
}

}  // namespace

CCaughtStopSignals::CCaughtStopSignals() {
    MakePipe();
    g_owner = ::getpid();
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i) {
        struct sigaction before {};
        if (::sigaction(kStopSignals[i], nullptr, &before) != 0 || before.sa_handler == SIG_IGN)
            continue;
        m_installed[i] = ::sigaction(kStopSignals[i], &action, &m_before[i]) == 0;
    }
    // A signal may wait blocked in this thread (a terminal's Ctrl+C while a job held them): it
    // reaches the handler now.
    sigset_t stops;
    sigemptyset(&stops);
    for (int i = 0; i < 3; ++i)
        if (m_installed[i]) sigaddset(&stops, kStopSignals[i]);
    ::pthread_sigmask(SIG_UNBLOCK, &stops, nullptr);
}

CCaughtStopSignals::~CCaughtStopSignals() {
    if (g_caught != 0) return;
    for (int i = 0; i < 3; ++i)
        if (m_installed[i]) ::sigaction(kStopSignals[i], &m_before[i], nullptr);
}

int CCaughtStopSignals::Descriptor() const {
    return g_pipe[0];
}

int CCaughtStopSignals::Caught() {
    return g_caught;
}

void EndByCaughtSignal() {
    const int signal = g_caught;
    if (signal == 0) return;
    ::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
    // Its default action ends the program; should it not, the program ends all the same.
    ::_exit(128 + signal);
}

}  // namespace platform::process

/*
 * Turns a steady-clock deadline into poll's millisecond timeout, clamped to 0 and INT_MAX;
 * CDescriptor closes its descriptor on destruction.
 */
#include "platform/ui/waiting.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace platform::ui {

CDeadline DeadlineIn(int milliseconds) {
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
}

int MillisecondsLeft(CDeadline deadline) {
    // Rounding up turns 0.4 ms left into 1 ms, so poll waits rather than returning at once before
    // the deadline.
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
            .count();
    if (left <= 0) return 0;
    return left > INT_MAX ? INT_MAX : static_cast<int>(left);
}

short WaitFor(int fd, short events, CDeadline deadline) {
    for (;;) {
        pollfd wait{fd, events, 0};
        const int ready = ::poll(&wait, 1, MillisecondsLeft(deadline));
        // When a signal interrupts poll, it is called again with the time then left.
        if (ready < 0 && errno == EINTR) continue;
        return ready > 0 ? wait.revents : 0;
    }
}

CDescriptor::~CDescriptor() {
    if (m_fd >= 0) ::close(m_fd);
}

}  // namespace platform::ui

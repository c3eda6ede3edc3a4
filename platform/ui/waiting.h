// Waiting on a file descriptor within a deadline, and a descriptor that is closed when it goes:
// what the questions to the displays (displayprobe.h) and the reading of the X authority file
// (xauthority.h) share. Free of Qt.
#pragma once

#include <chrono>
#include <utility>

namespace platform::ui {

using CDeadline = std::chrono::steady_clock::time_point;

// The deadline `milliseconds` from now.
CDeadline DeadlineIn(int milliseconds);

// Milliseconds left until `deadline`: 0 once it has passed.
int MillisecondsLeft(CDeadline deadline);

// Waits for `events` (poll's) on `fd` until `deadline`: the events that came, 0 when none came in
// time (a deadline that has passed still takes what is there already).
short WaitFor(int fd, short events, CDeadline deadline);

// A file descriptor, closed when it goes.
class CDescriptor {
public:
    CDescriptor() = default;
    explicit CDescriptor(int fd) : m_fd(fd) {}
    ~CDescriptor();
    CDescriptor(CDescriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    CDescriptor& operator=(CDescriptor&& other) noexcept {
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    CDescriptor(const CDescriptor&) = delete;
    CDescriptor& operator=(const CDescriptor&) = delete;

    int Fd() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

}  // namespace platform::ui

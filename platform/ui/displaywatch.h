// The watch over a program's wait for its display, while the application is being made: the check
// of the display (headlessplatform.h) and Qt's own connection to it, which the X library and Qt's
// Wayland plugin would wait for without end (a server that answers the check and then stalls
// the program's connection, or answers it with bytes of no X answer).
//
// One thread of its own, started with the watch, with every signal blocked (a signal meant for
// the process goes to its other threads, as without the watch). It writes a line on standard
// error (the one of the watch's start, also where the platform trial has put a memory file in
// its place) once a time has passed without the wait being over: an editor says that it waits for
// its display. Armed with a deadline, it calls what was given it there, which may end the process
// or start it anew (platformtrial.h). Over() ends both for good: once it has returned, nothing is
// written or called any more; where the deadline's call has begun, Over() never returns (the call
// ends the process). The thread is joined as the watch goes, and never outlives the process.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "platform/ui/waiting.h"

namespace platform::ui {

// Writes all of `bytes` on `fd`, as far as it takes them, with nothing but write(2): what the
// watch's thread and the platform trial's handlers of a signal may do.
void WriteAll(int fd, std::string_view bytes);

class CDisplayWatch {
public:
    // Writes `line` (the bytes as they stand; "" none) at `sayAt` unless the wait is over first.
    CDisplayWatch(std::string line, CDeadline sayAt);
    // Over(), and the thread joined.
    ~CDisplayWatch();
    CDisplayWatch(const CDisplayWatch&) = delete;
    CDisplayWatch& operator=(const CDisplayWatch&) = delete;

    // From now on `stalled` is called at `deadline` unless the wait is over first; in the watch's
    // thread, with every signal blocked.
    void Arm(CDeadline deadline, std::function<void()> stalled);
    // The wait is over: see the top.
    void Over();

private:
    void Watch();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    const std::string m_line;
    const CDeadline m_sayAt;
    bool m_said = false;
    bool m_over = false;
    bool m_armed = false;
    CDeadline m_deadline{};
    std::function<void()> m_stalled;
    // The standard error of the watch's start; -1 when it could not be kept.
    int m_errors = -1;
    std::thread m_thread;
};

}  // namespace platform::ui

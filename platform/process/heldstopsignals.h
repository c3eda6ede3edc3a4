// The signals that ask a program to stop, held back while a job works, so that the job can end
// what it started and take away what it made before the signal ends the program.
//
// The stop signals are SIGTERM (kill, a service manager, a script's timeout), SIGINT (Ctrl+C)
// and SIGHUP (the terminal went away). A signal that the program was started ignoring (SIGHUP
// under nohup) is not held: it stays ignored, and never counts as a stop.
//
// Held, a stop signal waits as pending instead of ending the program: `StopSignalArrived` tells
// the job, which stops at its next step (a program started to end with its caller is ended by
// `RunAndWait` at once, platform/process/process.h). `Release` lets the held signals through;
// one that came meanwhile then acts as it would have when it came: by its default action it
// ends the program, and the parent sees the program ended by that signal.
//
// The mask is the calling thread's and is handed to every thread it starts afterwards: hold them
// before a library starts threads of its own (Qt's application), so that no other thread takes a
// stop signal sent to the process.
#pragma once

#include <signal.h>

namespace platform::process {

class CHeldStopSignals {
public:
    // Holds the stop signals in the calling thread.
    CHeldStopSignals();
    // Releases them (when Release has not).
    ~CHeldStopSignals();
    CHeldStopSignals(const CHeldStopSignals&) = delete;
    CHeldStopSignals& operator=(const CHeldStopSignals&) = delete;

    // Puts the thread's mask back as it was: a stop signal that came while held acts now.
    void Release();

private:
    sigset_t m_before;
    bool m_held = false;
};

// True when a stop signal held in the calling thread has come (to the thread or the process)
// and waits. False where none is held.
bool StopSignalArrived();

// The stop signals held in the calling thread (blocked there and not ignored).
sigset_t HeldStopSignals();

}  // namespace platform::process

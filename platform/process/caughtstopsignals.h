// The stop signals caught for a while, in a program whose threads cannot all hold them (a Qt
// program: Qt starts threads of its own before any job, heldstopsignals.h), so that a job that
// waits for another program can end that program and put back what it lent it before the signal
// ends the program.
//
// The stop signals are SIGTERM, SIGINT and SIGHUP; one that the program was started ignoring
// (SIGHUP under nohup) stays ignored. While a CCaughtStopSignals lives, a stop signal does not end
// the program: the first one is kept (`Caught`) and a byte is written to `Descriptor`, which the
// job's loop watches. Once one has come, the program is on its way out: the signals stay caught
// when the object goes (a second one changes nothing), and `EndByCaughtSignal` ends the program by
// the first, as it would have ended it, once the job has put back what it lent. When the object
// goes without a signal having come, the signals act as before again.
#pragma once

#include <signal.h>

namespace platform::process {

class CCaughtStopSignals {
public:
    CCaughtStopSignals();
    ~CCaughtStopSignals();
    CCaughtStopSignals(const CCaughtStopSignals&) = delete;
    CCaughtStopSignals& operator=(const CCaughtStopSignals&) = delete;

    // Readable once a stop signal has come (-1 where no descriptor could be made: then the
    // caller looks at Caught() now and then).
    int Descriptor() const;
    // The first stop signal that came while signals were caught, ever in this process; 0 when none.
    static int Caught();

private:
    struct sigaction m_before[3];
    bool m_installed[3] = {};
};

// Ends the program by the stop signal that was caught, by its default action (the parent sees the
// program ended by that signal). Returns only when none was caught.
void EndByCaughtSignal();

}  // namespace platform::process

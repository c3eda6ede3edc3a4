// Running another program and waiting for it while the program's windows stay served: they
// repaint and answer the desktop (which would otherwise mark them as not responding), the wait
// cursor shows, and no input reaches them (keys, the mouse, shortcuts, drops, a close asked by the
// desktop), so that no second command starts meanwhile. The wait ends with the program. A program
// that shows no window yet (an editor's start-up, a print form, the one-shot build) waits without
// running its event loop: what is posted to it keeps for its own loop.
//
// The program ends with its caller (platform::process::CWaitedProgram: also when the caller is
// killed outright). A stop signal (SIGTERM, SIGINT, SIGHUP, unless started ignored) that comes
// while the wait lasts ends the program first: it gets SIGTERM, so that it can take away what it
// made, and SIGKILL when it has not ended after kStopGraceMilliseconds. The wait then gives
// kStoppedBySignal, and the caller's program is on its way out: it puts back what it lent the
// program (its messages meanwhile go to standard error as lines, messagebox.h), starts nothing
// more, and then ends by that signal (EndByStopSignal).
#pragma once

#include <string>
#include <vector>

namespace platform::ui {

inline constexpr int kStopGraceMilliseconds = 5000;

// The program's exit code; -1 when it could not be started or did not end normally;
// platform::process::kStoppedBySignal when a stop signal came before it ended (it has been ended).
// Once a stop signal has come, it starts nothing and gives kStoppedBySignal at once.
int RunServed(const std::string& program, const std::vector<std::string>& args = {});

// True while RunServed waits: a command that comes now (a posted one, a drawing handed over by a
// later start) is held until the wait has ended.
bool WaitingForProgram();

// True once a stop signal has come during a wait.
bool StopSignalTaken();

// Ends the program by the stop signal that came during a wait; returns when none came.
void EndByStopSignal();

}  // namespace platform::ui

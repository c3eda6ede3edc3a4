// The failure of a one-shot program that links no window system (`tmpsweep`): such a program
// starts without loading Qt, and only when its job fails is its message shown, by the program
// `oneshotform`, which shows it in a message box and ends when the box is closed:
//
//   oneshotform <caption> <message>
//
// The failing program starts the form and does not wait for it: it ends at once with the exit
// code of its failed job, so that whoever waits for the program (the editor at its start) waits
// for the job, never for a person to read the message. Nobody can read a box under the
// unattended switch (TEBRIX_UNATTENDED=1), on a platform whose windows nobody sees (the caller's
// QT_QPA_PLATFORM "offscreen" or "minimal") or with no display to reach (platform/ui/
// headlessplatform.h): the message then goes to standard error as the unattended line
// "message: <text>" of every message box, and nothing is started.
//
// Free of Qt: the one-shot programs link it without the window system.
#pragma once

#include <string>
#include <string_view>

namespace smalltools {

// True when nobody can read a message box of this process (see above).
bool NobodyAtTheScreen();

// Tells the failure `message`: through `oneshotform` of the program folder, with `caption` as
// its message-box caption, or on standard error (nobody at the screen, or the form cannot be
// started). Returns the exit code of a failed job, 1.
int ReportFailure(std::string_view caption, const std::string& message);

}  // namespace smalltools

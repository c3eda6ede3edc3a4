// The form of a one-shot program's failure as a program of its own, `oneshotform`, for the
// one-shot programs whose job needs no window system (`tmpsweep`): such a program links no Qt
// and so starts without loading it; only when its job fails does it hand the message over. The
// form shows it as RunOneShot (oneshot.h) does and ends with its exit code.
//
//   oneshotform <caption> <message>
//
// The hand-over replaces the running process (exec), so that whoever waits for the one-shot
// program waits for its form as before, and the form runs under the program's own name
// (argv[0] stays the program's).
//
// Free of Qt: the one-shot programs link it without the window system.
#pragma once

#include <string>
#include <string_view>

namespace smalltools {

// Hands `message` to `oneshotform` of the program folder in this process's place, with
// `caption` as its message-box caption and `argv0` as its argv[0]. Returns only when the form
// cannot be started: the message then goes to standard error, and the result is the exit code
// of a failed job, 1.
int ShowFailureInForm(const char* argv0, std::string_view caption, const std::string& message);

}  // namespace smalltools

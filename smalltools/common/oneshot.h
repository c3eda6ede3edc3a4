// The frame of the one-shot programs `compress` and `uncompress`, and of the form that shows a
// failure of `tmpsweep` (oneshotform.h): the job runs at start (in the host form's frame) and
// the program ends. When it fails, its message is shown in a message box (unattended, on
// standard error) and the program ends once the box is closed; nothing else stays on screen.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace smalltools {

// Runs the job ("" = done, else the message). Returns the exit code: 0 done, 1 failed.
int RunOneShot(int& argc, char** argv, std::string_view caption,
               const std::function<std::string()>& job);

}  // namespace smalltools

// The start-up of the small programs that have no main window: the report post-processor
// builds, `danglist` and the one-shot programs (oneshot.h). The program's job runs at once and
// its result is the program's exit code.
#pragma once

#include <functional>
#include <string_view>

namespace smalltools {

class CHostForm {
public:
    using Job = std::function<int()>;
    // Creates the application (for message boxes), runs the job and returns its exit code.
    static int Run(int& argc, char** argv, std::string_view caption, const Job& job);
};

}  // namespace smalltools

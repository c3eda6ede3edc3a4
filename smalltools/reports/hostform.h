// The start-up of every report post-processor build: no window of its own; the build's job runs
// at once and its result is the program's exit code.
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

// How a small program starts another program of the program folder (the text viewer, the net
// programs of the launchers).
//
// With a person at the screen the program is started and not waited for: it runs on by itself,
// as a viewer or a net program the person works in. Under the unattended switch nothing of a job
// may run after the job has ended (a script that ran it goes on to read its files, or runs it
// again): the program is run to its end and its exit code comes back, so that a job can count its
// failure in its own exit code. Its standard error is ours.
#pragma once

#include <string>
#include <vector>

namespace smalltools {

// What became of a start.
struct CStartResult {
    bool started = false;  // false: missing, not executable, or (waited for) did not end normally
    int exitCode = 0;      // the exit code of a program waited for; 0 for one not waited for
    // Started, and (when waited for) ended with 0.
    bool Succeeded() const { return started && exitCode == 0; }
};

CStartResult StartProgram(const std::string& name, const std::vector<std::string>& args = {});

}  // namespace smalltools

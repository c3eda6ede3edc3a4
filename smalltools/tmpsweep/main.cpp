// `tmpsweep`: removes the editor's "*.tmpf" work files at its start-up.
//
// Exit code: 0 when every such file is gone; 1 when one could not be deleted, after the message
// naming those files (the editor waits for this program at every start, so the message is
// shown by `oneshotform`, which is not waited for, or goes to standard error when nobody can
// read it: smalltools/common/oneshotform.h).
#include <string>

#include "platform/fs/programnames.h"
#include "smalltools/common/oneshotform.h"
#include "smalltools/tmpsweep/tmpsweep.h"

int main() {
    // Loads no window system: only a failure, and only with a person at the screen, starts one.
    const std::string message = smalltools::SweepTempFiles();
    if (message.empty()) return 0;
    return smalltools::ReportFailure(kTmpSweepProgram, message);
}

// `tmpsweep`: removes the editor's "*.tmpf" work files at its start-up.
#include <string>

#include "platform/fs/programnames.h"
#include "smalltools/common/oneshotform.h"
#include "smalltools/tmpsweep/tmpsweep.h"

int main(int, char** argv) {
    // The editor waits for this program at every start, so it loads no window system: a file
    // that could not be deleted is shown by the one-shot form, which takes this process's place.
    const std::string message = smalltools::SweepTempFiles();
    if (message.empty()) return 0;
    return smalltools::ShowFailureInForm(argv[0], kTmpSweepProgram, message);
}

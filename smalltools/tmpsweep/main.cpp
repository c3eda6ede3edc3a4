// `tmpsweep`: removes the editor's "*.tmpf" work files at its start-up.
#include <string>

#include "platform/fs/programnames.h"
#include "smalltools/common/oneshot.h"
#include "smalltools/tmpsweep/tmpsweep.h"

int main(int argc, char** argv) {
    // The editor waits for this program at every start. The sweep needs no window system: the
    // application, for the message, is made only when a file could not be deleted.
    const std::string message = smalltools::SweepTempFiles();
    if (message.empty()) return 0;
    return smalltools::RunOneShot(argc, argv, kTmpSweepProgram, [&message] { return message; });
}

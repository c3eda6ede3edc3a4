// `compress`: packs "POST" into the ".cmp" file named in "cmpname.txt".
#include <string>

#include "platform/fs/programnames.h"
#include "platform/process/heldstopsignals.h"
#include "smalltools/archive/archive.h"
#include "smalltools/common/oneshot.h"

int main(int argc, char** argv) {
    // A stop signal (kill, Ctrl+C, the terminal closed) waits until the job has ended 7z and
    // taken its folder away, and then ends the program. It is held before Qt starts threads,
    // which hold it too, and released when the job has ended, before a failure is shown.
    platform::process::CHeldStopSignals held;
    return smalltools::RunOneShot(argc, argv, kCompressProgram, [&held] {
        std::string message = smalltools::PackDrawing();
        held.Release();
        return message;
    });
}

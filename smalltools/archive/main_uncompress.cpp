// `uncompress`: unpacks the ".cmp" file named in "cmpname.txt" into "DRW".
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
    return smalltools::RunOneShot(argc, argv, kUncompressProgram, [&held] {
        std::string message = smalltools::UnpackDrawing();
        held.Release();
        return message;
    });
}

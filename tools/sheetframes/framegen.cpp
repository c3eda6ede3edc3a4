// framegen <description> <drawing>: writes a sheet-frame drawing from its description.
//   framegen tools/sheetframes/a3frame.txt "data/図面枠/A3図面枠.drw"
#include <cstdio>
#include <string>

#include "platform/fs/files.h"
#include "tools/sheetframes/framedescription.h"

// Exit status is 2 for wrong usage, 1 for any read, build or write failure, and 0 on success.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: framegen <description> <drawing>\n");
        return 2;
    }
    // The description is read with a limit of 1 << 20 bytes (1 MiB).
    const std::optional<std::string> description = platform::fs::ReadFile(argv[1], 1 << 20);
    if (!description) {
        std::fprintf(stderr, "framegen: cannot read %s\n", argv[1]);
        return 1;
    }
    std::string error;
    const std::string drawing = BuildFrameDrawing(*description, error);
    // An empty drawing means the build failed; its message names the bad line.
    if (drawing.empty()) {
        std::fprintf(stderr, "framegen: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    if (!platform::fs::ReplaceFile(argv[2], drawing)) {
        std::fprintf(stderr, "framegen: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}

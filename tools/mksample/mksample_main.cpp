// mksample LIBRARY-FOLDER DESCRIPTION OUTPUT.drw: writes the sample drawing (data/DRW) from its
// description (tools/mksample/sample.txt) with the shipped libraries (data/LIB).
#include <cstdio>
#include <string>

#include "tools/mksample/sampledrawing.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: mksample LIBRARY-FOLDER DESCRIPTION OUTPUT.drw\n");
        return 2;
    }
    std::string error;
    if (!WriteSampleDrawing(argv[1], argv[2], argv[3], error)) {
        std::fprintf(stderr, "mksample: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

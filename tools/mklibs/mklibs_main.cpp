// mklibs DESCRIPTION-FOLDER OUTPUT-FOLDER: writes the shipped part libraries (data/LIB) from
// their description (tools/mklibs/desc).
#include <cstdio>
#include <string>

#include "tools/mklibs/librarybuilder.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: mklibs DESCRIPTION-FOLDER OUTPUT-FOLDER\n");
        return 2;
    }
    CDescription desc;
    std::string error;
    if (!ReadDescriptionFolder(argv[1], desc, error) || !WriteLibraries(desc, argv[2], error)) {
        std::fprintf(stderr, "mklibs: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

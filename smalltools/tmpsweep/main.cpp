// `tmpsweep`: removes the editor's "*.tmpf" work files at its start-up.
#include "smalltools/common/oneshot.h"
#include "smalltools/tmpsweep/tmpsweep.h"

int main(int argc, char** argv) {
    return smalltools::RunOneShot(argc, argv, "tmpsweep", smalltools::SweepTempFiles);
}

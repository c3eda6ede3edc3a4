// `uncompress`: unpacks the ".cmp" file named in "cmpname.txt" into "DRW".
#include "platform/fs/programnames.h"
#include "smalltools/archive/archive.h"
#include "smalltools/common/oneshot.h"

int main(int argc, char** argv) {
    return smalltools::RunOneShot(argc, argv, kUncompressProgram, smalltools::UnpackDrawing);
}

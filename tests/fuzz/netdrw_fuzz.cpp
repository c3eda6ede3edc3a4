// The net tools' reader of the hand-over drawing "tmp.drw", with the fixtures' library loaded.
#include <cstdint>

#include "nettools/core/librarytable.h"
#include "nettools/core/qarndata.h"
#include "tests/fuzz/fuzznettools.h"

namespace {

// A function-local static, so the one library table made here, in code generation A and stopping
// on a library failure, is shared by the initialiser and every input.
nettools::CLibraryTable& Libraries() {
    static nettools::CLibraryTable libraries(nettools::ECodeGeneration::A,
                                             nettools::ELibraryFailure::Stop);
    return libraries;
}

}  // namespace

// Loads the fixture net library into the shared table once, before any input; a failed load is
// reported through fuzz::Fail.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::SetUpNetTools();
    fuzz::CQuietHost host;
    if (!Libraries().LoadLibraryList({fuzz::NetLibraryPath()}, false, host))
        fuzz::Fail("the fixture library does not load");
    return 0;
}

// Each input is read as a hand-over drawing against the loaded libraries; what the read returns is
// not checked.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    nettools::CQarnData drawing;
    drawing.ReadQX2Bytes(fuzz::AsText({data, size}), Libraries());
    return 0;
}

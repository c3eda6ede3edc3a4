// The whole net build from "tmp.drw", as each program family runs it: the Mentor-style job as
// the program runs it at once, the builder in direct (CSV) mode with the other code generation
// and the power-symbol library, the Telesis job and the parts list, each with its data-check
// report and hand-over files.
#include <cstdint>

#include "nettools/core/mentorjob.h"
#include "nettools/core/netlistbuilder.h"
#include "nettools/partslist/partslistjob.h"
#include "nettools/telesis/telesisjob.h"
#include "tests/fuzz/fuzznettools.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::SetUpNetTools();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input = fuzz::PutFile("tmp.drw", fuzz::AsText({data, size}));
    fuzz::CQuietHost host;
    {
        nettools::CNetToolDlgState state;
        state.output.text = "abc.net";
        nettools::RunMentorJob(state, true, {}, host);
    }
    {
        nettools::CNetBuildSettings settings;
        settings.generation = nettools::ECodeGeneration::B;
        settings.libraryFailure = nettools::ELibraryFailure::KeepEmpty;
        settings.divideAtPowerPins = false;
        int ok = 0;
        nettools::BuildNetList(input, fuzz::ProgramFolder() + "OUT/direct.net", settings, true,
                               true, fuzz::ProgramFolder() + "work/list.txt", ok, host);
        nettools::CNetToolDlgState state;
        state.output.text = "tel";
        nettools::RunTelesisJob(state, settings, host);
    }
    nettools::RunPartsListAtOnce({}, host);
    return 0;
}

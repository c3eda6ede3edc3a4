// Times whole jobs of the net-output and parts-list programs on the generated drawings, in
// seconds of CPU time, from the hand-over drawing to the files handed to the viewer (not a test;
// run by hand, outside CI):
//
//   build/benchbin/jobs_bench [-rows N] [-repeat R] [pages...]
//                                       default: -rows 12, -repeat 3, pages 4 8 15 30
//
// Each figure is the least of R runs. Message boxes answer at once and the prescribed pauses
// (the parts-list jobs wait 1.5 s before they end, the native job and the check 1 s) cost
// nothing here. The jobs: the Mentor-style netlist (Tebrix_WireA2), the Telesis netlist and its
// CSV form (Tebrix_WireT2), the native binary netlist (Tebrix_WireB2), the drawing check
// (Tebrix_Verify's Execute), the parts list at once (Tebrix_Bom2) and sorted (Tebrix_Bom); the
// last columns are the ratios to the Mentor job.
//
// The native netlist holds at most 8,999 pin lines: from 30 pages of the default rows on (10,080
// pins) the native job refuses its netlist with a message, after the build, the split of the
// work file and the power classes; its figure there is that run, the records not written.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/benchdrawing.h"
#include "bench/benchfiles.h"
#include "bench/netbench.h"
#include "nettools/check/checkjob.h"
#include "nettools/core/mentorjob.h"
#include "nettools/core/nettoolhost.h"
#include "nettools/native/nativejob.h"
#include "nettools/partslist/partslistjob.h"
#include "nettools/telesis/telesisjob.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"

namespace {

using namespace nettools;

// Answers every question with its default; shows only what goes wrong.
class CQuietHost : public CNetToolHost {
public:
    Answer Message(std::string_view text, Icon icon, Buttons buttons) override {
        if (buttons == Buttons::Ok && icon == Icon::Exclamation) {
            std::fprintf(stderr, "message: %.*s\n", static_cast<int>(text.size()), text.data());
        }
        return buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
    }
    bool StartProgram(const std::string&) override { return true; }
    void Pause(int) override {}
    bool WriteSettings(const std::vector<CSettingValue>&) override { return true; }
    std::string SettingsPath() const override { return "Tebrix_PartNet.INI"; }
};

// The least CPU time of `repeat` runs of a job.
template <class F>
double Least(int repeat, F job) {
    double least = 1e9;
    for (int i = 0; i < repeat; ++i) {
        const double t = bench::CpuNow();
        job();
        least = std::min(least, bench::CpuNow() - t);
    }
    return least;
}

}  // namespace

int main(int argc, char** argv) {
    const bench::CNetBenchArgs args = bench::ParseNetBenchArgs(argc, argv);
    const int repeat = args.repeat;
    const bench::CNetBenchFolder scratch("jobs_bench");
    const std::string& folder = scratch.Path();

    const CNetBuildSettings mentor{};
    const CNetBuildSettings telesis{ECodeGeneration::B, ELibraryFailure::Stop, false};
    const CNetBuildSettings partsList{ECodeGeneration::A, ELibraryFailure::KeepEmpty, true};
    CQuietHost host;
    auto netJob = [&](bool isTelesis, bool csv) {
        CNetToolDlgState state;
        state.output.text = "abc.net";
        state.usePwrSym = true;
        state.csvMode = csv;
        if (isTelesis) {
            RunTelesisJob(state, telesis, host);
        } else {
            RunMentorJob(state, true, mentor, host);
        }
    };

    const CNetBuildSettings native{ECodeGeneration::B, ELibraryFailure::KeepEmpty, true};
    auto checkJob = [&] {
        CNetToolDlgState state;
        state.usePwrSym = true;
        RunCheckJob(state, host);
    };

    std::printf("%6s %6s %6s %7s | %8s %8s %8s %8s %8s %8s %8s | %5s %5s %5s %5s\n", "pages",
                "parts", "power", "wires", "Mentor", "Telesis", "CSV", "Native", "Check", "Bom2",
                "Bom", "T/M", "N/M", "C/M", "B2/M");
    for (int pages : args.pageCounts) {
        bench::CSize size;
        bench::WriteOrExit(folder + "tmp.drw", bench::MakeDrawing(pages, args.rows, size));
        const double m = Least(repeat, [&] { netJob(false, false); });
        const double t = Least(repeat, [&] { netJob(true, false); });
        const double c = Least(repeat, [&] { netJob(true, true); });
        const double n = Least(repeat, [&] { RunNativeJobAtOnce(native, host); });
        const double v = Least(repeat, checkJob);
        const double b2 = Least(repeat, [&] { RunPartsListAtOnce(partsList, host); });
        const double b = Least(repeat, [&] {
            CNetToolDlgState state;
            state.output.text = "list";
            RunPartsListJob(state, partsList, host);
        });
        std::printf(
            "%6d %6d %6d %7d | %8.3f %8.3f %8.3f %8.3f %8.3f %8.3f %8.3f | %5.2f %5.2f %5.2f "
            "%5.2f\n",
            pages, size.parts, size.powerParts, size.wires, m, t, c, n, v, b2, b, t / m, n / m,
            v / m, b2 / m);
        std::fflush(stdout);
    }
    return 0;
}

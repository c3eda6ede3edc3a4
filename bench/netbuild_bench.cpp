// Times the net builder on large generated drawings in seconds of CPU time (not a test; run by
// hand, outside CI):
//
//   build/benchbin/netbuild_bench [-rows N] [-repeat R] [pages...]
//                                       default: -rows 12, -repeat 3, pages 4 8 15 30
//
// Each figure is the least of R runs, so that other work on the machine weighs less.
//
// The drawings are those of benchdrawing.h: 30 pages of 12 rows give 5040 parts, 2520 power
// parts and 20160 wires; -rows 48 gives four times as much.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/benchdrawing.h"
#include "bench/benchfiles.h"
#include "bench/netbench.h"
#include "nettools/core/netlistbuilder.h"
#include "nettools/core/netnaming.h"
#include "nettools/core/netprep.h"
#include "nettools/core/nettoolhost.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"

namespace {

using namespace nettools;

class CQuietHost : public CNetToolHost {
public:
    Answer Message(std::string_view text, Icon, Buttons) override {
        std::fprintf(stderr, "message: %.*s\n", static_cast<int>(text.size()), text.data());
        return Answer::Ok;
    }
    bool StartProgram(const std::string&) override { return true; }
    void Pause(int) override {}
    bool WriteSettings(const std::vector<CSettingValue>&) override { return true; }
    std::string SettingsPath() const override { return "Tebrix_PartNet.INI"; }
};

double Seconds(double from) {
    return bench::CpuNow() - from;
}

// Read, join, divide, name, trace, and the whole builder as the job runs it.
using CTimes = std::array<double, 6>;

CTimes Measure(const std::string& bytes, const std::string& folder) {
    CTimes times{};
    CQuietHost host;
    // The builder's steps one by one.
    CLibraryTable libraries(ECodeGeneration::A, ELibraryFailure::Stop);
    libraries.LoadLibraries(folder + "tmp.drw", false, host);
    auto t = bench::CpuNow();
    CQarnData drawing, asDrawn;
    drawing.ReadQX2Bytes(bytes, libraries);
    asDrawn.ReadQX2Bytes(bytes, libraries);
    times[0] = Seconds(t);
    t = bench::CpuNow();
    s_JointWire(drawing.m_wires);
    times[1] = Seconds(t);
    t = bench::CpuNow();
    DivideWires(drawing.m_wires, drawing, true);
    times[2] = Seconds(t);
    t = bench::CpuNow();
    MakePinNodes(drawing.m_parts, drawing.m_pinNodes);
    NameFromPowerPart(drawing.m_wires, drawing.m_pinNodes, drawing.m_powerParts);
    NameFromTag(drawing.m_wires, drawing.m_pinNodes, drawing.m_tags);
    NameFromLabel(drawing.m_wires, drawing.m_labels);
    times[3] = Seconds(t);
    t = bench::CpuNow();
    CNetTracer tracer;
    CCheckFlags flags;
    const CCheckReport report(folder + "work/list.txt");
    for (bool first = true;; first = false) {
        tracer.ResetNetLists();
        if (!tracer.ExtractNet(drawing, asDrawn, first, report, flags)) break;
    }
    times[4] = Seconds(t);

    t = bench::CpuNow();
    int ok = 1;
    BuildNetList(folder + "tmp.drw", folder + "abc.f", CNetBuildSettings{}, false, false,
                 folder + "work/list.txt", ok, host);
    times[5] = Seconds(t);
    return times;
}

}  // namespace

int main(int argc, char** argv) {
    const bench::CNetBenchArgs args = bench::ParseNetBenchArgs(argc, argv);
    const bench::CNetBenchFolder scratch("netbuild_bench");
    const std::string& folder = scratch.Path();

    std::printf("%6s %6s %6s %7s | %8s %8s %8s %8s %8s | %9s\n", "pages", "parts", "power", "wires",
                "read", "join", "divide", "name", "trace", "BuildNet");
    for (int pages : args.pageCounts) {
        bench::CSize size;
        const std::string bytes = bench::MakeDrawing(pages, args.rows, size);
        bench::WriteOrExit(folder + "tmp.drw", bytes);
        CTimes best = Measure(bytes, folder);
        for (int i = 1; i < args.repeat; ++i) {
            const CTimes next = Measure(bytes, folder);
            for (std::size_t k = 0; k < best.size(); ++k) best[k] = std::min(best[k], next[k]);
        }
        std::printf("%6d %6d %6d %7d | %8.3f %8.3f %8.3f %8.3f %8.3f | %9.3f\n", pages, size.parts,
                    size.powerParts, size.wires, best[0], best[1], best[2], best[3], best[4],
                    best[5]);
        std::fflush(stdout);
    }
    return 0;
}

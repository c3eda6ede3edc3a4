// Times the net builder on large generated drawings in seconds of CPU time (not a test; run by
// hand, outside CI):
//
//   build/benchbin/netbuild_bench [-rows N] [-repeat R] [pages...]
//                                       default: -rows 12, -repeat 3, pages 4 8 15 30
//
// Each figure is the least of R runs, so that other work on the machine weighs less.
//
// Each page holds 7 columns of cells of 300 x 100 units, 12 rows by default (at most 48 fit on
// a page; pages are at most 30). A cell has two resistors,
// a GND symbol, a junction, a label, a tag and eight wires drawn in touching pieces, so the
// joining, the cuts at junctions and pins, the naming by power parts, labels and tags (the tag
// names repeat on every page: nets across pages) and the tracing all get work. 30 pages give
// 5040 parts, 2520 power parts and 20160 wires.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "nettools/core/netlistbuilder.h"
#include "nettools/core/netnaming.h"
#include "nettools/core/netprep.h"
#include "nettools/core/nettoolhost.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"

namespace {

using namespace nettools;

const char* kLibrary =
    "+QARN3_LIB_V.1.0\n"
    "+COMP,N:R\nX:2,Y:1,B:1\nR:R\n"
    "+PIN,N:A,L:L1,M:1,-PIN\n+PIN,N:B,L:R1,M:2,-PIN\n-COMP\n"
    "+COMP,N:GND\nX:1,Y:1,B:1\n+PIN,N:GND,L:B0,M:1,-PIN\n-COMP\n";

// Records of the hand-over drawing: type byte, then the body (little-endian, signed 16-bit
// coordinates).
class CWriter {
public:
    void Page() {
        m_bytes += 'f';
        std::string header(59, '\0');
        header.replace(0, 19, " QX DATA FILE $0001");
        header[19] = '\x1A';
        m_bytes += header;
    }
    void Wire(int x1, int y1, int x2, int y2) {
        Byte(3);
        Word(0);
        Word(x1);
        Word(y1);
        Word(x2);
        Word(y2);
    }
    void Junc(int x, int y) {
        Byte(0);
        Word(0);
        Word(x);
        Word(y);
    }
    void Text(int type, int x, int y, const std::string& text) {
        Byte(type);
        Word(0);
        Word(x);
        Word(y);
        std::string field(32, '\0');
        field[0] = static_cast<char>(text.size());
        field.replace(1, text.size(), text);
        m_bytes += field;
    }
    void Part(int x, int y, const std::string& library, const std::string& ref) {
        Byte(8);
        std::string body(147, '\0');
        body[2] = static_cast<char>(x & 0xFF);
        body[3] = static_cast<char>(x >> 8);
        body[4] = static_cast<char>(y & 0xFF);
        body[5] = static_cast<char>(y >> 8);
        body[20] = 3;
        body.replace(21, 3, "10k");
        body[75] = static_cast<char>(ref.size());
        body.replace(76, ref.size(), ref);
        body.replace(96, library.size(), library);
        m_bytes += body;
    }
    const std::string& Bytes() const { return m_bytes; }

private:
    void Byte(int v) { m_bytes += static_cast<char>(v & 0xFF); }
    void Word(int v) {
        Byte(v);
        Byte(v >> 8);
    }
    std::string m_bytes;
};

struct CSize {
    int parts = 0, powerParts = 0, wires = 0;
};

std::string Numbered(std::string prefix, int n) {
    return prefix.append(std::to_string(n));
}

std::string MakeDrawing(int pages, int rows, CSize& size) {
    CWriter w;
    int ref = 0;
    for (int page = 0; page < 30; ++page) {
        w.Page();
        if (page >= pages) continue;
        for (int cell = 0; cell < 7 * rows; ++cell) {
            const int cx = 100 + (cell % 7) * 300, cy = 100 + (cell / 7) * 100;
            const int y = cy + 50;
            // A at (cx + 60, y): pins (cx + 30, y), (cx + 70, y); B 100 units to the right.
            w.Part(cx + 60, y, "R", Numbered("R", ++ref));
            w.Part(cx + 160, y, "R", Numbered("R", ++ref));
            w.Wire(cx + 10, y, cx + 20, y);  // A's lead to the junction, in two pieces
            w.Wire(cx + 20, y, cx + 30, y);
            w.Wire(cx + 10, cy + 20, cx + 10, y);  // the vertical to GND, in two pieces
            w.Wire(cx + 10, y, cx + 10, cy + 80);
            w.Junc(cx + 10, y);
            w.Part(cx + 20, cy + 10, "GND", "");  // pin at (cx + 10, cy + 20)
            w.Wire(cx + 70, y, cx + 100, y);      // A to B, labelled
            w.Wire(cx + 130, y, cx + 100, y);
            w.Text(5, cx + 100, y, Numbered(Numbered("N", page) + "_", cell));
            w.Wire(cx + 170, y, cx + 210, y);  // B to a tag shared by every page
            w.Wire(cx + 210, y, cx + 250, y);
            w.Text(6, cx + 250, y, Numbered("T", cell));
            size.parts += 2;
            size.powerParts += 1;
            size.wires += 8;
        }
    }
    return w.Bytes();
}

class CQuietHost : public CNetToolHost {
public:
    EAnswer Message(std::string_view text, EIcon, EButtons) override {
        std::fprintf(stderr, "message: %.*s\n", static_cast<int>(text.size()), text.data());
        return EAnswer::Ok;
    }
    bool StartProgram(const std::string&) override { return true; }
    void Pause(int) override {}
    void WriteSettingInt(std::string_view, std::string_view, int) override {}
};

// CPU time of this process: the figures stay comparable on a machine shared with other work.
double CpuNow() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Seconds(double from) {
    return CpuNow() - from;
}

// Read, join, divide, name, trace, and the whole builder as the job runs it.
using CTimes = std::array<double, 6>;

CTimes Measure(const std::string& bytes, const std::string& folder) {
    CTimes times{};
    CQuietHost host;
    // The builder's steps one by one.
    CLibraryTable libraries(ECodeGeneration::A, ELibraryFailure::Stop);
    libraries.LoadLibraries(folder + "tmp.drw", false, host);
    auto t = CpuNow();
    CQarnData drawing, asDrawn;
    drawing.ReadQX2Bytes(bytes, libraries);
    asDrawn.ReadQX2Bytes(bytes, libraries);
    times[0] = Seconds(t);
    t = CpuNow();
    s_JointWire(drawing.m_wires);
    times[1] = Seconds(t);
    t = CpuNow();
    DivideWires(drawing.m_wires, drawing, true);
    times[2] = Seconds(t);
    t = CpuNow();
    MakePinNodes(drawing.m_parts, drawing.m_pinNodes);
    NameFromPowerPart(drawing.m_wires, drawing.m_pinNodes, drawing.m_powerParts);
    NameFromTag(drawing.m_wires, drawing.m_pinNodes, drawing.m_tags);
    NameFromLabel(drawing.m_wires, drawing.m_labels);
    times[3] = Seconds(t);
    t = CpuNow();
    CNetTracer tracer;
    CCheckFlags flags;
    const CCheckReport report(folder + "work/list.txt");
    for (bool first = true;; first = false) {
        tracer.ResetNetLists();
        if (!tracer.ExtractNet(drawing, asDrawn, first, report, flags)) break;
    }
    times[4] = Seconds(t);

    t = CpuNow();
    int ok = 1;
    BuildNetList(folder + "tmp.drw", folder + "abc.f", CNetBuildSettings{}, false, false,
                 folder + "work/list.txt", ok, host);
    times[5] = Seconds(t);
    return times;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> pageCounts;
    int rows = 12;
    int repeat = 3;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "-rows" && i + 1 < argc) {
            rows = std::clamp(std::atoi(argv[++i]), 1, 48);
        } else if (std::string(argv[i]) == "-repeat" && i + 1 < argc) {
            repeat = std::clamp(std::atoi(argv[++i]), 1, 100);
        } else {
            pageCounts.push_back(std::clamp(std::atoi(argv[i]), 1, 30));
        }
    }
    if (pageCounts.empty()) pageCounts = {4, 8, 15, 30};

    char pattern[] = "/tmp/netbuild_bench_XXXXXX";
    const std::string folder = std::string(mkdtemp(pattern)) + "/";
    platform::fs::SetProgramFolderForTesting(folder);
    platform::fs::MakeFolders(folder + "work");
    platform::fs::MakeFolders(folder + "LIB");
    platform::fs::WriteFile(folder + "LIB/bench.LB3", kLibrary);
    platform::fs::WriteFile(folder + "Tebrix_Drafter.INI",
                            "[Library]\r\nLIB0=" + folder + "LIB/bench.LB3\r\n");

    std::printf("%6s %6s %6s %7s | %8s %8s %8s %8s %8s | %9s\n", "pages", "parts", "power", "wires",
                "read", "join", "divide", "name", "trace", "BuildNet");
    for (int pages : pageCounts) {
        CSize size;
        const std::string bytes = MakeDrawing(pages, rows, size);
        platform::fs::WriteFile(folder + "tmp.drw", bytes);
        CTimes best = Measure(bytes, folder);
        for (int i = 1; i < repeat; ++i) {
            const CTimes next = Measure(bytes, folder);
            for (std::size_t k = 0; k < best.size(); ++k) best[k] = std::min(best[k], next[k]);
        }
        std::printf("%6d %6d %6d %7d | %8.3f %8.3f %8.3f %8.3f %8.3f | %9.3f\n", pages, size.parts,
                    size.powerParts, size.wires, best[0], best[1], best[2], best[3], best[4],
                    best[5]);
        std::fflush(stdout);
    }
    platform::fs::SetProgramFolderForTesting("");
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return 0;
}

// The four programs that run at once, each in a program folder of its own with a good input,
// stand-ins for the programs it may start and, on request, earlier outputs: for the tests that
// run them all the same way.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "partsdrawing.h"
#include "programrun.h"
#include "telesisdrawing.h"
// After partsdrawing.h and telesisdrawing.h: it defines helpers those do not.
#include "nativedrawing.h"

namespace nettools::test {

struct CAtOnceProgram {
    const char* name;
    std::vector<const char*> viewers;  // stand-ins for the programs it may start
    std::function<void(const CTempProgramFolder&)> prepare;
    std::vector<std::string> outputs;  // its final names in "OUT"
};

inline const std::vector<CAtOnceProgram>& AtOncePrograms() {
    static const std::vector<CAtOnceProgram> programs = {
        {"Tebrix_WireA2",
         {"netlist", "list"},
         [](const CTempProgramFolder& folder) {
             WriteLibrary(folder, "t.LB3", kTestLibrary);
             folder.Write("cmpname.txt", "test.drw");
             CDrwBuilder drw;
             drw.Page().Wire(0, 0, 100, 0).Label(0, 0, "SIG");
             drw.Part({.x = 20, .y = 0, .library = "CONN", .name = "CN", .ref = "J1"});
             drw.Part({.x = 120, .y = 0, .library = "CONN", .name = "CN", .ref = "J2"});
             folder.Write("tmp.drw", drw.PadTo(30).Bytes());
         },
         {"OUT/abc.net"}},
        {"Tebrix_WireB2",
         {"wireshow", "list"},
         [](const CTempProgramFolder& folder) {
             WriteNativeLibraries(folder);
             folder.Write("tmp.drw", NativeDrawing());
         },
         {"OUT/abc.net", "OUT/abc.nxt"}},
        {"Tebrix_WireT2",
         {"viewtel", "list"},
         [](const CTempProgramFolder& folder) {
             WriteLibrary(folder, "t.LB3", kTelesisLibrary);
             folder.Write("cmpname.txt", "board.drw");
             folder.Write("tmp.drw", TelesisDrawing());
             folder.Write("tmp.pto99", TelesisPinTable());
         },
         {"OUT/board.net"}},
        {"Tebrix_Bom2",
         {"riziv"},
         [](const CTempProgramFolder& folder) {
             WriteLibrary(folder, "p.LB3", kPartsLibrary);
             folder.Write("tmp.drw", PartsDrawing());
         },
         {"OUT/abc.part"}},
    };
    return programs;
}

inline const CAtOnceProgram& AtOnceProgram(const std::string& name) {
    const auto& programs = AtOncePrograms();
    return *std::find_if(programs.begin(), programs.end(),
                         [&name](const CAtOnceProgram& p) { return p.name == name; });
}

// A program folder with the program, its stand-ins (kStandIn, or `standIn`) and its input.
class CAtOnceFolder {
public:
    explicit CAtOnceFolder(const CAtOnceProgram& program, const std::string& standIn = kStandIn)
        : m_program(program) {
        EXPECT_TRUE(folder.AddProgram(program.name)) << program.name;
        for (const char* viewer : program.viewers) InstallStandIn(folder, viewer, standIn);
        program.prepare(folder);
    }
    void WriteEarlierOutputs() const {
        for (const std::string& name : m_program.outputs) folder.Write(name, "earlier\r\n");
    }

    CTempProgramFolder folder;

private:
    const CAtOnceProgram& m_program;
};

}  // namespace nettools::test

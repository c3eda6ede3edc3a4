// A name passed on the command line becomes the output combo's text, and the output is written
// where that text says: run as a script runs them, the programs never write over the drawing,
// a library or a file they read. A drawing's name gives the drawing's netlist beside it; any
// other name that lands on what the program reads is refused, naming it, before the work.
#include <gtest/gtest.h>
#include <unistd.h>

#include "atonceprograms.h"
#include "platform/fs/filemessages.h"

namespace nettools::test {
namespace {

const std::string kDrawing = "drawing bytes that must stay";

// `Tebrix_WireA2 DRW/sample.drw` and `Tebrix_WireT2 DRW/sample.drw` (from the program folder):
// the netlist goes to "DRW/sample.net", the drawing stays, and no other name is made.
TEST(OutputGuardE2eTest, ADrawingNameGivesItsNetlistBesideIt) {
    struct Case {
        const char* program;
        std::string netlist;
        std::string started;
    } cases[] = {
        {"Tebrix_WireA2", CrLf("NET 'SIG' J1-1 J2-1\n"), "netlist\nDRW/sample.net-mentor\r\n"},
        {"Tebrix_WireT2", kTelesisNet, "viewtel\nDRW/sample.net\r\n"},
    };
    for (const Case& c : cases) {
        CAtOnceFolder run(AtOnceProgram(c.program));
        const CTempProgramFolder& folder = run.folder;
        folder.Write("DRW/sample.drw", kDrawing);
        const tests::CProgramResult result =
            RunProgramWith(folder, c.program, {.args = {"DRW/sample.drw"}});
        EXPECT_EQ(result.exitCode, 0) << c.program;
        EXPECT_EQ(folder.Read("DRW/sample.drw"), kDrawing) << c.program;
        EXPECT_EQ(folder.Read("DRW/sample.net"), c.netlist) << c.program;
        EXPECT_EQ(platform::fs::ListFolder(folder / "DRW"),
                  (std::vector<std::string>{"sample.drw", "sample.net"}))
            << c.program;
        EXPECT_TRUE(platform::fs::ListFolder(folder / "OUT").empty()) << c.program;
        EXPECT_EQ(StartedRecord(folder, 2), c.started) << c.program;
    }
}

// A name that lands on a library or on a file the program reads: the message naming it, exit
// code 1, and nothing written (not even the options or the report).
TEST(OutputGuardE2eTest, ANameThatLandsOnAnInputIsRefused) {
    struct Case {
        const char* program;
        const char* name;
    } cases[] = {
        {"Tebrix_WireA2", "LIB/t.LB3"},       {"Tebrix_WireA2", "./x/../tmp.pto99"},
        {"Tebrix_WireA2", "./CMPNAME.TXT"},   {"Tebrix_WireA2", "OUT/../Tebrix_Drafter.INI"},
        {"Tebrix_WireA2", "OUT/link.net"},     // a hard link to "tmp.drw"
        {"Tebrix_WireA2", "LIB/listed.bin"},   // a library of the settings' list
        {"Tebrix_WireT2", "LIB/listed2.NET"},  // the same, as Telesis names its output
    };
    for (const Case& c : cases) {
        CAtOnceFolder run(AtOnceProgram(c.program));
        const CTempProgramFolder& folder = run.folder;
        const std::string library = folder.Read("Tebrix_Drafter.INI");
        folder.Write("Tebrix_Drafter.INI",
                     library + CrLf("LIB1=" + (folder / "LIB/listed.bin") +
                                    "\nLIB2=" + (folder / "LIB/listed2.net") + "\n"));
        folder.Write("tmp.pto99", "J1 1 1\r\n");
        folder.Write("LIB/listed.bin", "binary library");
        folder.Write("LIB/listed2.net", "binary library");
        ASSERT_EQ(::link((folder / "tmp.drw").c_str(), (folder / "OUT/link.net").c_str()), 0);
        const std::vector<std::string> names = {
            "tmp.drw",   "tmp.pto99",      "cmpname.txt",     "Tebrix_Drafter.INI",
            "LIB/t.LB3", "LIB/listed.bin", "LIB/listed2.net", "OUT/link.net"};
        std::vector<std::string> before;
        for (const std::string& name : names) before.push_back(folder.Read(name));

        const tests::CProgramResult result = RunProgramWith(folder, c.program, {.args = {c.name}});
        EXPECT_EQ(result.exitCode, 1) << c.name;
        const std::string refused = c.program == std::string("Tebrix_WireT2")
                                        ? "LIB/listed2.net"  // ".NET" written in lower case
                                        : c.name;
        EXPECT_EQ(
            ShownMessages(folder),
            "message: " + platform::fs::ProtectedOutputMessage(refused) + "\n" +
                "message: " + c.program +
                ": 処理を行わずに止まりました。ダイアログで操作する人がいないため、終了します。\n")
            << c.name;
        for (std::size_t i = 0; i < names.size(); ++i) {
            EXPECT_EQ(folder.Read(names[i]), before[i]) << c.name << ": " << names[i];
        }
        EXPECT_EQ(platform::fs::ListFolder(folder / "OUT"), std::vector<std::string>{"link.net"})
            << c.name;
        for (const char* none : {"Tebrix_PartNet.INI", "work/list.txt", "started.txt"}) {
            EXPECT_EQ(folder.Read(none), "<missing>") << c.name << ": " << none;
        }
    }
}

}  // namespace
}  // namespace nettools::test

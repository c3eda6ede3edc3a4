// A name passed on the command line becomes the output combo's text, and the output is written
// where that text says: run as a script runs them, the programs never write over the drawing,
// a library or a file they read. A drawing's name gives the drawing's netlist beside it; any
// other name that lands on what the program reads is refused, naming it, before the work. Every
// file of a job is judged before the first is written: one that cannot be put in place as the
// user who runs the job, or two outputs that are one file, stop the job before any output.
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

// Every file of a job is judged before the first is written, as the user who runs it: with the
// program folder a root's (0755, so "buhind.tmp" cannot be put there), "OUT" and "work" the
// user's and the settings file a link to a file the user may write, each program that runs at
// once names the file it cannot write and ends with exit code 2 before it has touched any output:
// the earlier outputs, the settings and the report are as they were, and no viewer is started.
// (The Telesis program makes its busy marker in the program folder first, and says so.)
TEST(OutputGuardE2eTest, AFileThatCannotBePutInPlaceStopsTheJobBeforeAnyOutput) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
    struct Case {
        const char* program;
        const char* refused;
        const char* message;
    } cases[] = {
        {"Tebrix_WireA2", "buhind.tmp", "の書き込みに失敗しました"},
        {"Tebrix_WireB2", "buhind.tmp", "の書き込みに失敗しました"},
        {"Tebrix_Bom2", "buhind.tmp", "の書き込みに失敗しました"},
        {"Tebrix_WireT2", "watch.wch", "のｵｰﾌﾟﾝに失敗しました"},
    };
    for (const Case& c : cases) {
        const CAtOnceProgram& program = AtOnceProgram(c.program);
        CAtOnceFolder run(program);
        const CTempProgramFolder& folder = run.folder;
        const CTempFolder home("tebrix-nobody-home");
        run.WriteEarlierOutputs();
        folder.Write("conf/Tebrix_PartNet.INI", "[Option]\r\nUsePWRSYM=0\r\n");
        ASSERT_EQ(::symlink("conf/Tebrix_PartNet.INI", (folder / "Tebrix_PartNet.INI").c_str()), 0);
        ASSERT_TRUE(platform::fs::MakeFolders(folder / "work"));
        for (const std::string& mine : {home.Path(), folder / "OUT", folder / "work",
                                        folder / "conf", folder / "conf/Tebrix_PartNet.INI"}) {
            ASSERT_EQ(::chown(mine.c_str(), tests::kNobody, tests::kNobody), 0) << mine;
        }
        for (const std::string& name : program.outputs)
            ASSERT_EQ(::chown((folder / name).c_str(), tests::kNobody, tests::kNobody), 0);
        ASSERT_EQ(::chmod(folder.Path().c_str(), 0755), 0);

        const tests::CProgramResult result = RunProgramAsNobody(folder, c.program, home.Path());
        EXPECT_EQ(result.exitCode, 2) << c.program;
        EXPECT_EQ(ShownMessages(folder), "message: ﾌｧｲﾙ " + (folder / c.refused) + c.message + "\n")
            << c.program;
        std::vector<std::string> earlier;
        for (const std::string& name : program.outputs) {
            EXPECT_EQ(folder.Read(name), "earlier\r\n") << c.program << ": " << name;
            earlier.push_back(platform::fs::FileName(name));
        }
        EXPECT_EQ(platform::fs::ListFolder(folder / "OUT"), earlier) << c.program;
        EXPECT_EQ(platform::fs::ListFolder(folder / "work"), std::vector<std::string>{})
            << c.program;
        EXPECT_EQ(folder.Read("conf/Tebrix_PartNet.INI"), "[Option]\r\nUsePWRSYM=0\r\n")
            << c.program;
        EXPECT_EQ(folder.Read("started.txt"), "<missing>") << c.program;
    }
}

// Two outputs of one job that are one file (both names linked to it, or a name the job makes
// twice): the job names both and stops before either is written, the file as it was. For the
// fixed names of a program that runs at once that is a file that cannot be written (exit code
// 2); a name given on the command line is refused (1).
TEST(OutputGuardE2eTest, TwoOutputsThatAreOneFileAreRefusedBeforeEither) {
    struct Case {
        const char* program;
        std::vector<const char*> linked;  // names in "OUT" linked to "x/shared"
        std::vector<std::string> args;
        int exitCode;
        std::string message;  // "{}" is the program folder
    } cases[] = {
        {"Tebrix_WireB2",
         {"abc.net", "abc.nxt"},
         {},
         2,
         "ファイル {}OUT/abc.net（リンク先 {}OUT/../x/shared） と {}OUT/abc.nxt（リンク先 "
         "{}OUT/../x/shared） は同じファイルのため、両方には書き込めません。"},
        {"Tebrix_WireA2",
         {"abc.net", "abc.netpart"},
         {},
         2,
         "ファイル {}OUT/abc.net（リンク先 {}OUT/../x/shared） と {}OUT/abc.netpart（リンク先 "
         "{}OUT/../x/shared） は同じファイルのため、両方には書き込めません。"},
        {"Tebrix_Bom2",
         {"abc.part", "abc.partpart"},
         {},
         2,
         "ファイル {}OUT/abc.part（リンク先 {}OUT/../x/shared） と {}OUT/abc.partpart（リンク先 "
         "{}OUT/../x/shared） は同じファイルのため、両方には書き込めません。"},
        // The netlist "OUT/x.f" and its work file, the same name.
        {"Tebrix_WireA2",
         {},
         {"OUT/x.f"},
         1,
         "ファイル OUT/x.f と OUT/x.f は同じファイルのため、両方には書き込めません。\n"
         "message: Tebrix_WireA2: 処理を行わずに止まりました。ダイアログで操作する人がいないため、"
         "終了します。"},
    };
    for (const Case& c : cases) {
        CAtOnceFolder run(AtOnceProgram(c.program));
        const CTempProgramFolder& folder = run.folder;
        folder.Write("x/shared", "shared\r\n");
        for (const char* name : c.linked) {
            ASSERT_EQ(::symlink("../x/shared", (folder / ("OUT/" + std::string(name))).c_str()), 0);
        }
        const std::vector<std::string> before = platform::fs::ListFolder(folder / "OUT");
        const tests::CProgramResult result = RunProgramWith(folder, c.program, {.args = c.args});
        EXPECT_EQ(result.exitCode, c.exitCode) << c.program;
        std::string message = c.message;
        for (std::size_t at; (at = message.find("{}")) != std::string::npos;)
            message.replace(at, 2, folder.Path());
        EXPECT_EQ(ShownMessages(folder), "message: " + message + "\n") << c.program;
        EXPECT_EQ(folder.Read("x/shared"), "shared\r\n") << c.program;
        EXPECT_EQ(platform::fs::ListFolder(folder / "OUT"), before) << c.program;
        for (const char* none : {"Tebrix_PartNet.INI", "work/list.txt", "started.txt"}) {
            EXPECT_EQ(folder.Read(none), "<missing>") << c.program << ": " << none;
        }
    }
}

}  // namespace
}  // namespace nettools::test

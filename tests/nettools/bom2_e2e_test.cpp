// Tebrix_Bom2 run as a program, with a stand-in for `riziv` and then with the real `riziv`
// and a stand-in for the text viewer: the parts list and the report compared with bytes
// worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "partsdrawing.h"
#include "platform/fs/filemessages.h"
#include "programrun.h"

namespace nettools::test {
namespace {

class Bom2Test : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.AddProgram("Tebrix_Bom2"));
        folder.Write("LIB/p.LB3", kPartsLibrary);
        // The first library cannot be read: the parts-list programs report it and go on.
        folder.Write("Tebrix_Drafter.INI", CrLf("[Library]\nLIB0=" + (folder / "LIB/none.LB3") +
                                                "\nLIB1=" + (folder / "LIB/p.LB3") + "\n"));
        folder.Write("tmp.drw", PartsDrawing());
    }
    int Run() { return RunProgram(folder, "Tebrix_Bom2"); }

    CTempProgramFolder folder;
};

// Run from a script, the job waits for `riziv` and its exit code counts: a stand-in that
// records the hand-over and the parts file, then, as `riziv` does, writes the report and
// consumes its input and ends with 0, or writes nothing and ends with 2 (the report could not be
// written). After a failure the hand-over is the job's again: the parts file and "buhind.tmp"
// are removed, and the earlier report stays.
TEST_F(Bom2Test, HandsTheListToRizivAndCountsItsExitCode) {
    for (int rizivExit : {0, 2}) {
        const std::string record =
            "{ echo riziv; cat \"$dir/buhind.tmp\" \"$dir/OUT/abc.partpart\"; } > "
            "\"$dir/started.txt\"\n";
        const std::string report = rizivExit == 0
                                       ? "echo report > \"$dir/OUT/abc.part\"\n"
                                         "rm \"$dir/OUT/abc.partpart\" \"$dir/buhind.tmp\"\n"
                                       : "";
        InstallStandIn(folder, "riziv",
                       "#!/bin/sh\ndir=$(dirname \"$0\")\n" + record + report + "exit " +
                           std::to_string(rizivExit) + "\n");
        folder.Write("OUT/abc.part", "earlier report\r\n");

        EXPECT_EQ(Run(), rizivExit);
        EXPECT_EQ(folder.Read("started.txt"),
                  "riziv\n" + (folder / "OUT/abc.part") + "\r\n" + kPartsLines);
        EXPECT_EQ(folder.Read("OUT/abc.part"), rizivExit == 0 ? "report\n" : "earlier report\r\n");
        EXPECT_EQ(platform::fs::ListFolder(folder / "OUT"), std::vector<std::string>{"abc.part"});
        EXPECT_EQ(folder.Read("buhind.tmp"), "<missing>");
        EXPECT_EQ(ShownMessages(folder), "message: ﾌｧｲﾙ \"" + (folder / "LIB/none.LB3") +
                                             "\" の読み込みに失敗しました\n"
                                             "message: 処理が終わりました\n"
                                             "message: 部品表を表示します。\n");
    }
}

// The report cannot be written: a folder stands under its name, or the disk takes no file
// beyond 100 bytes (the work file, 84 bytes, the parts list, 73, and the hand-over fit; the
// report, with its header and its padded lines, does not). The folder is found before the build
// and named; the full disk only when `riziv` writes, and `riziv` names the report. Either way
// the job ends with exit code 2, the earlier report stays whole, and neither the parts file nor
// the hand-over nor a temporary is left behind.
TEST_F(Bom2Test, AReportThatCannotBeWrittenIsTold) {
    for (const bool fullDisk : {false, true}) {
        CTempProgramFolder own;
        ASSERT_TRUE(own.AddProgram("Tebrix_Bom2"));
        ASSERT_TRUE(own.AddProgram("riziv"));
        InstallStandIn(own, "report");
        WriteLibrary(own, "p.LB3", kPartsLibrary);
        own.Write("tmp.drw", PartsDrawing());
        if (fullDisk) {
            own.Write("OUT/abc.part", "earlier report\r\n");
        } else {
            ASSERT_TRUE(platform::fs::MakeFolders(own / "OUT/abc.part"));
        }

        EXPECT_EQ(
            RunProgram(own, "Tebrix_Bom2", fullDisk ? std::optional<rlim_t>(100) : std::nullopt), 2)
            << fullDisk;
        EXPECT_EQ(ShownMessages(own), fullDisk
                                          ? "message: 処理が終わりました\n"
                                            "message: 部品表を表示します。\n"
                                            "message: ﾌｧｲﾙｵｰﾌﾟﾝｴﾗｰ\\nファイル " +
                                                (own / "OUT/abc.part") + " に書き込めません。\n"
                                          : "message: " +
                                                platform::fs::NotRegularFileMessage(
                                                    own / "OUT/abc.part", own / "OUT/abc.part") +
                                                "\n")
            << fullDisk;
        if (fullDisk) {
            EXPECT_EQ(own.Read("OUT/abc.part"), "earlier report\r\n");
        } else {
            EXPECT_TRUE(platform::fs::IsFolder(own / "OUT/abc.part"));
        }
        EXPECT_EQ(platform::fs::ListFolder(own / "OUT"), std::vector<std::string>{"abc.part"});
        EXPECT_EQ(own.Read("buhind.tmp"), "<missing>");
        EXPECT_EQ(own.Read("started.txt"), "<missing>");  // no report shown
    }
}

// One output, one name: whatever keeps the parts list from being made, the line names the report
// the user knows, "OUT/abc.part", never the parts file "OUT/abc.partpart" that `riziv` makes it
// from: no folder "OUT" (found before anything is written), and a disk that takes no byte (the
// work file fails first). Exit code 2, no viewer, nothing left in "OUT".
TEST_F(Bom2Test, EveryFailureOfTheListNamesTheReport) {
    const struct {
        const char* what;
        bool outThere;
        std::optional<rlim_t> fileSizeLimit;
        const char* failed;
    } cases[] = {
        {"no folder OUT", false, std::nullopt, "のｵｰﾌﾟﾝに失敗しました"},
        {"no room for a byte", true, 0, "の書き込みに失敗しました"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(folder / "OUT");
        if (c.outThere) {
            ASSERT_TRUE(platform::fs::MakeFolders(folder / "OUT"));
        }
        EXPECT_EQ(RunProgram(folder, "Tebrix_Bom2", c.fileSizeLimit), 2);
        const std::string shown = ShownMessages(folder);
        const std::string line = "message: ﾌｧｲﾙ " + (folder / "OUT/abc.part") + c.failed + "\n";
        EXPECT_EQ(shown.substr(shown.size() - std::min(shown.size(), line.size())), line) << shown;
        EXPECT_EQ(folder.Read("started.txt"), "<missing>");
        if (c.outThere) {
            EXPECT_EQ(platform::fs::ListFolder(folder / "OUT").size(), 0u);
        }
    }
}

// A library cut off inside the block of the supply part PWR14, as "LIB/Logic74.lb3" cut at 9,196
// bytes is: the part is not made, so the drawing's PWR14 finds no library part and is reported
// by name, with exit code 2, instead of being listed as a package that takes its package's
// reference. Nothing is handed to `riziv`; the earlier report stays. Whole, the library lists
// the package and leaves its supply part out.
TEST_F(Bom2Test, APartCutOffItsLibraryIsReportedByName) {
    InstallStandIn(folder, "riziv");
    const std::string pwr14 =
        "+COMP,N:PWR14\r\nD:0,X:2,Y:6,B:1\r\nR:U\r\n"
        "+PIN,N:VCC,L:T1,T:,M:14,-PIN\r\n+PIN,N:GND,L:B1,T:,M:7,-PIN\r\n-COMP\r\n";
    CDrwBuilder drw;
    drw.Page();
    drw.Part({.x = 100, .y = 100, .library = "INV", .name = "74HC04", .ref = "U1"});
    drw.Part({.x = 200, .y = 100, .library = "INV", .name = "74HC04", .ref = "U1", .block = 1});
    drw.Part({.x = 300, .y = 100, .library = "PWR14", .name = "PWR14", .ref = "U1"});
    folder.Write("tmp.drw", drw.PadTo(30).Bytes());
    folder.Write("OUT/abc.part", "earlier report\r\n");
    const std::string libraryFailure =
        "message: ﾌｧｲﾙ \"" + (folder / "LIB/none.LB3") + "\" の読み込みに失敗しました\n";

    folder.Write("LIB/p.LB3", kPartsLibrary + pwr14.substr(0, 26));  // "...D:0,X:2,Y:6"
    EXPECT_EQ(Run(), 2);
    EXPECT_EQ(ShownMessages(folder), libraryFailure +
                                         "message: 回路図ﾃﾞｰﾀに必要な部品ﾗｲﾌﾞﾗﾘが見つかりません"
                                         "\\n部品 PWR14 (参照名 U1)\n");
    EXPECT_EQ(folder.Read("OUT/abc.part"), "earlier report\r\n");
    EXPECT_EQ(platform::fs::ListFolder(folder / "OUT"), std::vector<std::string>{"abc.part"});
    EXPECT_EQ(folder.Read("started.txt"), "<missing>");

    folder.Write("LIB/p.LB3", kPartsLibrary + pwr14);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(folder.Read("OUT/abc.partpart"), CrLf("74HC04 U1\n74HC04 U1\n"));
}

// `riziv` groups the lines by part name in order of first appearance and lists each reference
// once (kPartsReport).
TEST_F(Bom2Test, RizivMakesTheReport) {
    ASSERT_TRUE(folder.AddProgram("riziv"));
    InstallStandIn(folder, "report");
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(StartedRecord(folder), "report " + (folder / "OUT/abc.part") + "\n");
    EXPECT_EQ(folder.Read("OUT/abc.part"), kPartsReport);
    EXPECT_EQ(folder.Read("OUT/abc.partpart"), "<missing>");
    EXPECT_EQ(folder.Read("buhind.tmp"), "<missing>");
}

// A drawing that cannot be read ends the program with the reader's message and exit code 2;
// the previous report stays as it was and `riziv` is not started.
TEST_F(Bom2Test, ReaderFailureKeepsThePreviousReport) {
    InstallStandIn(folder, "riziv");
    folder.Write("OUT/abc.part", "previous report\r\n");
    folder.Write("tmp.drw", CDrwBuilder().Page().Part({.library = "NONE"}).Bytes());
    EXPECT_EQ(Run(), 2);
    EXPECT_EQ(ShownMessages(folder), "message: ﾌｧｲﾙ \"" + (folder / "LIB/none.LB3") +
                                         "\" の読み込みに失敗しました\n"
                                         "message: 回路図ﾃﾞｰﾀに必要な部品ﾗｲﾌﾞﾗﾘが見つかりません"
                                         "\\n部品 NONE (参照名 )\n");
    EXPECT_EQ(folder.Read("OUT/abc.part"), "previous report\r\n");
    EXPECT_EQ(folder.Read("OUT/abc.partpart"), "<missing>");
    EXPECT_EQ(folder.Read("buhind.tmp"), "<missing>");
    EXPECT_EQ(folder.Read("started.txt"), "<missing>");
}

}  // namespace
}  // namespace nettools::test

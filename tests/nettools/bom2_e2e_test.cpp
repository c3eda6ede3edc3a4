// Tebrix_Bom2 run as a program, with a stand-in for `riziv` and then with the real `riziv`
// and a stand-in for the text viewer: the parts list and the report compared with bytes
// worked out by hand.
#include <gtest/gtest.h>

#include "partsdrawing.h"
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

TEST_F(Bom2Test, HandsTheListToRiziv) {
    InstallStandIn(folder, "riziv");
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(folder.Read("OUT/abc.partpart"), kPartsLines);
    EXPECT_EQ(folder.Read("OUT/abc.part"), "<missing>");
    EXPECT_EQ(StartedRecord(folder, 2), "riziv\n" + (folder / "OUT/abc.part") + "\r\n");
    EXPECT_EQ(ShownMessages(folder), "message: ﾌｧｲﾙ \"" + (folder / "LIB/none.LB3") +
                                         "\" の読み込みに失敗しました\n"
                                         "message: 処理が終わりました\n"
                                         "message: 部品表を表示します。\n");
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

// Tebrix_WireT2 run as a program: copied into a temporary program folder with a drawing, a
// library and the settings, run unattended, its files compared with bytes worked out by hand.
#include <gtest/gtest.h>

#include "platform/text/cp932.h"
#include "programrun.h"
#include "telesisdrawing.h"

namespace nettools::test {
namespace {

using platform::text::Sjis;

class WireT2Test : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.AddProgram("Tebrix_WireT2"));
        for (const char* viewer : {"viewtel", "list"}) InstallStandIn(folder, viewer);
        WriteLibrary(folder, "t.LB3", kTelesisLibrary);
        folder.Write("cmpname.txt", "board.drw");  // the drawing's title, as the editor writes it
        folder.Write("tmp.drw", TelesisDrawing());
        folder.Write("tmp.pto99", TelesisPinTable());
    }
    int Run() { return RunProgram(folder, "Tebrix_WireT2"); }

    CTempProgramFolder folder;
};

// The netlist goes to "OUT" under the drawing's name; then, with CSVMODE=1 in the settings, the
// CSV form replaces it after the overwrite question (answered with its default, Yes).
TEST_F(WireT2Test, WritesTheNetlistAndItsCsvForm) {
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(folder.Read("OUT/board.net"), kTelesisNet);
    EXPECT_EQ(StartedRecord(folder, 2), "viewtel\n" + (folder / "OUT/board.net") + "\r\n");
    EXPECT_EQ(folder.Read("work/list.txt"), CrLf("\n\n\n\n" + Sjis("データチェック結果 OK.")));
    EXPECT_EQ(ShownMessages(folder),
              "message: 処理が終了しました。\\n\\nﾈｯﾄﾘｽﾄ　を表示します。   \n");
    EXPECT_EQ(folder.Read("watch.wch"), "<missing>");
    // The options go to the settings file of the current folder; the histories do not.
    const std::string settings = folder.Read("Tebrix_PartNet.INI");
    EXPECT_NE(settings.find("UsePWRSYM=1"), std::string::npos);
    EXPECT_EQ(settings.find("Recent"), std::string::npos);

    platform::fs::RemoveFile(folder / "started.txt");
    folder.Write("Tebrix_PartNet.INI", CrLf("[Option]\nCSVMODE=1\n"));
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(folder.Read("OUT/board.net"), kTelesisCsv);
    EXPECT_EQ(ShownMessages(folder),
              "message: ﾌｧｲﾙが既に存在します。上書きしますか？\n"
              "message: 処理が終了しました。\\n\\nﾈｯﾄﾘｽﾄ　を表示します。   \n");
    EXPECT_EQ(StartedRecord(folder, 2), "viewtel\n" + (folder / "OUT/board.net") + "\r\n");
}

// Unattended, every failure ends the program by itself with a non-zero exit code, and the busy
// marker is gone whatever the way out.
TEST_F(WireT2Test, FailuresEndWithNonZeroExitCodes) {
    folder.Write("tmp.drw", CDrwBuilder().Page().Part({.library = "NOPIN", .ref = "U1"}).Bytes());
    EXPECT_EQ(Run(), 3);  // data error
    EXPECT_EQ(StartedRecord(folder), "list\n");
    EXPECT_EQ(folder.Read("OUT/board.net"), "<missing>");
    EXPECT_EQ(folder.Read("watch.wch"), "<missing>");

    platform::fs::RemoveFile(folder / "tmp.drw");
    EXPECT_EQ(Run(), 2);  // the writer's own failure
    EXPECT_EQ(ShownMessages(folder),
              "message: ﾌｧｲﾙ " + (folder / "tmp.drw") + "のｵｰﾌﾟﾝに失敗しました\n");
    EXPECT_EQ(folder.Read("watch.wch"), "<missing>");

    platform::fs::RemoveFile(folder / "cmpname.txt");
    EXPECT_EQ(Run(), 1);  // no output name: the dialog would wait for the user
    EXPECT_EQ(folder.Read("watch.wch"), "<missing>");
}

}  // namespace
}  // namespace nettools::test

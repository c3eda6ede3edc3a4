// Tebrix_WireA2 run as a program: copied into a temporary program folder with a drawing, a
// library and the settings, run unattended, its files compared with bytes worked out by hand.
#include <gtest/gtest.h>

#include "platform/text/cp932.h"
#include "programrun.h"

namespace nettools::test {
namespace {

using platform::text::Sjis;

class WireA2Test : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.AddProgram("Tebrix_WireA2"));
        for (const char* viewer : {"netlist", "list"}) InstallStandIn(folder, viewer);
        folder.Write("LIB/t.LB3", kTestLibrary);
        folder.Write("Tebrix_Drafter.INI",
                     CrLf("[Library]\nLIB0=" + (folder / "LIB/t.LB3") + "\n"));
        folder.Write("cmpname.txt", "test.drw");
    }

    int Run() { return RunProgram(folder, "Tebrix_WireA2"); }
    std::string Started() { return StartedRecord(folder); }
    std::string Messages() { return ShownMessages(folder); }

    CTempProgramFolder folder;
};

// Two pages: a net of seven pins named by a label, one of five unnamed pins, a tag that joins
// the pages, two GND symbols naming a net without a wire between them, a VCC symbol on a pin of
// its own, and a pin-number change.
TEST_F(WireA2Test, WritesTheNetlist) {
    CDrwBuilder drw;
    drw.Page().Wire(0, 0, 600, 0).Label(0, 0, "SIG");
    for (int i = 0; i < 7; ++i) {
        drw.Part({.x = 100 * i + 20,
                  .y = 0,
                  .library = "CONN",
                  .name = "HDR",
                  .ref = "J" + std::to_string(i + 1)});
    }
    drw.Wire(600, 100, 700, 100).Tag(700, 100, "CLK");
    drw.Part({.x = 620, .y = 100, .library = "CONN", .name = "HDR", .ref = "J8"});
    drw.Part({.x = 300, .y = 300, .library = "R", .name = "10k", .ref = "R1"});
    drw.Part({.x = 280, .y = 290, .library = "GND"});
    drw.Part({.x = 320, .y = 290, .library = "VCC", .name = "VCC"});
    drw.Page().Tag(100, 200, "CLK").Wire(140, 200, 240, 200);
    drw.Part({.x = 260, .y = 200, .library = "CONN", .name = "HDR", .ref = "J9"});
    drw.Part({.x = 300, .y = 300, .library = "R", .name = "4.7k", .ref = "R2"});
    drw.Part({.x = 280, .y = 290, .library = "GND"});
    drw.Wire(0, 1000, 400, 1000);
    for (int i = 0; i < 5; ++i) {
        drw.Part({.x = 100 * i + 20,
                  .y = 1000,
                  .library = "CONN",
                  .name = "TP",
                  .ref = "K" + std::to_string(i + 1)});
    }
    folder.Write("tmp.drw", drw.PadTo(30).Bytes());
    folder.Write("tmp.pto99", "J9 1 2\r\n");

    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(folder.Read("OUT/abc.net"), CrLf("NET 'CLK' J8-1 J9-2\n"
                                               "NET 'GND' R1-1 R2-1\n"
                                               "NET 'N00001' K1-1 K2-1 K3-1 K4-1 K5-1\n"
                                               "NET 'N00001'\n"
                                               "NET 'SIG' J1-1 J2-1 J3-1 J4-1 J5-1\n"
                                               "NET 'SIG' J6-1 J7-1\n"));
    EXPECT_EQ(folder.Read("buhind.tmp"), (folder / "OUT/abc.net-mentor") + "\r\n");
    EXPECT_EQ(folder.Read("work/list.txt"), CrLf("\n\n\n\n" + Sjis("データチェック結果 OK.")));
    EXPECT_EQ(Started(), "netlist\n" + (folder / "OUT/abc.net-mentor") + "\r\n");
    EXPECT_EQ(Messages(), "message: 処理が終了しました。\\n\\nﾈｯﾄﾘｽﾄ　を表示します。   \n");
    for (const char* gone : {"OUT/abc.f", "OUT/abc.netpart", "OUT/abc.net2"}) {
        EXPECT_EQ(folder.Read(gone), "<missing>") << gone;
    }
    // The options go to the settings file of the current folder; the histories do not.
    EXPECT_EQ(folder.Read("Tebrix_PartNet.INI").find("Recent"), std::string::npos);
    EXPECT_NE(folder.Read("Tebrix_PartNet.INI").find("UsePWRSYM=1"), std::string::npos);
}

TEST_F(WireA2Test, DataErrorStartsList) {
    CDrwBuilder drw;
    drw.Page().Part({.x = 60, .y = 300, .library = "NOPIN", .name = "IC", .ref = "U1"});
    folder.Write("tmp.drw", drw.PadTo(30).Bytes());
    folder.Write("OUT/abc.net", "old");

    EXPECT_EQ(Run(), 3);
    EXPECT_EQ(folder.Read("OUT/abc.net"), "<missing>");
    EXPECT_EQ(folder.Read("buhind.tmp"), "<missing>");
    EXPECT_EQ(folder.Read("work/list.txt"),
              CrLf(Sjis("【***データチェックエラーリスト***】\n\n"
                        "●ピン番がありません [部品名] IC [参照名] U1 [ピン番] ﾋﾟﾝ番なし "
                        "[ピン名] B [XY座標] 40 300 [ページ] 1\n\n\n\n")));
    EXPECT_EQ(Started(), "list\n");
    EXPECT_EQ(Messages(),
              "message: ﾌｧｲﾙが既に存在します。上書きしますか？\n"
              "message: データエラーです。ネットリストは出力されません。\n");
}

}  // namespace
}  // namespace nettools::test

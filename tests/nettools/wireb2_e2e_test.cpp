// Tebrix_WireB2 run as a program: copied into a temporary program folder with a drawing, the
// libraries and the settings, run unattended, its files compared with bytes worked out by hand.
#include <gtest/gtest.h>

#include "nativedrawing.h"
#include "platform/text/cp932.h"
#include "programrun.h"

namespace nettools::test {
namespace {

using platform::text::Sjis;

class WireB2Test : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.AddProgram("Tebrix_WireB2"));
        for (const char* viewer : {"wireshow", "list"}) InstallStandIn(folder, viewer);
        WriteNativeLibraries(folder);
        folder.Write("tmp.drw", NativeDrawing());
        folder.Write("tmp.pto99", "J10 1 2\r\n");
    }
    int Run() { return RunProgram(folder, "Tebrix_WireB2"); }

    CTempProgramFolder folder;
};

// The two-page drawing with power, ground, power-symbol, tagged and unnamed nets: "netoption.txt"
// is missing, so the codes are the multilayer ones of the program at once (10, 40), and the file
// is left behind empty. The companion's path goes to `wireshow`.
TEST_F(WireB2Test, WritesTheBinaryNetlistAndItsCompanion) {
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(folder.Read("OUT/abc.net"), NativeNetlist(10, 40));
    EXPECT_EQ(folder.Read("OUT/abc.nxt"), kNativeCompanion);
    EXPECT_EQ(folder.Read("buhind.tmp"), (folder / "OUT/abc.nxt") + "\r\n");
    EXPECT_EQ(StartedRecord(folder, 2), "wireshow\n" + (folder / "OUT/abc.nxt") + "\r\n");
    EXPECT_EQ(ShownMessages(folder),
              "message: 処理が終了しました。\\n\\nﾈｯﾄﾘｽﾄ　を表示します。   \n");
    EXPECT_EQ(folder.Read("work/list.txt"), CrLf("\n\n\n\n" + Sjis("データチェック結果 OK.")));
    EXPECT_EQ(folder.Read("netoption.txt"), "");
    for (const char* gone : {"OUT/abc.f", "OUT/abc.netpart", "watch.wch"}) {
        EXPECT_EQ(folder.Read(gone), "<missing>") << gone;
    }
    // It neither fills the dialog nor touches the settings.
    EXPECT_EQ(folder.Read("Tebrix_PartNet.INI"), "<missing>");

    folder.Write("netoption.txt", "1");
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(folder.Read("OUT/abc.net"), NativeNetlist(1, 2));
}

// A data error removes the earlier netlist and its companion together, as a stop between the
// renames would leave them: no ".nxt" stays without the netlist it belongs to.
TEST_F(WireB2Test, ADataErrorRemovesTheNetlistWithItsCompanion) {
    folder.Write("OUT/abc.net", "earlier netlist");
    folder.Write("OUT/abc.nxt", "earlier companion\r\n");
    folder.Write("tmp.drw", CDrwBuilder().Page().Part({.library = "NOPIN", .ref = "U1"}).Bytes());
    EXPECT_EQ(Run(), 3);
    EXPECT_EQ(ShownMessages(folder), "message: データエラーです。ネットリストは出力されません。\n");
    EXPECT_TRUE(platform::fs::ListFolder(folder / "OUT").empty());
    EXPECT_EQ(folder.Read("buhind.tmp"), "<missing>");
}

// A netlist the format cannot hold (a net label of 19 bytes) after a good run: the earlier
// netlist and its companion go together, so that neither stands as if it were this drawing's
// and no companion stands without its netlist.
TEST_F(WireB2Test, ARefusedNetlistRemovesTheEarlierPairTogether) {
    ASSERT_EQ(Run(), 0);
    ASSERT_EQ(folder.Read("OUT/abc.nxt"), kNativeCompanion);
    CDrwBuilder longName;
    longName.Page().Wire(0, 0, 100, 0).Label(50, 0, "DISCHARGE_LONG_NAME");
    longName.Part({.x = 20, .y = 0, .library = "CONN", .ref = "J1"});
    longName.Part({.x = 120, .y = 0, .library = "CONN", .ref = "J2"});
    folder.Write("tmp.drw", longName.Bytes());
    platform::fs::RemoveFile(folder / "started.txt");
    EXPECT_EQ(Run(), 2);
    EXPECT_EQ(ShownMessages(folder),
              "message: ネット名 \"DISCHARGE_LONG_NAME\" が 16 バイトを超えています。"
              "ネットリストは出力されません。\n");
    EXPECT_TRUE(platform::fs::ListFolder(folder / "OUT").empty());
    EXPECT_EQ(folder.Read("started.txt"), "<missing>");
}

// Unattended, every failure ends the program by itself with a non-zero exit code and its one
// message; no viewer is started.
TEST_F(WireB2Test, FailuresEndWithNonZeroExitCodes) {
    folder.Write("tmp.drw", CDrwBuilder().Page().Part({.library = "NOPIN", .ref = "U1"}).Bytes());
    EXPECT_EQ(Run(), 3);  // data error
    EXPECT_EQ(StartedRecord(folder), "list\n");
    EXPECT_EQ(folder.Read("OUT/abc.net"), "<missing>");

    platform::fs::RemoveFile(folder / "started.txt");
    CDrwBuilder longPin;
    longPin.Page().Wire(0, 0, 100, 0);
    longPin.Part({.x = 20, .y = 0, .library = "CONN", .ref = "J1"});
    longPin.Part({.x = 120, .y = 0, .library = "CONN", .ref = "J2"});
    folder.Write("tmp.drw", longPin.Bytes());
    folder.Write("tmp.pto99", "J2 1 123456789\r\n");  // a pin number of 9 bytes
    EXPECT_EQ(Run(), 2);
    EXPECT_EQ(ShownMessages(folder),
              "message: 部品 \"J2\" のピン番 \"123456789\" が 8 バイトを超えています。"
              "ネットリストは出力されません。\n");
    EXPECT_EQ(folder.Read("OUT/abc.net"), "<missing>");

    platform::fs::RemoveFile(folder / "tmp.drw");
    EXPECT_EQ(Run(), 2);  // the builder's own failure
    EXPECT_EQ(ShownMessages(folder),
              "message: ﾌｧｲﾙ " + (folder / "tmp.drw") + "のｵｰﾌﾟﾝに失敗しました\n");
    EXPECT_EQ(folder.Read("started.txt"), "<missing>");
}

}  // namespace
}  // namespace nettools::test

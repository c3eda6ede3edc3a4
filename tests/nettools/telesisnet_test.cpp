#include "nettools/telesis/telesisnet.h"

#include <gtest/gtest.h>

#include "nettools/core/netbuildrun.h"
#include "platform/text/cp932.h"
#include "telesisdrawing.h"

namespace nettools::test {
namespace {

using platform::text::Sjis;

// The Telesis programs' builder: generation B libraries, loading stops at a failed library,
// wires are not cut at power-part pins.
const CNetBuildSettings kTelesis{ECodeGeneration::B, ELibraryFailure::Stop, false};

class BuildTelesisNetTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::fs::MakeFolders(folder / "work");
        WriteLibrary(folder, "t.LB3", kTelesisLibrary);
    }
    bool Build(const std::string& drw, bool csv, const std::string& output = "OUT/t.net") {
        folder.Write("tmp.drw", drw);
        return BuildTelesisNet(folder / "tmp.drw", folder / output, kTelesis, true, csv,
                               folder / "work/list.txt", ok, host);
    }

    CTempProgramFolder folder;
    CRecordingHost host;
    int ok = -1;
};

TEST_F(BuildTelesisNetTest, TelesisAndCsvForms) {
    folder.Write("tmp.pto99", TelesisPinTable());
    ASSERT_TRUE(Build(TelesisDrawing(), false));
    EXPECT_EQ(folder.Read("OUT/t.net"), kTelesisNet);
    EXPECT_EQ(ok, 1);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(folder.Read("work/list.txt"), CrLf("\n\n\n\n" + Sjis("データチェック結果 OK.")));

    ASSERT_TRUE(Build(TelesisDrawing(), true));
    EXPECT_EQ(folder.Read("OUT/t.net"), kTelesisCsv);
}

// Without a net of two pins: the section lines alone, or nothing; the pin-number table is never
// asked for, so it is not created.
TEST_F(BuildTelesisNetTest, NoNets) {
    const std::string drw = CDrwBuilder().Page().Part({.x = 20, .library = "CONN"}).Bytes();
    ASSERT_TRUE(Build(drw, false));
    EXPECT_EQ(folder.Read("OUT/t.net"), "$NETS\r\n$END\r\n");
    ASSERT_TRUE(Build(drw, true));
    EXPECT_EQ(folder.Read("OUT/t.net"), "");
    EXPECT_EQ(folder.Read("tmp.pto99"), "<missing>");
}

// A data error clears the ok flag but the netlist is written whole; the report has no OK line.
TEST_F(BuildTelesisNetTest, DataErrorKeepsWriting) {
    CDrwBuilder drw;
    drw.Page().Wire(0, 0, 100, 0);
    drw.Part({.x = 20, .library = "CONN", .ref = "J1"})
        .Part({.x = 120, .library = "CONN", .ref = "J2"});
    drw.Part({.x = 60, .y = 300, .library = "NOPIN", .name = "IC", .ref = "U1"});
    ASSERT_TRUE(Build(drw.Bytes(), false));
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(folder.Read("OUT/t.net"), CrLf("$NETS\nN00001;   J1.1 J2.1 \n$END\n"));
    EXPECT_EQ(folder.Read("work/list.txt").find(Sjis("データチェック結果 OK.")), std::string::npos);
}

TEST_F(BuildTelesisNetTest, FailuresLeaveTheOkFlag) {
    // The drawing cannot be read: its message, nothing written.
    EXPECT_FALSE(BuildTelesisNet(folder / "none.drw", folder / "OUT/t.net", kTelesis, true, false,
                                 folder / "work/list.txt", ok, host));
    EXPECT_EQ(host.messages,
              std::vector<std::string>{"ﾌｧｲﾙ " + (folder / "none.drw") + "のｵｰﾌﾟﾝに失敗しました"});
    EXPECT_EQ(folder.Read("OUT/t.net"), "<missing>");
    // The output cannot be created: stopped before the report is written.
    host.messages.clear();
    EXPECT_FALSE(Build(TelesisDrawing(), false, "NOFOLDER/t.net"));
    EXPECT_EQ(host.messages, std::vector<std::string>{"ﾌｧｲﾙ " + (folder / "NOFOLDER/t.net") +
                                                      "のｵｰﾌﾟﾝに失敗しました"});
    EXPECT_EQ(folder.Read("work/list.txt"), "<missing>");
    EXPECT_EQ(ok, -1);
}

TEST(TelesisLinesTest, FourPinsALine) {
    auto pins = [](int n) {
        std::vector<NetPin> v;
        for (int i = 1; i <= n; ++i) v.push_back({"U" + std::to_string(i), std::to_string(i)});
        return v;
    };
    struct Case {
        int pins;
        std::string lines;
    } cases[] = {
        {2, "S;   U1.1 U2.2 \n"},
        {4, "S;   U1.1 U2.2 U3.3 U4.4 \n"},
        {5, "S;   U1.1 U2.2 U3.3 U4.4 ,\n     U5.5 \n"},
        {8, "S;   U1.1 U2.2 U3.3 U4.4 ,\n     U5.5 U6.6 U7.7 U8.8 \n"},
        {9, "S;   U1.1 U2.2 U3.3 U4.4 ,\n     U5.5 U6.6 U7.7 U8.8 ,\n     U9.9 \n"},
    };
    for (const Case& c : cases) {
        std::string out;
        AppendTelesisNet(out, "S", pins(c.pins));
        EXPECT_EQ(out, c.lines) << c.pins;
    }
}

}  // namespace
}  // namespace nettools::test

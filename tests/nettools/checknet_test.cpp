// The drawing check's report, from drawings made to have each kind of finding; the reports are
// worked out by hand from the check's sections and the data-error list.
#include "nettools/check/checknet.h"

#include <gtest/gtest.h>

#include "platform/text/cp932.h"
#include "testsupport.h"

namespace nettools::test {
namespace {

using platform::text::Sjis;

// kTestLibrary and EMPTY, a part without any pins.
const std::string kCheckLibrary =
    std::string(kTestLibrary) + "+COMP,N:EMPTY\nD:0,X:1,Y:1,B:1\nR:E\n-COMP\n";

// What a report without findings holds: the first call's empty line, the empty line between the
// free pins and the wires through pins, the data-error list's two empty lines and its closing
// line; then the driver's line end and closing line.
const std::string kCleanReport = CrLf("\n\n\n\n\n\n" + Sjis("データチェック結果 OK."));

CDrwBuilder::PartSpec Conn(const std::string& ref, int pinX, int pinY,
                           const std::string& name = "HDR") {
    return {.x = pinX + 20, .y = pinY, .library = "CONN", .name = name, .ref = ref};
}

class CheckNetTest : public ::testing::Test {
protected:
    void SetUp() override { WriteLibrary(folder, "t.LB3", kCheckLibrary); }
    // Checks the drawing; the report, or "<failed>".
    std::string Check(const CDrwBuilder& drw) {
        folder.Write("tmp.drw", drw.Bytes());
        platform::fs::MakeFolders(folder / "work");
        ok = 1;
        if (!CheckDrawing(folder / "tmp.drw", true, folder / "work/list.txt", ok, host)) {
            return "<failed>";
        }
        return folder.Read("work/list.txt");
    }

    CTempProgramFolder folder;
    CRecordingHost host;
    int ok = 1;
};

// Page 1 (page 2 lies 5000 units lower):
//   J1 pin (100,100), nothing else                          free pin
//   wire (200,200)-(400,200), J3, J2, J4 pins at 200, 300, 400: J2's runs through the wire
//   wire (100,300)-(200,300), J5 pin at its first end        antenna at its second end
//   U1 (NOPIN) pins (100,590) number 1, (100,600) no number  two free pins, one data error
//   X1 (EMPTY), no pins                                      data error
//   J7 "HDR" and J7 "TP" on a wire at y 700                  one reference, two part names
//   J8 "HDR" twice on a wire at y 800                        the same part placed twice
//   bus (600,100)-(600,300), entry at (590,210) (far end (600,200) on the bus), wire
//     (500,210)-(590,210) without a label, J9 pin at (500,210)   a bus wire without a name
//   J14 pin (400,1200), wire (400,1100)-(400,1200) labelled D; its top end meets the span of
//     wire (300,1100)-(500,1100) labelled C, with J12 and J13 at its ends, without a junction:
//     an antenna end; the tracing, which starts at J14, follows it into the C wire: C meets D
// Page 2:
//   J15 pin (100,300) with a VCC symbol on it: a named net of one pin
TEST_F(CheckNetTest, EverySection) {
    CDrwBuilder drw;
    drw.Page().Part(Conn("J1", 100, 100));
    drw.Wire(200, 200, 400, 200).Part(Conn("J3", 200, 200)).Part(Conn("J2", 300, 200));
    drw.Part(Conn("J4", 400, 200));
    drw.Wire(100, 300, 200, 300).Part(Conn("J5", 100, 300));
    drw.Part({.x = 120, .y = 600, .library = "NOPIN", .name = "IC", .ref = "U1"});
    drw.Part({.x = 120, .y = 650, .library = "EMPTY", .name = "BOX", .ref = "X1"});
    drw.Part(Conn("J7", 100, 700)).Part(Conn("J7", 200, 700, "TP")).Wire(100, 700, 200, 700);
    drw.Part(Conn("J8", 100, 800)).Part(Conn("J8", 200, 800)).Wire(100, 800, 200, 800);
    drw.Bus(600, 100, 600, 300).Entry(590, 210, 0).Wire(500, 210, 590, 210);
    drw.Part(Conn("J9", 500, 210));
    drw.Part(Conn("J14", 400, 1200)).Wire(400, 1100, 400, 1200).Label(400, 1150, "D", true);
    drw.Wire(300, 1100, 500, 1100).Label(320, 1100, "C");
    drw.Part(Conn("J12", 300, 1100)).Part(Conn("J13", 500, 1100));
    drw.Page()
        .Part(Conn("J15", 100, 300))
        .Part({.x = 110, .y = 290, .library = "VCC", .name = "VCC"});

    EXPECT_EQ(
        Check(drw.PadTo(30)),
        CrLf(Sjis("\n"
                  "\n【***空きピン一覧***】\n\n"
                  "  [部品名] HDR [参照名] J1 [ピン番] 1 [ピン名] P [XY座標] 100 100 [ページ] 1\n"
                  "  [部品名] IC [参照名] U1 [ピン番] 1 [ピン名] A [XY座標] 100 590 [ページ] 1\n"
                  "  [部品名] IC [参照名] U1 [ピン番] ﾋﾟﾝ番なし [ピン名] B "
                  "[XY座標] 100 600 [ページ] 1\n"
                  "\n"
                  "\n【*** 部品ﾋﾟﾝを通過する配線があります。"
                  "この部品ﾋﾟﾝについてはネットが出力されます。***】\n"
                  " -不都合な場合は、通過しないように回路図を修正してください。\n\n"
                  " [XY座標] 300 200 [ページ] 1\n"
                  "\n\n【***アンテナ線一覧***】\n\n"
                  "  [XY座標] 200 300 [ページ] 1\n"
                  "  [XY座標] 400 1100 [ページ] 1\n"
                  "\n【***データチェックエラーリスト***】\n\n"
                  "●ピン番がありません [部品名] IC [参照名] U1 [ピン番] ﾋﾟﾝ番なし [ピン名] B "
                  "[XY座標] 100 600 [ページ] 1\n"
                  "●ピン番がありません [部品名] BOX [参照名] X1\n"
                  "\n\n"
                  "○部品名が異なるのに参照名が同じものがあります\n"
                  "　　[部品名] HDR [参照名] J7 [XY座標] 100 700 [ページ] 1\n"
                  "　　[部品名] TP [参照名] J7 [XY座標] 200 700 [ページ] 1\n\n"
                  "○部品名が異なるのに参照名が同じものがあります\n"
                  "　　[部品名] TP [参照名] J7 [XY座標] 200 700 [ページ] 1\n"
                  "　　[部品名] HDR [参照名] J7 [XY座標] 100 700 [ページ] 1\n\n"
                  "○同一部品名で同一参照名のものがあります\n"
                  "　　[部品名] HDR [参照名] J8 [ﾌﾞﾛｯｸ番号] 1 [XY座標] 100 800 [ページ] 1\n"
                  "　　[部品名] HDR [参照名] J8 [ﾌﾞﾛｯｸ番号] 1 [XY座標] 200 800 [ページ] 1\n\n"
                  "○同一部品名で同一参照名のものがあります\n"
                  "　　[部品名] HDR [参照名] J8 [ﾌﾞﾛｯｸ番号] 1 [XY座標] 200 800 [ページ] 1\n"
                  "　　[部品名] HDR [参照名] J8 [ﾌﾞﾛｯｸ番号] 1 [XY座標] 100 800 [ページ] 1\n\n"
                  "○バス線に信号名がありません。このネットは出力されません。 "
                  "[XY座標] 600 200 [ページ] 1\n"
                  "\n"
                  "○信号名エラー　[信号名1] C [信号名2] D\n\n"
                  "○単一信号名エラー。このネットは出力されません。[参照名] J15 [ピン番] 1 "
                  "[XY座標] 100 300 [信号名] VCC [ページ] 2\n\n")));
    EXPECT_EQ(ok, 0);  // the pins without numbers and the pairs forbid a netlist
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(CheckNetTest, CleanDrawings) {
    struct Case {
        const char* what;
        CDrwBuilder drw;
        std::string report;
    } cases[] = {
        {"no parts", CDrwBuilder().Page().Wire(0, 0, 100, 0).PadTo(30),
         CrLf("\n\n" + Sjis("データチェック結果 OK."))},
        {"two pins on a wire",
         CDrwBuilder()
             .Page()
             .Wire(100, 0, 200, 0)
             .Part(Conn("J1", 100, 0))
             .Part(Conn("J2", 200, 0)),
         kCleanReport},
        // Two pins at one place, and nothing else: they are joined, neither is free.
        {"two pins at one place",
         CDrwBuilder().Page().Part(Conn("J1", 100, 0)).Part(Conn("J2", 100, 0)), kCleanReport},
        // A pin in the middle of a wire is only a note: the closing line still follows.
        {"a wire through a pin",
         CDrwBuilder()
             .Page()
             .Wire(100, 50, 200, 50)
             .Part(Conn("J1", 100, 50))
             .Part(Conn("J2", 150, 50))
             .Part(Conn("J3", 200, 50)),
         CrLf("\n\n" +
              Sjis("\n【*** 部品ﾋﾟﾝを通過する配線があります。"
                   "この部品ﾋﾟﾝについてはネットが出力されます。***】\n"
                   " -不都合な場合は、通過しないように回路図を修正してください。\n\n"
                   " [XY座標] 150 50 [ページ] 1\n") +
              "\n\n\n\n" + Sjis("データチェック結果 OK."))},
        // A power part names only the wires that end at its pins: the labelled wire that runs
        // over the VCC symbol's pin does not get the name VCC (which would meet X); the pin is a
        // note of the pass-through section.
        {"a power pin in the middle of a labelled wire",
         CDrwBuilder()
             .Page()
             .Wire(100, 50, 200, 50)
             .Label(120, 50, "X")
             .Part(Conn("J1", 100, 50))
             .Part(Conn("J2", 200, 50))
             .Part({.x = 160, .y = 40, .library = "VCC", .name = "VCC"}),
         CrLf("\n\n" +
              Sjis("\n【*** 部品ﾋﾟﾝを通過する配線があります。"
                   "この部品ﾋﾟﾝについてはネットが出力されます。***】\n"
                   " -不都合な場合は、通過しないように回路図を修正してください。\n\n"
                   " [XY座標] 150 50 [ページ] 1\n") +
              "\n\n\n\n" + Sjis("データチェック結果 OK."))},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Check(c.drw), c.report) << c.what;
        EXPECT_EQ(ok, 1) << c.what;
    }
}

// Both ends of a wire are tested alike: a pin at one end does not make the other end
// connected. The first end comes first.
TEST_F(CheckNetTest, AntennaEndsOfEitherEnd) {
    CDrwBuilder drw;
    drw.Page().Wire(100, 100, 200, 100).Part(Conn("J1", 100, 100));  // pin at the first end
    drw.Wire(100, 200, 200, 200).Part(Conn("J2", 200, 200));         // pin at the second end
    drw.Wire(100, 300, 200, 300);                                    // no pin
    drw.Page().Wire(0, 1, 50, 1).Part(Conn("J3", 50, 1));            // page 2 at y 1
    drw.Wire(100, 5000, 150, 5000).Part(Conn("J4", 100, 5000));      // page 2 at its last y
    EXPECT_EQ(Check(drw), CrLf("\n\n" +
                               Sjis("\n\n【***アンテナ線一覧***】\n\n"
                                    "  [XY座標] 200 100 [ページ] 1\n"
                                    "  [XY座標] 100 200 [ページ] 1\n"
                                    "  [XY座標] 100 300 [ページ] 1\n"
                                    "  [XY座標] 200 300 [ページ] 1\n"
                                    "  [XY座標] 0 1 [ページ] 2\n"
                                    "  [XY座標] 150 5000 [ページ] 2\n") +
                               "\n\n\n"));
}

// The free-pin list's pin numbers go through the named table of "temp.lst" (a path of any
// length), then "tmp.pto99"; the first match wins, a reference with another pin number goes on
// to the next line, an empty line ends a table. Neither table is written.
TEST_F(CheckNetTest, FreePinNumbersThroughTheChangeTables) {
    const std::string deep = "tables/" + std::string(120, 'a') + "/" + std::string(120, 'b') + "/" +
                             std::string(120, 'c') + "/named.txt";
    folder.Write(deep, "R1 2 8\r\nR2 1 6\r\n");
    folder.Write("temp.lst", folder / deep);
    folder.Write("tmp.pto99", "R1 1 5\r\nR1 2 9\r\n\r\nR2 2 4\r\n");
    CDrwBuilder drw;
    drw.Page().Part({.x = 100, .y = 100, .library = "R", .name = "1k", .ref = "R1"});
    drw.Part({.x = 100, .y = 200, .library = "R", .name = "1k", .ref = "R2"});
    auto entry = [](const char* ref, const char* pin, const char* name, const char* at) {
        return Sjis(std::string("  [部品名] 1k [参照名] ") + ref + " [ピン番] " + pin +
                    " [ピン名] " + name + " [XY座標] " + at + " [ページ] 1\n");
    };
    EXPECT_EQ(Check(drw),
              CrLf("\n" + Sjis("\n【***空きピン一覧***】\n\n") + entry("R1", "5", "A", "70 100") +
                   entry("R1", "8", "B", "110 100") + entry("R2", "6", "A", "70 200") +
                   entry("R2", "2", "B", "110 200") + "\n\n\n\n"));
    EXPECT_EQ(folder.Read("tmp.pto99"), "R1 1 5\r\nR1 2 9\r\n\r\nR2 2 4\r\n");

    // Without tables nothing changes and no table is made.
    platform::fs::RemoveFile(folder / "temp.lst");
    platform::fs::RemoveFile(folder / "tmp.pto99");
    EXPECT_NE(Check(drw).find(CrLf(entry("R2", "2", "B", "110 200"))), std::string::npos);
    EXPECT_EQ(folder.Read("tmp.pto99"), "<missing>");
}

// The check stops, after the message, when the libraries or the drawing cannot be read; the
// report is not touched.
TEST_F(CheckNetTest, UnreadableInput) {
    folder.Write("work/list.txt", "earlier");
    platform::fs::RemoveFile(folder / "tmp.drw");
    ok = 1;
    EXPECT_FALSE(CheckDrawing(folder / "tmp.drw", true, folder / "work/list.txt", ok, host));
    EXPECT_EQ(host.messages,
              std::vector<std::string>{"ﾌｧｲﾙ " + (folder / "tmp.drw") + "のｵｰﾌﾟﾝに失敗しました"});
    platform::fs::RemoveFile(folder / "LIB/t.LB3");
    host.messages.clear();
    EXPECT_EQ(Check(CDrwBuilder().Page()), "<failed>");
    EXPECT_EQ(host.messages, (std::vector<std::string>{
                                 "ﾌｧｲﾙ \"" + (folder / "LIB/t.LB3") + "\" の読み込みに失敗しました",
                                 "ﾗｲﾌﾞﾗﾘの読み込みに失敗しました"}));
    EXPECT_EQ(folder.Read("work/list.txt"), "earlier");
}

}  // namespace
}  // namespace nettools::test

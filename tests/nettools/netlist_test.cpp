/*
 * Tests BuildNetList end to end, plus the pin number table it consults. Each test builds a drawing
 * with CDrwBuilder and runs the build inside a temporary program folder. That folder holds a
 * library file and an INI that lists it. The test then compares the netlist, the data-check list
 * and the host's messages byte for byte. SetUp must run before any Build call. Build always uses
 * the same drawing, output and list paths, so tests read "OUT/abc.f" and "work/list.txt"
 * afterwards. The shared ok flag shows what the build reported, and Failures checks that a failed
 * build leaves it untouched.
 */
#include <gtest/gtest.h>

#include "nettools/core/netlistbuilder.h"
#include "platform/text/cp932.h"
#include "testsupport.h"

namespace nettools::test {
namespace {

using platform::text::Sjis;

// Fixture giving every test the same library, INI and file paths, so the expected files depend
// only on the drawing.
class BuildNetListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Build writes its list to work/list.txt, so this folder has to exist before the first
        // Build call.
        platform::fs::MakeFolders(folder / "work");  // the job makes it before building
        // The library text is the shared test library followed by CAP and IC from kSupplyLibrary,
        // all in one LB3 file.
        folder.Write("LIB/t.LB3", std::string(kTestLibrary) + kSupplyLibrary);
        // The INI names that library as LIB0 under [Library] with CRLF line ends; Failures
        // rewrites this file for each of its cases.
        folder.Write("Tebrix_Drafter.INI",
                     CrLf("[Library]\nLIB0=" + (folder / "LIB/t.LB3") + "\n"));
    }
    // Saves the drawing as tmp.drw and runs the build with default settings; the result is
    // returned, while ok and host receive the outcome and the messages.
    bool Build(const CDrwBuilder& drw, bool direct = false) {
        folder.Write("tmp.drw", drw.Bytes());
        return BuildNetList(folder / "tmp.drw", folder / "OUT/abc.f", CNetBuildSettings{}, false,
                            direct, folder / "work/list.txt", ok, host);
    }
    // Places a CN connector whose pin lands on the given point, with the part's origin 20 to the
    // right: Conn("J1", 0, 0) puts the part at (20, 0) and its pin at (0, 0).
    static CDrwBuilder::PartSpec Conn(const std::string& ref, int pinX, int pinY) {
        return {.x = pinX + 20, .y = pinY, .library = "CONN", .name = "CN", .ref = ref};
    }
    // Places a 10k resistor at its origin; its pins fall at (x - 30, y) and (x + 10, y), so
    // R("R1", 300, 0) has pins at (270, 0) and (310, 0).
    static CDrwBuilder::PartSpec R(const std::string& ref, int x, int y) {
        return {.x = x, .y = y, .library = "R", .name = "10k", .ref = ref};
    }

    // CAP: two pins, pin 0 named VCC: a supply part.
    static constexpr const char* kSupplyLibrary =
        "+COMP,N:CAP\nX:2,Y:1,B:1\n+PIN,N:VCC,L:L1,M:1,-PIN\n+PIN,N:GND,L:R1,M:2,-PIN\n-COMP\n"
        "+COMP,N:IC\nX:2,Y:1,B:1\n+PIN,N:I,L:L1,M:1,-PIN\n+PIN,N:O,L:R1,M:2,-PIN\n-COMP\n";

    CTempProgramFolder folder;
    CRecordingHost host;
    // Starts at -1 so a test can tell whether BuildNetList wrote it.
    int ok = -1;
};

// One drawing that shows the tracing rules and the naming of nets; the expected netlist and
// report are worked out by hand from the drawing below.
TEST_F(BuildNetListTest, NetsNamesAndReport) {
    CDrwBuilder drw;
    drw.Page();
    // The two wires meet at the corner (50, 0), so J1 and J2 share one unnamed net, written as
    // N00001.
    drw.Wire(0, 0, 50, 0).Wire(50, 0, 50, 100);  // J1 - J2 through two wires
    drw.Part(Conn("J1", 0, 0)).Part(Conn("J2", 50, 100));
    // Without a junction the crossing at (50, 200) does not connect, so J3 and J4 each end up on a
    // one-pin net, and none of these appears under $NETS.
    drw.Wire(0, 200, 100, 200).Wire(50, 150, 50, 250);  // a crossing without a junction
    drw.Part(Conn("J3", 0, 200)).Part(Conn("J4", 50, 250));
    // Neither J5 nor J6 appears under $NETS, so a wire end resting on another wire's middle does
    // not join them.
    drw.Wire(0, 300, 100, 300).Wire(50, 300, 50, 400);  // an end on a wire's middle
    drw.Part(Conn("J5", 100, 300)).Part(Conn("J6", 50, 400));
    // The left pins meet GND symbols, so R1 pin 1 and R2 pin 1 form the GND net without any wire
    // between them.
    drw.Part(R("R1", 300, 0)).Part(R("R2", 300, 100));  // pins (270, y) and (310, y)
    drw.Part({.x = 280, .y = -10, .library = "GND"});   // GND at (270, 0) and (270, 100)
    drw.Part({.x = 280, .y = 90, .library = "GND"});
    // The label names a net holding only J7's pin; that net is left out of the netlist and
    // reported in the list as a one-pin signal name error.
    drw.Wire(500, 500, 600, 500).Label(550, 500, "DATA");  // a one-pin net with a label
    drw.Part(Conn("J7", 500, 500));
    // R3's left pin at (270, 200) meets a VCC symbol; this one-pin net is neither written nor
    // reported.
    drw.Part(R("R3", 300, 200));  // a one-pin net named VCC
    drw.Part({.x = 280, .y = 190, .library = "VCC", .name = "VCC"});
    // One wire carrying two labels is written under A, and the list reports B against A as a
    // signal name conflict.
    drw.Wire(0, 700, 100, 700).Label(30, 700, "A").Label(60, 700, "B");  // two names
    drw.Part(Conn("J8", 0, 700)).Part(Conn("J9", 100, 700));
    // The next unnamed net with two pins takes the next generated name, N00002.
    drw.Wire(0, 800, 100, 800).Part(Conn("J10", 0, 800)).Part(Conn("J11", 100, 800));
    drw.PadTo(30);
    // The table turns J9 pin 1 into 7, giving "A J9 7"; the J1 line does not apply because J1's
    // pin is 1, not 2.
    folder.Write("tmp.pto99", "J9 1 7\r\nJ1 2 9\r\n");

    ASSERT_TRUE(Build(drw));
    EXPECT_TRUE(host.messages.empty());
    // ok stays 1 even though the list holds the entries below; DataErrorList, with its missing pin
    // number and repeated references, gets 0 instead.
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(folder.Read("OUT/abc.f"), CrLf("$PACKAGES\n"
                                             "CN J1\nCN J2\nCN J3\nCN J4\nCN J5\nCN J6\n"
                                             "10k R1\n10k R2\nCN J7\n10k R3\nCN J8\nCN J9\n"
                                             "CN J10\nCN J11\n"
                                             "$NETS\n"
                                             "N00001 J1 1\nN00001 J2 1\n"
                                             "GND R1 1\nGND R2 1\n"
                                             "A J8 1\nA J9 7\n"
                                             "N00002 J10 1\nN00002 J11 1\n"
                                             "$END\n"));
    // Sjis converts the expected text to CP932 bytes so it compares against the file as written.
    EXPECT_EQ(folder.Read("work/list.txt"),
              CrLf(Sjis("\n\n\n【***データチェックエラーリスト***】\n\n"
                        "○単一信号名エラー。このネットは出力されません。[参照名] J7 [ピン番] 1 "
                        "[XY座標] 500 500 [信号名] DATA [ページ] 1\n\n"
                        "○信号名エラー　[信号名1] B [信号名2] A\n\n")));
}

// Checks the data-check list for parts with no pin numbers, repeated references and unnamed wires
// reaching a bus; ok ends at 0.
TEST_F(BuildNetListTest, DataErrorList) {
    CDrwBuilder drw;
    drw.Page();
    // The NOPIN part's pin carries no number, so it is listed at the pin's position (40, 300)
    // rather than at the part's origin.
    drw.Part({.x = 60, .y = 300, .library = "NOPIN", .name = "IC", .ref = "U1"});
    // U3 is placed twice with the same part name and the same block, so the pair is reported twice
    // as blocks c and d, once in each order.
    drw.Part({.x = 300, .y = 100, .library = "R", .name = "74HC00", .ref = "U3"});
    drw.Part({.x = 400, .y = 100, .library = "R", .name = "74HC00", .ref = "U3"});
    // These two supply parts share C1 with different names, yet the expected list contains no
    // entry for them.
    drw.Part({.x = 700, .y = 100, .library = "CAP", .name = "10u", .ref = "C1"});  // supply parts
    drw.Part({.x = 800, .y = 100, .library = "CAP", .name = "1u", .ref = "C1"});
    drw.Part({.x = 900, .y = 100, .library = "IC", .name = "X", .ref = ""});  // no reference:
    drw.Part({.x = 950, .y = 100, .library = "IC", .name = "Y", .ref = ""});  // not a pair
    // The bus carries two entries at (500, 50) and one at (500, 70).
    drw.Bus(500, 0, 500, 100).Entry(500, 50, 0).Entry(500, 50, 0).Entry(500, 70, 2);
    // This wire touches the bus entry but carries no name, so it is listed as an unnamed bus line
    // at (510, 40) and left out of the netlist.
    drw.Wire(510, 40, 560, 40);                       // reaches the bus: no name
    drw.Wire(510, 60, 560, 60).Label(530, 60, "D1");  // named by its label
    // U2 on pages 2 and 3 has two different part names, reported once from each side as blocks a
    // and b. The listed position is the R pin at x - 30, which gives 70 and 170.
    drw.Page().Part({.x = 100, .y = 100, .library = "R", .name = "74HC00", .ref = "U2"});
    drw.Page().Part({.x = 200, .y = 2000, .library = "R", .name = "74HC04", .ref = "U2"});
    drw.PadTo(30);
    ASSERT_TRUE(Build(drw));
    EXPECT_EQ(ok, 0);
    const std::string a = "　　[部品名] 74HC00 [参照名] U2 [XY座標] 70 100 [ページ] 2\n";
    const std::string b = "　　[部品名] 74HC04 [参照名] U2 [XY座標] 170 2000 [ページ] 3\n";
    const std::string c =
        "　　[部品名] 74HC00 [参照名] U3 [ﾌﾞﾛｯｸ番号] 1 [XY座標] 270 100 [ページ] 1\n";
    const std::string d =
        "　　[部品名] 74HC00 [参照名] U3 [ﾌﾞﾛｯｸ番号] 1 [XY座標] 370 100 [ページ] 1\n";
    EXPECT_EQ(folder.Read("work/list.txt"),
              CrLf(Sjis("【***データチェックエラーリスト***】\n\n"
                        "●ピン番がありません [部品名] IC [参照名] U1 [ピン番] ﾋﾟﾝ番なし "
                        "[ピン名] B [XY座標] 40 300 [ページ] 1\n"
                        "\n\n"
                        "○部品名が異なるのに参照名が同じものがあります\n" +
                        a + b +
                        "\n"
                        "○部品名が異なるのに参照名が同じものがあります\n" +
                        b + a +
                        "\n"
                        "○同一部品名で同一参照名のものがあります\n" +
                        c + d +
                        "\n"
                        "○同一部品名で同一参照名のものがあります\n" +
                        d + c +
                        "\n"
                        "○バス線に信号名がありません。このネットは出力されません。 "
                        "[XY座標] 510 40 [ページ] 1\n"
                        "\n")));
}

// A lone connector on a short wire gives a one-pin net. The netlist therefore has packages but no
// nets, and the list holds only blank lines and the OK line.
TEST_F(BuildNetListTest, OnePinNetAndOkLine) {
    ASSERT_TRUE(Build(CDrwBuilder().Page().Part(Conn("J1", 0, 0)).Wire(0, 0, 10, 0)));
    EXPECT_EQ(folder.Read("OUT/abc.f"), CrLf("$PACKAGES\nCN J1\n$NETS\n$END\n"));
    EXPECT_EQ(folder.Read("work/list.txt"), CrLf("\n\n\n\n" + Sjis("データチェック結果 OK.")));
    EXPECT_EQ(folder.Read("tmp.pto99"), "<missing>");  // never asked for: no net was written
}

// Direct mode writes each net as "name;" followed by ref.pin items, wrapping after four pins with
// a comma and an indented continuation line. It ignores the pin number table.
TEST_F(BuildNetListTest, DirectMode) {
    CDrwBuilder drw;
    drw.Page().Wire(0, 0, 500, 0).Label(0, 0, "NET1");
    // The six pins at x = 0, 100, ..., 500 all lie on the labelled wire, including the four pins
    // that fall in its middle, and all join NET1.
    for (int i = 0; i < 6; ++i) drw.Part(Conn("U" + std::to_string(i + 1), 100 * i, 0));
    drw.Wire(0, 100, 10, 100).Part(Conn("J1", 0, 100)).Part(Conn("J2", 10, 100));
    folder.Write("tmp.pto99", "J1 1 5\r\n");  // not used in direct mode
    ASSERT_TRUE(Build(drw, true));
    EXPECT_EQ(folder.Read("OUT/abc.f"), CrLf("NET1;   U1.1 U2.1 U3.1 U4.1 ,\n     U5.1 U6.1 \n"
                                             "N00001;   J1.1 J2.1 \n"));
}

// Each case makes one step of the build fail: reading the library, opening or reading the drawing,
// finding a part, or opening the output. Each case checks the exact messages shown to the host.
TEST_F(BuildNetListTest, Failures) {
    const std::string drawing = folder / "tmp.drw";
    struct Case {
        const char* what;
        std::string drw;  // "" = no file
        std::string ini;
        std::string output;
        std::vector<std::string> messages;
    } cases[] = {
        {"library fails",
         CDrwBuilder().Page().Bytes(),
         "LIB0=" + (folder / "LIB/none.LB3"),
         "OUT/abc.f",
         {"ﾌｧｲﾙ \"" + (folder / "LIB/none.LB3") + "\" の読み込みに失敗しました",
          "ﾗｲﾌﾞﾗﾘの読み込みに失敗しました"}},
        {"no drawing", "", "", "OUT/abc.f", {"ﾌｧｲﾙ " + drawing + "のｵｰﾌﾟﾝに失敗しました"}},
        {"bad drawing",
         "f",
         "",
         "OUT/abc.f",
         {"ﾌｧｲﾙ \"" + drawing + "\" の読み込みに失敗しました"}},
        {"part missing",
         CDrwBuilder().Page().Part({.library = "R", .ref = "R7"}).Bytes(),
         "",
         "OUT/abc.f",
         {"回路図ﾃﾞｰﾀに必要な部品ﾗｲﾌﾞﾗﾘが見つかりません\n部品 R (参照名 R7)"}},
        {"output cannot be made",
         CDrwBuilder().Page().Bytes(),
         "",
         "NOFOLDER/abc.f",
         {"ﾌｧｲﾙ " + (folder / "NOFOLDER/abc.f") + "のｵｰﾌﾟﾝに失敗しました"}},
    };
    for (const Case& c : cases) {
        host.messages.clear();
        // Removing the drawing first lets the "no drawing" case run without a file; the other
        // cases write their own drawing afterwards.
        platform::fs::RemoveFile(drawing);
        if (!c.drw.empty()) folder.Write("tmp.drw", c.drw);
        // An empty ini line leaves [Library] without entries, so in "part missing" no library
        // holds R.
        folder.Write("Tebrix_Drafter.INI", CrLf("[Library]\n" + c.ini + "\n"));
        // A value the build never sets by itself, so the check below shows that a failed build
        // leaves ok unchanged.
        ok = 7;
        EXPECT_FALSE(BuildNetList(drawing, folder / c.output, CNetBuildSettings{}, false, false,
                                  folder / "work/list.txt", ok, host))
            << c.what;
        EXPECT_EQ(host.messages, c.messages) << c.what;
        EXPECT_EQ(ok, 7) << c.what;  // left as it was
    }
}

// A table line is "ref pin replacement", and Replace changes the pin only when both ref and pin
// match a line exactly. The first matching line wins, and the replacement is the rest of the line
// after the second blank. A line with no second blank is skipped. A last line without CRLF and
// every line after an empty first line are not used. A long line does not hide the lines after it.
TEST(PinNumberTableTest, Replacements) {
    CTempProgramFolder folder;
    struct Case {
        const char* what;
        std::string table;
        std::string ref, pin, result;
    } cases[] = {
        {"a line", "U1 3 7\r\n", "U1", "3", "7"},
        {"first match wins", "U2 3 8\r\nU1 3 7\r\nU1 3 9\r\n", "U1", "3", "7"},
        {"exact comparison", "U1 33 7\r\nU11 3 7\r\n", "U1", "3", "3"},
        {"last line without line end", "U2 1 1\r\nU1 3 7", "U1", "3", "3"},
        {"table starting with an empty line", "\r\nU1 3 7\r\n", "U1", "3", "3"},
        {"replacement holding a blank", "U1 3 7 A\r\n", "U1", "3", "7 A"},
        {"line without second blank", "U1 3\r\nU1 3 5\r\n", "U1", "3", "5"},
        {"beyond the first 2000 bytes", std::string(2100, 'x') + "\r\nU1 3 7\r\n", "U1", "3", "7"},
    };
    for (const Case& c : cases) {
        folder.Write("tmp.pto99", c.table);
        CPinNumberTable table(folder / "tmp.pto99");
        std::string pin = c.pin;
        table.Replace(c.ref, pin);
        EXPECT_EQ(pin, c.result) << c.what;
    }
    platform::fs::RemoveFile(folder / "tmp.pto99");
    // With the table file missing, Replace leaves the pin as it was, and the file is created
    // empty.
    CPinNumberTable missing(folder / "tmp.pto99");
    std::string pin = "3";
    missing.Replace("U1", pin);
    EXPECT_EQ(pin, "3");
    EXPECT_EQ(folder.Read("tmp.pto99"), "");  // created empty
}

}  // namespace
}  // namespace nettools::test

/*
 * Exercises the library readers of CPartLib and the CLibraryTable that loads them. Text libraries
 * are built from kHead and Comp strings and read by ReadLb3Bytes under a code generation. A binary
 * library is built byte by byte by HandMadeLib and read by ReadLibBinaryBytes, and damaged copies
 * of it must be refused with no entries kept. Results are read back through GetPartIndex, whose
 * alias entries point at the same body as their part. The table tests write a settings file and
 * library files into a CTempProgramFolder, and a CRecordingHost records the messages shown.
 */
#include "nettools/core/partlib.h"

#include <gtest/gtest.h>

#include "nettools/core/librarytable.h"
#include "testsupport.h"

namespace nettools::test {
namespace {

// Every text library here starts with this header line; the "no header" case shows that a block
// without it is refused.
const std::string kHead = "+QARN3_LIB_V.1.0\n";

// A part R of 2 x 1 grid units with one pin, as a "+COMP" block with `extra` records before
// its end.
std::string Comp(const std::string& keys, const std::string& extra = "") {
    // `keys` lands on the line after +COMP, so a case can leave out N, X, Y or B, repeat one or
    // push it out of range; `extra` goes after the pin, where sub-blocks and stray closers are
    // tried.
    return "+COMP\n" + keys + "\n+PIN,N:A,L:L1,T:,M:1,-PIN\n" + extra + "-COMP\n";
}

// `ok` is the result of ReadLb3Bytes and `entries` the count afterwards; every refused case
// expects 0 entries, while a file cut short still returns true and keeps the blocks completed
// before the cut.
TEST(Lb3ReaderTest, BlocksThatFailAndBlocksThatPass) {
    struct Case {
        const char* what;
        std::string text;
        bool ok;
        int entries;
    } cases[] = {
        {"a plain part", kHead + Comp("N:R,X:2,Y:1,B:1"), true, 1},
        {"no header", Comp("N:R,X:2,Y:1,B:1"), false, 0},
        {"B above 256", kHead + Comp("N:R,X:2,Y:1,B:300"), false, 0},
        // Numbers beyond int are held at its limit, never wrapped to a small count.
        {"B beyond int", kHead + Comp("N:R,X:2,Y:1,B:4294967297"), false, 0},
        {"B given twice", kHead + Comp("N:R,X:2,Y:1,B:1,B:1"), false, 0},
        {"negative X", kHead + Comp("N:R,X:-2,Y:1,B:1"), false, 0},
        {"Y too large for the drawing", kHead + Comp("N:R,X:2,Y:300000000,B:1"), false, 0},
        {"largest size taken", kHead + Comp("N:R,X:65535,Y:1,B:1"), true, 1},
        {"no name at -COMP", kHead + Comp("X:2,Y:1,B:1"), false, 0},
        // A block cut off by the end of the file is not made (its pins and sizes are not all
        // there); what came before it stays.
        {"cut off by the end of the file", kHead + "+COMP\nX:2\n", true, 0},
        {"cut off after its pins",
         kHead + Comp("N:R,X:2,Y:1,B:1") + "+COMP\nN:P,X:2,Y:6,B:1\n" +
             "+PIN,N:VCC,L:T1,M:14,-PIN\n+PIN,N:GND,L:B1,M:7,-PIN\n",
         true, 1},
        {"cut off inside a pin", kHead + "+COMP\nN:P,X:2,Y:6,B:1\n+PIN,N:VCC,L:T1", true, 0},
        {"alias cut off", kHead + Comp("N:R,X:1,Y:1,B:1") + "+ALIAS,A:R2,N:R", true, 1},
        {"+PIN before the sizes", kHead + "+COMP\nN:R\n+PIN,-PIN\nX:1,Y:1,B:1\n-COMP\n", false, 0},
        {"unknown sub-block skipped", kHead + Comp("N:R,X:2,Y:1,B:1", "+FOO,-COMP,x,-FOO\n"), true,
         1},
        {"unknown sub-block never closed", kHead + Comp("N:R,X:2,Y:1,B:1", "+FOO\n"), false, 0},
        {"unknown block skipped", kHead + "+VEC,1,2,-VEC\n" + Comp("N:R,X:1,Y:1,B:1"), true, 1},
        {"other closer inside +COMP", kHead + Comp("N:R,X:2,Y:1,B:1", "-PTN\n"), false, 0},
        {"pattern with bitmap", kHead + "+PTN,N:P,X:3,Y:2\n+BMP\nJ@\nD@\n-BMP\n-PTN\n", true, 0},
        {"pattern without bitmap", kHead + "+PTN,N:P,X:3,Y:2\n-PTN\n", false, 0},
        {"bitmap cut off", kHead + "+PTN,N:P,X:3,Y:2\n+BMP\nJ@\n", false, 0},
        {"alias of an earlier part", kHead + Comp("N:R,X:1,Y:1,B:1") + "+ALIAS,A:R2,N:R,-ALIAS\n",
         true, 2},
        {"alias of no part", kHead + "+ALIAS,A:R2,N:R,-ALIAS\n", true, 0},
        {"alias without its name", kHead + "+ALIAS,N:R,-ALIAS\n", false, 0},
        {"damaged escape", kHead + Comp("N:R%4,X:1,Y:1,B:1"), false, 0},
    };
    for (const Case& c : cases) {
        CPartLib lib;
        // A +PTN block adds no entry even when it is read, as the two pattern cases expecting 0
        // show: only parts and aliases are counted.
        EXPECT_EQ(lib.ReadLb3Bytes(c.text, ECodeGeneration::A), c.ok) << c.what;
        EXPECT_EQ(lib.GetCount(), c.entries) << c.what;
    }
}

// The same text is read under generations A and B, and the only expected difference is
// IsHalfPitch, which is true under B.
TEST(Lb3ReaderTest, PinsNumbersAndHalfPitch) {
    const std::string text = kHead +
                             "+COMP,N:IC,D:1,X:3,Y:4,B:2,R:IC\n"
                             "+PIN,N:\\RST,L:T2,T:NC,M:1,M:7,M:9,-PIN\n"
                             "+PIN,N:Q,L:R300,T:m,M:2,-PIN\n"
                             "+PIN,N:Z,L:X5,T:,-PIN\n-COMP\n+ALIAS,A:IC2,N:IC,-ALIAS\n";
    for (auto [generation, halfPitch] :
         {std::pair{ECodeGeneration::A, false}, {ECodeGeneration::B, true}}) {
        CPartLib lib;
        ASSERT_TRUE(lib.ReadLb3Bytes(text, generation));
        ASSERT_EQ(lib.GetCount(), 2);
        const CPartIndex& ic = *lib.GetPartIndex(0);
        // The alias at index 1 points at the same body as IC.
        EXPECT_EQ(lib.GetPartIndex(1)->GetBody(), ic.GetBody());
        EXPECT_EQ(ic.IsHalfPitch(), halfPitch);
        EXPECT_EQ(ic.GetBody()->m_prefix, "IC");
        // The mask gathers the sides in use: the pins on top (T2), right (R300) and the unknown
        // letter X, taken as left, give 2, 4 and 1.
        EXPECT_EQ(ic.GetBody()->m_sideMask, 1 | 2 | 4);
        EXPECT_EQ(*ic.GetPinName(0), "\xD2ST");
        // The side sits from bit 16 up (left 0, top 1, right 2, as pins 2, 0 and 1 show) and the
        // position in the low bits; pin 0 also expects bits 31 and 30.
        EXPECT_EQ(ic.GetPinStatus(0), (1u << 16) | 2u | (1u << 31) | (1u << 30));
        EXPECT_EQ(ic.GetPinStatus(1), 2u << 16);  // a position above 255 is not taken
        EXPECT_EQ(ic.GetPinStatus(2), 5u);        // an unknown side letter is the left side
        // A number that is shown reads with a leading +; pin 1, marked T:m, reads -2, the form a
        // hidden number takes in the binary test below.
        EXPECT_EQ(*ic.GetPinNum(0, 0), "+1");
        EXPECT_EQ(*ic.GetPinNum(0, 1), "+7");  // the third number is beyond the two blocks
        EXPECT_EQ(*ic.GetPinNum(1, 0), "-2");
        EXPECT_EQ(ic.GetPinNum(1, 1), nullptr);
        EXPECT_EQ(ic.GetPinNum(2, 0), nullptr);
        EXPECT_EQ(ic.GetPinNum(0, 2), nullptr);  // block beyond the count
        EXPECT_EQ(ic.GetPinNum(3, 0), nullptr);  // pin beyond the count
        EXPECT_EQ(ic.GetPinStatus(3), kNoPin);
    }
}

// In every case the top bit set gives false. For 0x69FF, 0x69FF >> 10 is 26 and Z is the 26th
// letter, while the low nine bits 0x1FF give 511; 0x0400 gives a letter with no digits, and 0x0000
// gives "0".
TEST(PartLibTest, DecodePinNum) {
    struct Case {
        std::uint16_t word;
        const char* text;
        bool shown;
    } cases[] = {{0x0405, "A5", true}, {0x0400, "A", true},   {0x0005, "5", true},
                 {0x0000, "0", true},  {0x8403, "A3", false}, {0x69FF, "Z511", true}};
    for (const Case& c : cases) {
        std::string text;
        EXPECT_EQ(CPartLib::DecodePinNum(c.word, text), c.shown) << c.word;
        EXPECT_EQ(text, c.text) << c.word;
    }
}

// A binary library written by hand: names "R" and its alias "RA", one part of 2 x 1 grid units,
// two blocks, two pins, no patterns.
std::string HandMadeLib() {
    // The length argument keeps the two zero bytes, so the header is exactly 16 bytes and the name
    // count lands at offset 16.
    std::string b("LIB FOR QX000\x1A\0\0", 16);
    // Values are written low byte first, and w32 writes its low half first, so offsets match the
    // comments below.
    auto w16 = [&b](unsigned v) {
        b += static_cast<char>(v & 0xFF);
        b += static_cast<char>(v >> 8);
    };
    auto w32 = [&](unsigned v) {
        w16(v & 0xFFFF);
        w16(v >> 16);
    };
    w16(2);                      // 16: two names
    w32(54);                     // 18: name table
    w32(62);                     // 22: part-offset table
    w32(66);                     // 26: part records
    w32(94);                     // 30: pattern table
    w32(94);                     // 34: pattern data (no patterns)
    w32(94);                     // 38: string pool
    b += std::string(12, '\0');  // 42-53
    w32(0);                      // 54: "R"
    w32(2);                      // 58: "RA"
    w16(0);                      // 62: both names share the record at 0
    w16(0);
    b += std::string("\x02\x01\x02\0\0\0", 6);  // 66: X 2, Y 1, B 2
    w16(0);                                     // prefix "R"
    w16(0xFFFF);                                // no pattern
    w16(0xA002);                                // two pins; left and right sides
    w16(0x0001);                                // pin 1: left, position 1
    w16(5);                                     //   name "A"
    w16(0x0403);                                //   A3 shown
    w16(0x800C);                                //   12 hidden
    w16(0x8201);                                // pin 2: right, position 1, negated
    w16(7);                                     //   name overlined R + "ESET"
    w16(0x0005);
    w16(0x0400);
    // The pool is 13 bytes, so the file ends at 107. The part names at pool offsets 0 and 2 end in
    // a zero byte, while the pin names at 5 and 7 follow a length byte of 1 and 5.
    b += std::string(
        "R\0RA\0\x01"
        "A\x05\xD2"
        "ESET",
        13);  // 94: string pool
    return b;
}

TEST(PartLibTest, BinaryLibraryWrittenByHand) {
    CPartLib lib;
    ASSERT_TRUE(lib.ReadLibBinaryBytes(HandMadeLib()));
    ASSERT_EQ(lib.GetCount(), 2);
    const CPartIndex& r = *lib.GetPartIndex(0);
    EXPECT_EQ(r.GetName(), "R");
    EXPECT_EQ(lib.GetPartIndex(1)->GetName(), "RA");
    EXPECT_EQ(lib.GetPartIndex(1)->GetBody(), r.GetBody());
    EXPECT_EQ(r.GetSizeX(), 2);
    EXPECT_EQ(r.GetSizeY(), 1);
    EXPECT_EQ(r.GetBody()->m_blocks, 2);
    EXPECT_EQ(r.GetBody()->m_prefix, "R");
    EXPECT_EQ(r.GetBody()->m_sideMask, 1 | 4);
    EXPECT_FALSE(r.IsHalfPitch());
    EXPECT_EQ(*r.GetPinName(0), "A");
    EXPECT_EQ(*r.GetPinName(1),
              "\xD2"
              "ESET");
    // Pin 1 is on the left (0 from bit 16 up) at position 1; pin 2 is on the right (2 << 16), and
    // its negation shows as bit 31.
    EXPECT_EQ(r.GetPinStatus(0), 1u);
    EXPECT_EQ(r.GetPinStatus(1), 1u | (2u << 16) | (1u << 31));
    // Each pin holds one number per block, B being 2: the shown A3 gets +, and the hidden 12
    // (0x800C, top bit set) gets -.
    EXPECT_EQ(*r.GetPinNum(0, 0), "+A3");
    EXPECT_EQ(*r.GetPinNum(0, 1), "-12");
    EXPECT_EQ(*r.GetPinNum(1, 0), "+5");
    EXPECT_EQ(*r.GetPinNum(1, 1), "+A");
}

TEST(PartLibTest, DamagedBinaryLibrariesAreRefused) {
    const std::string good = HandMadeLib();
    // Overwrites bytes of a copy in place from offset `at`, so the file keeps its length unless
    // bytes run past its end.
    auto with = [&good](std::size_t at, std::string bytes) {
        std::string b = good;
        b.replace(at, bytes.size(), bytes);
        return b;
    };
    std::string longName = good;
    // The pool starts at 94, so byte 99 is the length byte of the pin name at pool offset 5.
    longName[99] = 80;  // pin name length 80: taken as 63 bytes, which run past the pool
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"no names", with(16, std::string("\0\0", 2))},
        {"negative name count", with(16, "\xFF\xFF")},
        {"wrong magic", with(3, "X")},
        {"cut inside the header", good.substr(0, 40)},
        {"cut inside the string pool", good.substr(0, good.size() - 4)},
        {"name table outside the file", with(18, std::string("\x00\x10\0\0", 4))},
        {"part record outside the file", with(62, "\xF0\x00")},
        {"pattern index without patterns", with(74, std::string("\x00\x00", 2))},
        {"pin name running past the file", longName},
        {"too large", good + std::string(70000, '\0')},
    };
    // For example, the name-table case moves the table to 0x1000 (4096), past the 107-byte file,
    // and the pattern case writes 0 over the 0xFFFF at offset 74 while the pattern table is empty.
    for (const Case& c : cases) {
        CPartLib lib;
        EXPECT_FALSE(lib.ReadLibBinaryBytes(c.bytes)) << c.what;
        EXPECT_EQ(lib.GetCount(), 0) << c.what;
    }
}

// WriteIni puts a [Library] section with CRLF line ends in the program folder; Lib writes a
// one-part library under LIB and returns its full path for the LIBn keys.
class LibraryTableTest : public ::testing::Test {
protected:
    void WriteIni(const std::string& body) {
        folder.Write("Tebrix_Drafter.INI", CrLf("[Library]\n" + body));
    }
    std::string Lib(const std::string& name, const std::string& part) {
        folder.Write("LIB/" + name, kHead + Comp("N:" + part + ",X:1,Y:1,B:1"));
        return folder / ("LIB/" + name);
    }

    CTempProgramFolder folder;
    CRecordingHost host;
};

TEST_F(LibraryTableTest, TheListEndsAtTheFirstEmptyKey) {
    // LIB2 is absent, so LIB3 is never read, though its file exists.
    WriteIni("LIB0=" + Lib("a.LB3", "A") + "\nLIB1=" + Lib("b.lb3", "B") +
             "\nLIB3=" + Lib("d.LB3", "D") + "\n");
    CLibraryTable table(ECodeGeneration::A, ELibraryFailure::Stop);
    ASSERT_TRUE(table.LoadLibraries(folder / "tmp.drw", false, host));
    EXPECT_EQ(table.GetLibraryCount(), 2);
    int slot = -1, entry = -1;
    // FindPart reports the library slot and the entry within that library.
    EXPECT_NE(table.FindPart("B", &slot, &entry), nullptr);
    EXPECT_EQ(slot, 1);
    EXPECT_EQ(entry, 0);
    EXPECT_EQ(table.FindPart("D"), nullptr);
    EXPECT_EQ(table.FindPart("b"), nullptr);  // names are compared exactly
}

TEST_F(LibraryTableTest, AtMostFiftyOneLibraries) {
    std::string ini;
    for (int i = 0; i < 60; ++i) {
        ini += "LIB" + std::to_string(i) + "=" +
               Lib("l" + std::to_string(i) + ".LB3", "P" + std::to_string(i)) + "\n";
    }
    WriteIni(ini);
    CLibraryTable table(ECodeGeneration::A, ELibraryFailure::Stop);
    ASSERT_TRUE(table.LoadLibraries(folder / "tmp.drw", false, host));
    // Keys LIB0 to LIB59 are all present, yet only LIB0 to LIB50 are loaded, so P50 is found and
    // P51 is not.
    EXPECT_EQ(table.GetLibraryCount(), 51);
    EXPECT_NE(table.FindPart("P50"), nullptr);
    EXPECT_EQ(table.FindPart("P51"), nullptr);
}

TEST_F(LibraryTableTest, PowerPartNames) {
    folder.Write("LIB/sub/pwrsym.Lb3",
                 kHead + Comp("N:+5V,X:1,Y:1,B:1") + Comp("N:AGND,X:1,Y:1,B:1"));
    const std::vector<std::string> list = {folder / "LIB/sub/pwrsym.Lb3"};
    // The parts of pwrsym.Lb3 count as power names only when the flag passed to LoadLibraryList is
    // true, and match in any case (agnd finds AGND). The five fixed names match in any case either
    // way, but only as whole names, so VCC1 does not.
    for (bool use : {true, false}) {
        CLibraryTable table(ECodeGeneration::A, ELibraryFailure::Stop);
        ASSERT_TRUE(table.LoadLibraryList(list, use, host));
        EXPECT_EQ(table.IsPowerPartName("agnd"), use);
        EXPECT_EQ(table.IsPowerPartName("+5V"), use);
        for (const char* fixed : {"VCC", "gnd", "Vdd", "vee", "VSS"}) {
            EXPECT_TRUE(table.IsPowerPartName(fixed)) << fixed;
        }
        EXPECT_FALSE(table.IsPowerPartName("VCC1"));
    }
}

// A library that cannot be read is named in a message; the programs of generation A stop
// there, the others keep it as an empty library and go on.
TEST_F(LibraryTableTest, FailurePolicies) {
    // The second path names no file, and c.LIB holds LB3 text under a LIB extension.
    const std::vector<std::string> list = {Lib("a.LB3", "A"), folder / "LIB/missing.LB3",
                                           Lib("c.LIB", "C"), Lib("d.LB3", "D")};
    const std::string expected =
        "ﾌｧｲﾙ \"" + (folder / "LIB/missing.LB3") + "\" の読み込みに失敗しました";
    {
        CLibraryTable table(ECodeGeneration::A, ELibraryFailure::Stop);
        // Generation A with Stop returns false at the missing file after one message.
        EXPECT_FALSE(table.LoadLibraryList(list, false, host));
        EXPECT_EQ(host.messages, std::vector<std::string>{expected});
    }
    host.messages.clear();
    CLibraryTable table(ECodeGeneration::B, ELibraryFailure::KeepEmpty);
    // With KeepEmpty the load succeeds: all four slots exist, slot 1 is empty, and the libraries
    // after the failures are still searched.
    EXPECT_TRUE(table.LoadLibraryList(list, false, host));
    // c.LIB holds text, so it fails as a binary library too
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0], expected);
    EXPECT_NE(host.messages[1].find("c.LIB"), std::string::npos);
    EXPECT_EQ(table.GetLibraryCount(), 4);
    EXPECT_EQ(table.GetLibrary(1)->GetCount(), 0);
    EXPECT_NE(table.FindPart("D"), nullptr);
}

// The settings file in the drawing's own folder is used. The one in "other" spells its section
// [LIBRARY] and is still read, and a second LoadLibraries call replaces the first list, so B is no
// longer found.
TEST_F(LibraryTableTest, SettingsBesideTheDrawingComeFirst) {
    WriteIni("LIB0=" + Lib("a.LB3", "A") + "\n");
    folder.Write("other/Tebrix_Drafter.INI", CrLf("[LIBRARY]\nLIB0=" + Lib("b.LB3", "B") + "\n"));
    CLibraryTable table(ECodeGeneration::A, ELibraryFailure::Stop);
    ASSERT_TRUE(table.LoadLibraries(folder / "other/tmp.drw", false, host));
    EXPECT_NE(table.FindPart("B"), nullptr);
    ASSERT_TRUE(table.LoadLibraries(folder / "tmp.drw", false, host));
    EXPECT_NE(table.FindPart("A"), nullptr);
    EXPECT_EQ(table.FindPart("B"), nullptr);
}

}  // namespace
}  // namespace nettools::test

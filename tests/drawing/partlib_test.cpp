// The editor's library readers: pins, the ".LIB" binary reader, the ".LB3" text reader with
// its footprint blocks, and what the entries answer.
#include "drawing/partlib.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/editorglobals.h"
#include "drawing/partpin.h"
#include "libfolder.h"
#include "platform/profile/profile.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes ToBytes(const PatternBitmap* bitmap) {
    return bitmap ? Bytes(bitmap->begin(), bitmap->end()) : Bytes{};
}

TEST(CPartPinTest, SetNameStoresOverlinesWithBit7) {
    struct Case {
        std::string in, stored;
    } cases[] = {
        {"\\RD", "\xD2\x44"},                // overlined R, then D
        {"A\\", "A"},                        // a mark at the very end is dropped
        {"\x83\x5C\\B", "\x83\x5C\xC2"},     // ソ ends in 0x5C: not a mark
        {"\\\x83\x40\x43", "\x83\x40\x43"},  // a marked double-byte character stays whole
        {std::string(300, 'x'), std::string(255, 'x')},
    };
    for (const Case& c : cases) {
        CPartPin pin;
        pin.SetName(c.in);
        EXPECT_EQ(pin.GetName(), c.stored) << c.in;
    }
}

TEST(CPartPinTest, NumbersCarryTheirShownMarkPerBlock) {
    CPartPin pin;
    pin.SetBlock(2);
    EXPECT_EQ(pin.GetNum(0), nullptr);
    pin.SetNum(0, false, "A3");
    pin.SetNum(1, true, "5");
    pin.SetNum(2, true, "9");  // no such block: ignored
    EXPECT_EQ(*pin.GetNum(0), "-A3");
    EXPECT_EQ(*pin.GetNum(1), "+5");
    EXPECT_EQ(pin.GetNum(2), nullptr);
    pin.SetNum(0, true, std::nullopt);
    EXPECT_EQ(pin.GetNum(0), nullptr);
}

TEST(CPartLibDecodeTest, PinNumberWords) {
    struct Case {
        std::uint16_t word;
        const char* text;
        int shown;
    } cases[] = {
        {0x8403, "A3", 0},  {0x0403, "A3", 1}, {0x800C, "12", 0},
        {0x01FF, "511", 1}, {0x6800, "Z0", 1}, {0x0200, "0", 1},  // bit 9 is not part of it
    };
    for (const Case& c : cases) {
        std::string text;
        EXPECT_EQ(CPartLib::DecodePinNum(c.word, text), c.shown) << std::hex << c.word;
        EXPECT_EQ(text, c.text) << std::hex << c.word;
    }
    CPartPin pin;
    pin.SetBlock(1);
    std::string text;
    bool shown = CPartLib::DecodePinNum(0x8403, text) != 0;
    pin.SetNum(0, shown, text);
    EXPECT_EQ(*pin.GetNum(0), "-A3");
}

TEST(CPartLibDecodeTest, PinWordsToStatusWords) {
    struct Case {
        std::uint16_t word;
        std::uint32_t status;
    } cases[] = {
        {0x0005, 0x00000005}, {0x0107, 0x00010007}, {0x02FF, 0x000200FF}, {0x1300, 0x10030000},
        {0x4000, 0x40000000}, {0x8000, 0x80000000}, {0x2C00, 0x00000000},  // bits 10, 11 and 13
                                                                           // mean nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPartLib::DecodePinStatus(c.word), c.status) << std::hex << c.word;
}

// A binary library made by hand: names R1 and R1A (an alias), one part of 2 x 1 grid units
// with two blocks, prefix R, pattern DIP (3 x 2 dots, rows A0 and 40) and two pins.
// clang-format off
const Bytes kBinary = {
    // header: signature, 0, 0, N = 2, offsets 54, 62, 66, 94, 102, 118, twelve zeros
    'L', 'I', 'B', ' ', 'F', 'O', 'R', ' ', 'Q', 'X', '0', '0', '0', 0x1A, 0, 0,
    0x02, 0x00, 54, 0, 0, 0, 62, 0, 0, 0, 66, 0, 0, 0, 94, 0, 0, 0, 102, 0, 0, 0, 118, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 54 name table: pool offsets 10 (R1) and 13 (R1A)
    10, 0, 0, 0, 13, 0, 0, 0,
    // 62 part-offset table: both names at part record 0
    0, 0, 0, 0,
    // 66 part record: X 2, Y 1, B 2, zeros, prefix at 4, pattern 0, 2 pins left and right
    2, 1, 2, 0, 0, 0, 4, 0, 0, 0, 0x02, 0xA0,
    // 78 pin: position 1 on the left, clock, negation; name at 6; A3 shown, 12 hidden
    0x01, 0xC0, 6, 0, 0x03, 0x04, 0x0C, 0x80,
    // 86 pin: position 1 on the right, short; no name; 1 and 2 shown
    0x01, 0x12, 0xFF, 0xFF, 0x01, 0x00, 0x02, 0x00,
    // 94 pattern table: full, half and fifth scale at 0, 6 and 11; pattern name at pool 0
    0, 0, 6, 0, 11, 0, 0, 0,
    // 102 pattern data
    3, 0, 2, 0, 0xA0, 0x40, 2, 0, 1, 0, 0xC0, 1, 0, 1, 0, 0x80,
    // 118 string pool: "DIP", "R", pin name overlined R + "ST", "R1", "R1A"
    'D', 'I', 'P', 0, 'R', 0, 3, 0xD2, 'S', 'T', 'R', '1', 0, 'R', '1', 'A', 0,
};
// clang-format on

std::string Image(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

class BinaryLibraryTest : public LibFolderTest {};

TEST_F(BinaryLibraryTest, ReadsNamesAliasesPinsAndOwnBitmap) {
    std::string path = Put("LIB/small.LIB", Image(kBinary));
    CPartLib lib;
    ASSERT_EQ(lib.ReadLibraryName(path, &m_sink), 1);
    EXPECT_EQ(lib.GetFileName(), path);
    ASSERT_EQ(lib.GetCount(), 2);
    CPartIndex* main = lib.GetPartIndex(0);
    CPartIndex* alias = lib.GetPartIndex(1);
    EXPECT_EQ(main->GetName(), "R1");
    EXPECT_EQ(alias->GetName(), "R1A");
    EXPECT_EQ(main->GetPart(), alias->GetPart());

    EXPECT_EQ(*main->GetPrefix(), "R");
    EXPECT_EQ(main->GetSize(), (CSize{2, 1}));
    EXPECT_EQ(main->GetBlock(), 2);
    EXPECT_EQ(main->IsHalfPitch(), 0);
    EXPECT_EQ(main->GetPinSides(), kSideLeft | kSideRight);
    ASSERT_EQ(main->GetPinCount(), 2);
    EXPECT_EQ(main->GetPinStatus(0), 0xC0000001u);
    EXPECT_EQ(*main->GetPinName(0), "\xD2ST");  // overlined R, then ST
    EXPECT_EQ(*main->GetPinNum(0, 0), "+A3");
    EXPECT_EQ(*main->GetPinNum(0, 1), "-12");
    EXPECT_EQ(main->GetPinStatus(1), 0x10020001u);
    EXPECT_EQ(*main->GetPinName(1), "");
    EXPECT_EQ(*main->GetPinNum(1, 1), "+2");

    // The body's own bitmap, not a named pattern.
    EXPECT_EQ(ToBytes(main->GetPattern()), (Bytes{3, 0, 2, 0, 0xA0, 0, 0x40, 0}));
    EXPECT_FALSE(main->GetPart()->m_OwnBitmap.empty());
    EXPECT_TRUE(m_messages.empty());

    // Out-of-range questions answer null or all bits set.
    EXPECT_EQ(main->GetPinStatus(2), 0xFFFFFFFFu);
    EXPECT_EQ(main->GetPinName(-1), nullptr);
    EXPECT_EQ(main->GetPinNum(0, 2), nullptr);
    EXPECT_EQ(lib.GetPartIndex(2), nullptr);
    // A library loads once.
    EXPECT_EQ(lib.ReadLibraryName(path, &m_sink), 0);
}

TEST_F(BinaryLibraryTest, PinNameLengthsAreCutOrEmptied) {
    // Pin 2's name moved to a new pool entry of 80 bytes at the end of the pool.
    Bytes long80 = kBinary;
    long80[88] = 17;
    long80[89] = 0;
    long80.push_back(80);
    for (int i = 0; i < 80; ++i) long80.push_back(static_cast<unsigned char>('a' + i % 26));
    CPartLib lib;
    ASSERT_EQ(lib.ReadLibBinary(Image(long80)), 1);
    std::string name = *lib.GetPartIndex(0)->GetPinName(1);
    EXPECT_EQ(name.size(), 63u);
    EXPECT_EQ(name.substr(0, 3), "abc");

    Bytes high = kBinary;
    high[118 + 6] = 0x80;  // length byte 128 reads as an empty name
    CPartLib lib2;
    ASSERT_EQ(lib2.ReadLibBinary(Image(high)), 1);
    EXPECT_EQ(*lib2.GetPartIndex(0)->GetPinName(0), "");
}

// Every damaged library is refused; nothing is read outside the file.
TEST_F(BinaryLibraryTest, DamagedLibrariesAreRefused) {
    struct Patch {
        const char* what;
        std::size_t at;
        std::vector<unsigned char> bytes;
    } patches[] = {
        {"signature", 3, {'X'}},
        {"no names", 16, {0, 0}},
        {"negative name count", 16, {0xFF, 0xFF}},
        {"pool offset past the end", 38, {0x00, 0x10}},
        {"name past the end", 54, {0x00, 0x01}},
        {"part record past the end", 62, {0x00, 0x01}},
        {"pattern index beyond the table", 74, {1, 0}},
        {"pins past the end", 76, {0xFF, 0xAF}},
        {"pin name past the end", 80, {0xF0, 0x00}},
        {"area before the header", 26, {10, 0}},
        {"pattern table after the data", 30, {110, 0}},
    };
    for (const Patch& p : patches) {
        Bytes bytes = kBinary;
        std::copy(p.bytes.begin(), p.bytes.end(), bytes.begin() + static_cast<long>(p.at));
        CPartLib lib;
        EXPECT_EQ(lib.ReadLibraryName(Put("LIB/bad.LIB", Image(bytes)), nullptr), 0) << p.what;
    }
    struct Size {
        const char* what;
        std::size_t size;
    } sizes[] = {{"last name not terminated", kBinary.size() - 1},
                 {"three bytes of data", 57},
                 {"header cut", 30},
                 {"beyond 16-bit offsets", 54 + 65536}};
    for (const Size& s : sizes) {
        Bytes bytes = kBinary;
        bytes.resize(s.size, 0);
        CPartLib lib;
        EXPECT_EQ(lib.ReadLibraryName(Put("LIB/bad.LIB", Image(bytes)), nullptr), 0) << s.what;
    }
    EXPECT_TRUE(m_messages.empty());  // quiet
}

TEST_F(BinaryLibraryTest, EmptyBinaryLibraryIsRefusedButEmptyTextLoads) {
    Bytes empty(kBinary.begin(), kBinary.begin() + 54);
    empty[16] = 0;
    for (int i = 18; i < 42; i += 4) empty[static_cast<std::size_t>(i)] = 54;
    empty.resize(60, 0);  // some bytes after the header, as a file has
    std::string path = Put("LIB/empty.lib", Image(empty));
    CPartLib binary;
    EXPECT_EQ(binary.ReadLibraryName(path, &m_sink), 0);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], "ﾌｧｲﾙ \"" + path + "\" の読み込みに失敗しました");

    CPartLib text;
    EXPECT_EQ(text.ReadLibraryName(Put("LIB/empty.lb3", Lb3("")), &m_sink), 1);
    EXPECT_EQ(text.GetCount(), 0);
    EXPECT_EQ(m_messages.size(), 1u);
}

class TextLibraryTest : public LibFolderTest {
protected:
    // Loads a text library; the name decides the reader.
    int Load(CPartLib& lib, std::string_view body, const std::string& name = "LIB/t.LB3") {
        return lib.ReadLibraryName(Put(name, Lb3(body)), nullptr);
    }
};

// The small library of the text format: one pattern, one part with one pin.
const char kSample[] =
    "+PTN,N:DIP,X:3,Y:2\r\n+BMP\r\nJ@\r\nD@\r\n-BMP\r\n-PTN\r\n"
    "+COMP,N:IC1\r\nD:0,X:2,Y:2,B:1\r\nR:U\r\nP:DIP\r\n+PIN,N:A,L:L1,T:,M:1,-PIN\r\n-COMP\r\n";

TEST_F(TextLibraryTest, ReadsTheSampleLibrary) {
    CPartLib lib;
    ASSERT_EQ(Load(lib, kSample, "LIB/sample.lb3"), 1);  // lower-case extension: text
    ASSERT_EQ(lib.GetCount(), 1);
    CPartIndex* ic1 = lib.GetPartIndex(0);
    EXPECT_EQ(ic1->GetName(), "IC1");
    EXPECT_EQ(*ic1->GetPrefix(), "U");
    EXPECT_EQ(ic1->GetSize().cx, 2);
    EXPECT_EQ(ic1->GetBlock(), 1);
    EXPECT_EQ(ic1->GetPinSides(), kSideLeft);
    EXPECT_EQ(ic1->GetPinStatus(0), 1u);
    EXPECT_EQ(*ic1->GetPinName(0), "A");
    EXPECT_EQ(*ic1->GetPinNum(0, 0), "+1");
    EXPECT_EQ(ToBytes(ic1->GetPattern()), (Bytes{3, 0, 2, 0, 0xA0, 0, 0x40, 0}));
    ASSERT_NE(ic1->GetPart()->m_pPattern, nullptr);
    EXPECT_EQ(ic1->GetPart()->m_pPattern->m_Data.m_strName, "DIP");
}

// An "X:" or "Y:" after the bitmap does not change the size in front of its rows.
TEST_F(TextLibraryTest, SizeAfterTheBitmapIsNotTaken) {
    CPartLib lib;
    ASSERT_EQ(Load(lib,
                   "+PTN,N:DIP,X:3,Y:2\r\n+BMP\r\nJ@\r\nD@\r\n-BMP\r\nX:4000,Y:900\r\n-PTN\r\n"
                   "+COMP,N:IC1,X:2,Y:2,B:1,P:DIP,-COMP\r\n"),
              1);
    EXPECT_EQ(ToBytes(lib.GetPartIndex(0)->GetPattern()), (Bytes{3, 0, 2, 0, 0xA0, 0, 0x40, 0}));
}

TEST_F(TextLibraryTest, PinSidePositionAndMarks) {
    struct Case {
        const char* fields;
        std::uint32_t status;
        const char* block1;  // number texts, "" for none
        const char* block2;
    } cases[] = {
        {"L:X5", 0x00000005, "", ""},  // an unknown side letter is the left side
        {"L:T3", 0x00010003, "", ""},
        {"L:R7", 0x00020007, "", ""},
        {"L:B255", 0x000300FF, "", ""},
        {"L:l9", 0x00000009, "", ""},    // side letters are upper-case
        {"L:R256", 0x00020000, "", ""},  // a position beyond 255 is not taken
        {"T:NSC", 0xD0000000, "", ""},
        {"M:4,T:m,M:5", 0, "+4", "-5"},  // "m" hides the numbers after it
        {"T:m,M:4,M:5,M:6", 0, "-4", "-5"},
        {"T:%20,M:7", 0, "+7", ""},
    };
    for (const Case& c : cases) {
        std::string body =
            std::string("+COMP,N:P,X:2,Y:2,B:2\r\n+PIN,") + c.fields + ",-PIN\r\n-COMP\r\n";
        CPartLib lib;
        ASSERT_EQ(Load(lib, body), 1) << c.fields;
        CPartIndex* part = lib.GetPartIndex(0);
        EXPECT_EQ(part->GetPinStatus(0), c.status) << c.fields;
        const std::string* n1 = part->GetPinNum(0, 0);
        const std::string* n2 = part->GetPinNum(0, 1);
        EXPECT_EQ(n1 ? *n1 : "", c.block1) << c.fields;
        EXPECT_EQ(n2 ? *n2 : "", c.block2) << c.fields;
    }
}

TEST_F(TextLibraryTest, PartsAliasesPatternsAndDefaults) {
    CPartLib lib;
    ASSERT_EQ(Load(lib,
                   "+COMP,N:A,X:3,Y:4,B:1,-COMP\r\n"
                   "+COMP,N:B,X:1,Y:1,B:1,D:1,R:R,P:LATE\r\n"
                   "+PIN,L:B1,-PIN\r\n+PIN,L:T2,-PIN\r\n-COMP\r\n"
                   "+ALIAS,A:A2,N:A,-ALIAS\r\n"
                   "+ALIAS,A:Z2,N:Z,-ALIAS\r\n"  // no such part: nothing added
                   "+PTN,N:LATE,X:1,Y:1\r\n+BMP\r\nH@\r\n-BMP\r\n-PTN\r\n"
                   "+FOO,N:x,-FOO\r\n"),
              1);
    ASSERT_EQ(lib.GetCount(), 3);
    CPartIndex* a = lib.GetPartIndex(0);
    CPartIndex* b = lib.GetPartIndex(1);
    CPartIndex* a2 = lib.GetPartIndex(2);
    EXPECT_EQ(a2->GetName(), "A2");
    EXPECT_EQ(a2->GetPart(), a->GetPart());
    EXPECT_EQ(*a->GetPrefix(), "U");
    EXPECT_EQ(a->IsHalfPitch(), 0);  // no "D:"
    EXPECT_EQ(b->IsHalfPitch(), 1);
    EXPECT_EQ(*b->GetPrefix(), "R");
    EXPECT_EQ(b->GetPinSides(), kSideBottom | kSideTop);
    EXPECT_EQ(b->GetPattern(), nullptr);  // the pattern comes later in the file
    EXPECT_EQ(a->GetPattern(), nullptr);
}

// An alias names a part of its own library only.
TEST_F(TextLibraryTest, AliasLooksOnlyInItsOwnLibrary) {
    Put("LIB/one.LB3", Lb3("+COMP,N:A,X:1,Y:1,B:1,-COMP\r\n"));
    Put("LIB/two.LB3", Lb3("+ALIAS,A:A2,N:A,-ALIAS\r\n+COMP,N:C,X:1,Y:1,B:1,-COMP\r\n"));
    Put("Tebrix_Drafter.INI",
        "[Library]\r\nLIB0=" + m_folder + "LIB/one.LB3\r\nLIB1=" + m_folder + "LIB/two.LB3\r\n");
    Put("libdone.lib", "");
    platform::Profile profile(m_folder + "Tebrix_Drafter.INI");
    ASSERT_EQ(LoadLibraries(nullptr, profile), 1);
    EXPECT_EQ(g_pPartLib[1]->GetCount(), 1);
    EXPECT_EQ(FindPart("A2"), nullptr);
}

TEST_F(TextLibraryTest, DamagedOrInvalidTextLibrariesAreRefused) {
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"wrong header", "+QARN3_LIB_V.1.1\r\n+COMP,N:A,X:1,Y:1,B:1,-COMP\r\n"},
        {"broken escape", Lb3("+COMP,N:A%4,X:1,Y:1,B:1,-COMP\r\n")},
        {"escape of zero", Lb3("+COMP,N:A%00,X:1,Y:1,B:1,-COMP\r\n")},
        {"cut inside a bitmap", "+QARN3_LIB_V.1.0\r\n+PTN,N:P,X:3,Y:2\r\n+BMP\r\nJ@\r\n"},
        {"pattern without bitmap", Lb3("+PTN,N:P,X:3,Y:2\r\n-PTN\r\n")},
        {"unknown block not closed", Lb3("+FOO,N:x\r\n")},
        {"part without size", Lb3("+COMP,N:A,B:1,-COMP\r\n")},
        {"part without name", Lb3("+COMP,X:1,Y:1,B:1,-COMP\r\n")},
        {"negative size", Lb3("+COMP,N:A,X:-1,Y:1,B:1,-COMP\r\n")},
        {"pin before the blocks", Lb3("+COMP,N:A,X:1,Y:1\r\n+PIN,-PIN\r\nB:1\r\n-COMP\r\n")},
        {"blocks twice", Lb3("+COMP,N:A,X:1,Y:1,B:1,B:2,-COMP\r\n")},
        {"blocks beyond 256", Lb3("+COMP,N:A,X:1,Y:1,B:257,-COMP\r\n")},
        {"wrong closer", Lb3("+COMP,N:A,X:1,Y:1,B:1,-PTN\r\n")},
        {"alias without part name", Lb3("+ALIAS,A:B,-ALIAS\r\n")},
        {"pattern too wide", Lb3("+PTN,N:P,X:40000,Y:1\r\n+BMP\r\n-BMP\r\n-PTN\r\n")},
        {"pattern over 4 MiB", Lb3("+PTN,N:P,X:32767,Y:1025\r\n+BMP\r\n-BMP\r\n-PTN\r\n")},
    };
    for (const Case& c : cases) {
        CPartLib lib;
        EXPECT_EQ(lib.ReadLibraryName(Put("LIB/bad.LB3", c.text), nullptr), 0) << c.what;
    }
}

// A body size beyond 65535 grid units fails the library, as it does in the net tools: the
// part geometry (10 units a grid step, plus one) would overflow otherwise. The first case is
// a damaged file found by fuzzing: a zero byte, the header, then a part cut short after an
// "X:" of 229,256,335.
TEST_F(TextLibraryTest, BodySizesBeyondTheBoundFailTheLibrary) {
    using namespace std::string_view_literals;
    struct Case {
        const char* what;
        std::string_view text;
        int result;
    } cases[] = {
        {"fuzzed", "\0+QARN3_LIB_V.1.0\r+COMP,X:229256335"sv, 0},
        {"largest width", "+QARN3_LIB_V.1.0\r\n+COMP,N:A,X:65535,Y:1,B:1,-COMP\r\n"sv, 1},
        {"width beyond", "+QARN3_LIB_V.1.0\r\n+COMP,N:A,X:65536,Y:1,B:1,-COMP\r\n"sv, 0},
        {"height beyond", "+QARN3_LIB_V.1.0\r\n+COMP,N:A,X:1,Y:65536,B:1,-COMP\r\n"sv, 0},
        {"beyond int", "+QARN3_LIB_V.1.0\r\n+COMP,N:A,X:1,Y:4294967297,B:1,-COMP\r\n"sv, 0},
    };
    for (const Case& c : cases) {
        CPartLib lib;
        EXPECT_EQ(lib.ReadLibraryName(Put("LIB/big.LB3", c.text), nullptr), c.result) << c.what;
    }
}

TEST_F(TextLibraryTest, FileCutInsideAPartKeepsThePart) {
    CPartLib lib;
    ASSERT_EQ(lib.ReadLibraryName(Put("LIB/cut.LB3",
                                      "+QARN3_LIB_V.1.0\r\n+COMP,N:A,X:1,Y:1,B:1\r\n"
                                      "+PIN,N:P,L:R2"),
                                  nullptr),
              1);
    ASSERT_EQ(lib.GetCount(), 1);
    EXPECT_EQ(lib.GetPartIndex(0)->GetPinStatus(0), 0x00020002u);
}

// A footprint block must be whole records of eight tokens 2, 8, 3, 2, 3, 3, 3 and 3 bytes
// wide; anything else would shift every later record of "allpattern.vec".
TEST_F(TextLibraryTest, FootprintBlocksOfWrongWidthsAreRefused) {
    const std::string ptn = "+PTN,N:P,X:1,Y:1\r\n+BMP\r\nH@\r\n-BMP\r\n+VEC\r\n";
    struct Case {
        const char* what;
        const char* tokens;
        int result;
    } cases[] = {
        {"one record", "01,PATTERN1,3  ,1 ,100,120,140,160", 1},
        {"no records", "", 1},
        {"short name", "01,PAT,3  ,1 ,100,120,140,160", 0},
        {"long coordinate", "01,PATTERN1,3  ,1 ,100,120,140,1600", 0},
        {"seven tokens", "01,PATTERN1,3  ,1 ,100,120,140", 0},
    };
    for (const Case& c : cases) {
        g_bVectorPattern = false;
        CPartLib lib;
        EXPECT_EQ(Load(lib, ptn + c.tokens + "\r\n-VEC\r\n-PTN\r\n"), c.result) << c.what;
        EXPECT_TRUE(g_bVectorPattern) << c.what;
    }
}

}  // namespace

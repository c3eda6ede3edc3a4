// The part record's byte layouts: the 148-byte record written in both families, and the 147-,
// 139- and 59-byte bodies read back. Expected bytes are laid out by hand from the record
// tables, offset by offset.
#include "parts/partrecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A zero-filled record with the given bytes at the given offsets.
struct Piece {
    std::size_t at;
    Bytes bytes;
};
Bytes Layout(std::size_t size, std::initializer_list<Piece> pieces) {
    Bytes out(size, 0);
    for (const Piece& p : pieces)
        for (std::size_t i = 0; i < p.bytes.size(); ++i) out.at(p.at + i) = p.bytes[i];
    return out;
}
Bytes Text(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

// The example part: page 3, at (30, 20) in the stream, turned once and mirrored, name vertical,
// block 2, name "74LS04" at (2, 20), reference "U12" at (-5, 10), library part "74LS04".
PartRecord Example() {
    PartRecord r;
    r.m_nLayer = 3;
    r.m_ptP1 = {30, 20};
    r.m_nDirection = 1;
    r.m_bMirrored = true;
    r.m_nNameVertical = 1;
    r.m_nRefVertical = 0;
    r.m_nBlock = 2;
    r.m_strName = "74LS04";
    r.m_ptNameOffset = {2, 20};
    r.m_strRef = "U12";
    r.m_ptRefOffset = {-5, 10};
    r.m_strLibName = "74LS04";
    return r;
}

const Bytes kExample148 = Layout(148, {
                                          {0, {0x08}},
                                          {1, {0x30, 0x00}},  // page 3 << 4
                                          {3, {0x1E, 0x00}},  // x 30
                                          {5, {0x14, 0x00}},  // y 20
                                          {11, {0x05}},       // direction 1, mirrored
                                          {12, {0x01, 0x00, 0x00, 0x00}},
                                          {16, {0x00, 0x00, 0x00, 0x00}},
                                          {20, {0x02}},
                                          {21, {0x06}},
                                          {22, Text("74LS04")},
                                          {72, {0x02, 0x00, 0x14, 0x00}},
                                          {76, {0x03}},
                                          {77, Text("U12")},
                                          {93, {0xFB, 0xFF, 0x0A, 0x00}},
                                          {97, Text("74LS04")},
                                      });

TEST(PartRecordTest, RecordOf148BytesInBothFamilies) {
    const auto written = EncodePartRecord(Example(), true);
    EXPECT_EQ(Bytes(written.begin(), written.end()), kExample148);

    // The 300 KB family leaves offsets 12..19 unwritten (zero).
    Bytes without = kExample148;
    without[12] = 0;
    const auto written300 = EncodePartRecord(Example(), false);
    EXPECT_EQ(Bytes(written300.begin(), written300.end()), without);
}

TEST(PartRecordTest, TextsAreCutToTheirFields) {
    PartRecord r;
    r.m_strName = std::string(60, 'N');
    r.m_strRef = std::string(20, 'R');
    r.m_strLibName = std::string(60, 'L');
    auto rec = EncodePartRecord(r, true);
    EXPECT_EQ(rec[21], 50);
    EXPECT_EQ(std::string(rec.begin() + 22, rec.begin() + 72), std::string(50, 'N'));
    EXPECT_EQ(rec[76], 16);
    EXPECT_EQ(std::string(rec.begin() + 77, rec.begin() + 93), std::string(16, 'R'));
    EXPECT_EQ(std::string(rec.begin() + 97, rec.begin() + 147), std::string(50, 'L'));
    EXPECT_EQ(rec[147], 0);  // the library name stays terminated

    // No name at all: length 0. A double-byte character is not cut in half: 49 letters and
    // "ア" (0x83 0x41) keep the 49 letters.
    r.m_strName = "";
    r.m_strRef = std::string(15, 'R') + "\x83\x41";
    rec = EncodePartRecord(r, true);
    EXPECT_EQ(rec[21], 0);
    EXPECT_EQ(rec[76], 15);
    r.m_strName = std::string(49, 'N') + "\x83\x41";
    rec = EncodePartRecord(r, true);
    EXPECT_EQ(rec[21], 49);
    EXPECT_EQ(rec[71], 0);
}

TEST(PartRecordTest, BodiesOfEveryLayoutAreRead) {
    // 147-byte body: the example record after its type byte.
    const Bytes body147(kExample148.begin() + 1, kExample148.end());
    PartRecord r = DecodePartBody(body147, PartBody::B147, true);
    const PartRecord e = Example();
    EXPECT_EQ(r.m_nLayer, 3);
    EXPECT_EQ(r.m_ptP1, e.m_ptP1);
    EXPECT_EQ(r.m_nDirection, 1);
    EXPECT_TRUE(r.m_bMirrored);
    EXPECT_EQ(r.m_nNameVertical, 1);
    EXPECT_EQ(r.m_nBlock, 2);
    EXPECT_EQ(r.m_strName, "74LS04");
    EXPECT_EQ(r.m_ptNameOffset, (CPoint{2, 20}));
    EXPECT_EQ(r.m_strRef, "U12");
    EXPECT_EQ(r.m_ptRefOffset, (CPoint{-5, 10}));
    EXPECT_EQ(r.m_strLibName, "74LS04");
    // The same body where offsets 12..19 carry no meaning.
    EXPECT_EQ(DecodePartBody(body147, PartBody::B147, false).m_nNameVertical, 0);

    // 140-byte record: page 29 (0x1D0), x -100, y 300, direction 2, block 1, name "AB" at
    // (2, 20), reference "R5" at (2, 10), library "RES".
    const Bytes rec140 = Layout(140, {
                                         {0, {0x08}},
                                         {1, {0xD0, 0x01}},
                                         {3, {0x9C, 0xFF}},
                                         {5, {0x2C, 0x01}},
                                         {11, {0x02}},
                                         {12, {0x01}},
                                         {13, {0x02}},
                                         {14, Text("AB")},
                                         {64, {0x02, 0x00, 0x14, 0x00}},
                                         {68, {0x02}},
                                         {69, Text("R5")},
                                         {85, {0x02, 0x00, 0x0A, 0x00}},
                                         {89, Text("RES")},
                                     });
    r = DecodePartBody(std::span(rec140).subspan(1), PartBody::B139, true);
    EXPECT_EQ(r.m_nLayer, 29);
    EXPECT_EQ(r.m_ptP1, (CPoint{-100, 300}));
    EXPECT_EQ(r.m_nDirection, 2);
    EXPECT_FALSE(r.m_bMirrored);
    EXPECT_EQ(r.m_nNameVertical, 0);
    EXPECT_EQ(r.m_nBlock, 1);
    EXPECT_EQ(r.m_strName, "AB");
    EXPECT_EQ(r.m_ptNameOffset, (CPoint{2, 20}));
    EXPECT_EQ(r.m_strRef, "R5");
    EXPECT_EQ(r.m_ptRefOffset, (CPoint{2, 10}));
    EXPECT_EQ(r.m_strLibName, "RES");

    // 60-byte record: page 15 in the high nibble of one byte, x 40, y 50, direction 3
    // mirrored, block 0, name length 20 (only 15 bytes exist), reference length 9 (7 exist),
    // a library name filling all 16 bytes (the last one is taken as the terminator).
    const Bytes rec60 = Layout(60, {
                                       {0, {0x08}},
                                       {1, {0xF7}},  // low nibble carries no page
                                       {2, {0x28, 0x00}},
                                       {4, {0x32, 0x00}},
                                       {6, {0xAA, 0xBB, 0xCC, 0xDD}},  // not used
                                       {10, {0x07}},
                                       {12, {20}},
                                       {13, Text("ABCDEFGHIJKLMNO")},
                                       {28, {0x00, 0x00, 0xF6, 0xFF}},
                                       {32, {9}},
                                       {33, Text("U123456")},
                                       {40, {0x01, 0x00, 0x02, 0x00}},
                                       {44, Text("LIBRARYNAME12345")},
                                   });
    r = DecodePartBody(std::span(rec60).subspan(1), PartBody::B59, true);
    EXPECT_EQ(r.m_nLayer, 15);
    EXPECT_EQ(r.m_ptP1, (CPoint{40, 50}));
    EXPECT_EQ(r.m_nDirection, 3);
    EXPECT_TRUE(r.m_bMirrored);
    EXPECT_EQ(r.m_nNameVertical, 0);
    EXPECT_EQ(r.m_strName, "ABCDEFGHIJKLMNO");
    EXPECT_EQ(r.m_ptNameOffset, (CPoint{0, -10}));
    EXPECT_EQ(r.m_strRef, "U123456");
    EXPECT_EQ(r.m_ptRefOffset, (CPoint{1, 2}));
    EXPECT_EQ(r.m_strLibName, "LIBRARYNAME1234");
}

TEST(PartRecordTest, LibraryNameIsTerminatedAtByte50) {
    Bytes body(147, 0);
    for (std::size_t i = 96; i < 147; ++i) body[i] = 'L';  // 51 bytes, no terminator
    EXPECT_EQ(DecodePartBody(body, PartBody::B147, true).m_strLibName, std::string(50, 'L'));
    // Texts end at their first zero byte whatever their length byte says.
    body[20] = 5;
    body[21] = 'A';
    body[22] = 0;
    body[23] = 'B';
    EXPECT_EQ(DecodePartBody(body, PartBody::B147, true).m_strName, "A");
}

}  // namespace

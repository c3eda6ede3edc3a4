/*
 * Tests pattern bitmaps and how CPattern transforms them. Make builds a CPtnData from rows of '#'
 * and '.', and Picture reads a CPattern result back as such rows, so turns and mirrors are
 * compared as pictures. Further cases cover 16-bit row padding, patterns over 2,000 dots wide,
 * Place scaling a box by a ratio, and SplitHeader parsing the size header.
 */
#include "libstore/pattern.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libstore/ptndata.h"

namespace {

// A pattern from rows of '#' (ink) and '.' (clear).
CPtnData Make(const std::vector<std::string>& rows) {
    CPtnData p;
    p.m_nWidth = static_cast<int>(rows.at(0).size());
    p.m_nHeight = static_cast<int>(rows.size());
    // Allocate gives the bitmap its padded rows before SetDot fills them.
    p.Allocate();
    for (int y = 0; y < p.m_nHeight; ++y)
        for (int x = 0; x < p.m_nWidth; ++x) p.SetDot(x, y, rows[y][x] == '#');
    return p;
}

std::vector<std::string> Picture(const CPattern& t) {
    std::vector<std::string> rows;
    for (int y = 0; y < t.GetResultHeight(); ++y) {
        std::string row;
        for (int x = 0; x < t.GetResultWidth(); ++x) row += t.GetResultDot(x, y) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

TEST(PtnData, NewPatternAndBitmapLayout) {
    CPtnData p;
    EXPECT_EQ(p.m_strName, "");
    EXPECT_EQ(p.m_nWidth, 21);
    EXPECT_EQ(p.m_nHeight, 21);
    EXPECT_FALSE(p.HasBitmap());

    // Rows padded to 16 bits, most significant bit leftmost.
    CPtnData q = Make({"#.#", ".#."});
    // "#.#" sets the top three bits, 0xA0, followed by a padding byte; ".#." gives 0x40.
    EXPECT_EQ(q.m_Bitmap, (std::vector<unsigned char>{0xA0, 0x00, 0x40, 0x00}));
    EXPECT_EQ(CPtnData::RowBytes(16), 2);
    EXPECT_EQ(CPtnData::RowBytes(17), 4);
}

TEST(Pattern, TurnsAndMirrors) {
    const CPtnData corner = Make({"#..", "..."});  // 3 x 2, top-left dot
    struct Case {
        int direction;
        bool mirror;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {0, false, {"#..", "..."}},
        {1, false, {".#", "..", ".."}},  // quarter turn clockwise: top-right
        {2, false, {"...", "..#"}},
        {3, false, {"..", "..", "#."}},  // counter-clockwise: bottom-left
        {0, true, {"..#", "..."}},       // flipped left to right
        {2, true, {"...", "#.."}},       // flipped top to bottom
        {1, true, {"#.", "..", ".."}},   // turned once, then flipped left to right
        {3, true, {"..", "..", ".#"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.direction << " mirror " << c.mirror);
        CPattern t;
        // Direction counts clockwise quarter turns; with mirror set the turned picture is then
        // flipped left to right, so a half turn plus mirror equals a top-to-bottom flip.
        t.Transform(corner.m_Bitmap.data(), 3, 2, c.direction, c.mirror);
        EXPECT_EQ(Picture(t), c.expected);
    }
}

TEST(Pattern, LargePatternsAreTurnedAndMirroredWhole) {
    // 2,100 dots wide: 264 bytes a row; 2,100 x 40 needs 10,560 bytes.
    CPtnData wide;
    wide.m_nWidth = 2100;
    wide.m_nHeight = 40;
    wide.Allocate();
    wide.SetDot(0, 0, true);
    wide.SetDot(2099, 39, true);
    wide.SetDot(5, 39, true);
    CPattern t;
    // Mirroring maps x to 2099 - x, so (5, 39) lands at (2094, 39).
    t.Transform(wide.m_Bitmap.data(), 2100, 40, 0, true);
    EXPECT_TRUE(t.GetResultDot(2099, 0));
    EXPECT_TRUE(t.GetResultDot(0, 39));
    EXPECT_TRUE(t.GetResultDot(2094, 39));
    EXPECT_FALSE(t.GetResultDot(0, 0));
    // A clockwise quarter turn sends (x, y) to (39 - y, x): (2099, 39) goes to (0, 2099).
    t.Transform(wide.m_Bitmap.data(), 2100, 40, 1, false);
    ASSERT_EQ(t.GetResultWidth(), 40);
    ASSERT_EQ(t.GetResultHeight(), 2100);
    EXPECT_TRUE(t.GetResultDot(39, 0));
    EXPECT_TRUE(t.GetResultDot(0, 2099));
    EXPECT_TRUE(t.GetResultDot(0, 5));
}

TEST(Pattern, Placement) {
    using P = CPattern::Placement;
    // A reduced size gains one, so 21 / 2 = 10 becomes 11. An enlarged size is truncated, so 21 x
    // 3 / 2 = 31.5 gives 31.
    EXPECT_EQ(CPattern::Place(40, 60, 21, 21, 1, 2), (P{20, 30, 11, 11}));  // reduced: one more
    EXPECT_EQ(CPattern::Place(40, 60, 21, 21, 1, 1), (P{40, 60, 21, 21}));
    EXPECT_EQ(CPattern::Place(40, 60, 21, 21, 3, 2), (P{60, 90, 31, 31}));
    // At 1/5, sizes 10 and 4 become 2 + 1 = 3 and 0 + 1 = 1.
    EXPECT_EQ(CPattern::Place(-15, 7, 10, 4, 1, 5), (P{-3, 1, 3, 1}));
}

TEST(Pattern, SizeHeader) {
    // 3 x 2 with its header: 16-bit width and height, then two rows of two bytes.
    const std::string ok("\x03\x00\x02\x00\xA0\x00\x40\x00", 8);
    int w = 0, h = 0;
    const unsigned char* rows = nullptr;
    // Width and height are little-endian 16-bit words; rows points past them, so rows[2] opens the
    // second row.
    ASSERT_TRUE(CPattern::SplitHeader(ok, &w, &h, &rows));
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(rows[2], 0x40);
    // Seven bytes are one short of the header plus two 2-byte rows.
    EXPECT_FALSE(CPattern::SplitHeader(ok.substr(0, 7), &w, &h, &rows));
    EXPECT_FALSE(CPattern::SplitHeader(std::string("\x03\x00", 2), &w, &h, &rows));
}

}  // namespace

// The symbol canvas: which dots a stroke, an arc and a filled polygon cover, and the packing
// into the library's pattern rows.
#include "tools/mklibs/symbolcanvas.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "libstore/ptndata.h"

namespace {

using Dots = std::set<std::pair<int, int>>;

Dots Inked(const CSymbolCanvas& c) {
    Dots dots;
    for (int y = 0; y < c.GetHeight(); ++y)
        for (int x = 0; x < c.GetWidth(); ++x)
            if (c.GetDot(x, y)) dots.insert({x, y});
    return dots;
}

TEST(SymbolCanvasTest, StrokesAndArcsCoverTheExpectedDots) {
    // A gentle slope: halves round toward the smaller y, from either end alike.
    CSymbolCanvas forward(5, 3), backward(5, 3);
    forward.Line(0, 0, 4, 2);
    backward.Line(4, 2, 0, 0);
    EXPECT_EQ(Inked(forward), (Dots{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}));
    EXPECT_EQ(Inked(backward), Inked(forward));

    // The midpoint circle of radius 2 has twelve dots: (+-2, 0), (0, +-2), (+-2, +-1),
    // (+-1, +-2). A quarter from 0 to 90 degrees (up and right on the screen) takes four, the
    // sweep from 270 through 0 to 90 the right half with both poles, seven.
    CSymbolCanvas quarter(11, 11), half(11, 11), whole(11, 11);
    quarter.Arc(5, 5, 2, 0, 90);
    half.Arc(5, 5, 2, 270, 90);
    whole.Circle(5, 5, 2);
    EXPECT_EQ(Inked(quarter), (Dots{{7, 5}, {7, 4}, {6, 3}, {5, 3}}));
    EXPECT_EQ(Inked(half), (Dots{{5, 3}, {6, 3}, {7, 4}, {7, 5}, {7, 6}, {6, 7}, {5, 7}}));
    EXPECT_EQ(Inked(whole).size(), 12u);

    // An arc whose centre lies off the canvas keeps only what falls on it.
    CSymbolCanvas clipped(3, 3);
    clipped.Arc(-1, 1, 2, 0, 360);
    EXPECT_EQ(Inked(clipped), (Dots{{1, 0}, {1, 1}, {1, 2}}));
}

TEST(SymbolCanvasTest, FilledTriangleTakesEveryDotUpToItsEdges) {
    CSymbolCanvas c(6, 6);
    c.Polygon({{0, 0}, {4, 0}, {0, 4}}, true);
    Dots expected;
    for (int y = 0; y <= 4; ++y)
        for (int x = 0; x + y <= 4; ++x) expected.insert({x, y});
    EXPECT_EQ(Inked(c), expected);

    CSymbolCanvas outline(6, 6);
    outline.Polygon({{0, 0}, {4, 0}, {0, 4}}, false);
    EXPECT_FALSE(outline.GetDot(1, 1));
    EXPECT_TRUE(outline.GetDot(2, 2));
}

TEST(SymbolCanvasTest, PatternRowsArePaddedTo16BitsLeftmostDotHighest) {
    CSymbolCanvas c(17, 2);
    c.Plot(0, 0);
    c.Plot(16, 0);
    c.Plot(9, 1);
    CPtnData p;
    c.ToPattern(p);
    EXPECT_EQ(p.m_nWidth, 17);
    EXPECT_EQ(p.m_nHeight, 2);
    // 17 dots take 4 bytes a row: dot 0 is bit 7 of byte 0, dot 16 bit 7 of byte 2, dot 9
    // bit 6 of byte 1.
    EXPECT_EQ(p.m_Bitmap,
              (std::vector<unsigned char>{0x80, 0x00, 0x80, 0x00, 0x00, 0x40, 0x00, 0x00}));
}

}  // namespace

// Rectangles, ellipses, arcs, polygons, the focus frame and drawing into 1-bit bitmaps.
#include <gtest/gtest.h>

#include <vector>

#include "platform/raster/devicecontext.h"
#include "raster_test_util.h"

using namespace platform::raster;
using rastertest::Colours;
using rastertest::Picture;

namespace {

using Rows = std::vector<std::string>;

constexpr ColorRef kRed = RGB(255, 0, 0);
constexpr ColorRef kBlue = RGB(0, 0, 255);

Rows Draw(int w, int h, void (*draw)(DeviceContext&)) {
    PixelBuffer b(w, h);
    DeviceContext dc(b);
    dc.SetPen(Pen::Solid(kRed));
    dc.SetBrush(Brush::Solid(kBlue));
    draw(dc);
    return Colours(b, b.Bounds(), {{kRed, 'R'}, {kBlue, 'B'}});
}

TEST(Shapes, RectangleOutlineAndFillExtents) {
    // The outline covers left..right-1 and top..bottom-1; the brush fills inside it.
    EXPECT_EQ(Draw(10, 7,
                   [](DeviceContext& dc) {
                       dc.Rectangle({2, 1, 8, 6});
                   }),
              (Rows{"..........", "..RRRRRR..", "..RBBBBR..", "..RBBBBR..", "..RBBBBR..",
                    "..RRRRRR..", ".........."}));
    // Corners given the other way round draw the same.
    EXPECT_EQ(Draw(10, 7,
                   [](DeviceContext& dc) {
                       dc.Rectangle({8, 6, 2, 1});
                   }),
              Draw(10, 7, [](DeviceContext& dc) {
                  dc.Rectangle({2, 1, 8, 6});
              }));
    // Without a pen the brush covers one pixel less each way.
    EXPECT_EQ(Draw(10, 7,
                   [](DeviceContext& dc) {
                       dc.SetPen(Pen::None());
                       dc.Rectangle({2, 1, 8, 6});
                   }),
              (Rows{"..........", "..BBBBB...", "..BBBBB...", "..BBBBB...", "..BBBBB...",
                    "..........", ".........."}));
    // A 3-pixel pen is centred on the one-pixel outline.
    EXPECT_EQ(Draw(10, 7,
                   [](DeviceContext& dc) {
                       dc.SetPen(Pen::Solid(kRed, 3));
                       dc.Rectangle({2, 1, 8, 6});
                   }),
              (Rows{".RRRRRRRR.", ".RRRRRRRR.", ".RRRRRRRR.", ".RRRBBRRR.", ".RRRRRRRR.",
                    ".RRRRRRRR.", ".RRRRRRRR."}));
    // A null brush leaves the inside alone.
    EXPECT_EQ(Draw(6, 4,
                   [](DeviceContext& dc) {
                       dc.SetBrush(Brush::None());
                       dc.Rectangle({0, 0, 6, 4});
                   }),
              (Rows{"RRRRRR", "R....R", "R....R", "RRRRRR"}));
}

TEST(Shapes, EllipseWithinItsBox) {
    // The 7 x 7 circle of the pin negation marks.
    EXPECT_EQ(Draw(7, 7,
                   [](DeviceContext& dc) {
                       dc.Ellipse({0, 0, 7, 7});
                   }),
              (Rows{"..RRR..", ".RBBBR.", "RBBBBBR", "RBBBBBR", "RBBBBBR", ".RBBBR.", "..RRR.."}));
    EXPECT_EQ(Draw(9, 5,
                   [](DeviceContext& dc) {
                       dc.Ellipse({0, 0, 9, 5});
                   }),
              (Rows{"..RRRRR..", "RRBBBBBRR", "RBBBBBBBR", "RRBBBBBRR", "..RRRRR.."}));
    // Nothing reaches the right and bottom edges of the box.
    EXPECT_EQ(Draw(9, 9,
                   [](DeviceContext& dc) {
                       dc.SetBrush(Brush::None());
                       dc.Ellipse({1, 1, 8, 8});
                   }),
              (Rows{".........", "...RRR...", "..R...R..", ".R.....R.", ".R.....R.", ".R.....R.",
                    "..R...R..", "...RRR...", "........."}));
}

TEST(Shapes, ArcsRunCounterClockwise) {
    const Rows upperRight = {"...RR..", ".....R.", "......R", "......R",
                             ".......", ".......", "......."};
    // From the ray through the east point to the ray through the north point.
    EXPECT_EQ(Draw(7, 7,
                   [](DeviceContext& dc) {
                       dc.Arc({0, 0, 7, 7}, {6, 3}, {3, 0});
                   }),
              upperRight);
    // The other way round: three quarters, both ray pixels included.
    EXPECT_EQ(Draw(7, 7,
                   [](DeviceContext& dc) {
                       dc.Arc({0, 0, 7, 7}, {3, 0}, {6, 3});
                   }),
              (Rows{"..RR...", ".R.....", "R......", "R.....R", "R.....R", ".R...R.", "..RRR.."}));
    // Equal rays: the whole outline.
    EXPECT_EQ(Draw(7, 7,
                   [](DeviceContext& dc) {
                       dc.Arc({0, 0, 7, 7}, {9, 3}, {9, 3});
                   }),
              (Rows{"..RRR..", ".R...R.", "R.....R", "R.....R", "R.....R", ".R...R.", "..RRR.."}));

    // The same quarter by centre, radius and angles; the current position follows the arc.
    PixelBuffer b(7, 7);
    DeviceContext dc(b);
    dc.SetPen(Pen::Solid(kRed));
    dc.MoveTo(6, 3);
    dc.AngleArc({3, 3}, 3, 0, 90);
    EXPECT_EQ(Colours(b, b.Bounds(), {{kRed, 'R'}}), upperRight);
    EXPECT_EQ(dc.CurrentPosition(), (Point{3, 0}));
    // A negative sweep runs clockwise: from north back to east.
    b.Fill(0);
    dc.AngleArc({3, 3}, 3, 90, -90);
    EXPECT_EQ(Colours(b, b.Bounds(), {{kRed, 'R'}}), upperRight);
    EXPECT_EQ(dc.CurrentPosition(), (Point{6, 3}));
    // The line from the current position to the arc's start leaves out its last pixel.
    b.Fill(0);
    dc.MoveTo(6, 6);
    dc.AngleArc({3, 3}, 3, 0, 90);
    EXPECT_EQ(b.Pixel(6, 5), kRed);
    EXPECT_EQ(b.Pixel(6, 6), kRed);
}

TEST(Shapes, PolygonFillsByTheAlternateRule) {
    // A 10 x 10 square covers pixels 0..9.
    PixelBuffer b(12, 12);
    DeviceContext dc(b);
    dc.SetPen(Pen::None());
    dc.SetBrush(Brush::Solid(kBlue));
    const Point square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    dc.Polygon(square);
    EXPECT_EQ(rastertest::CountInk(b), 100);
    EXPECT_EQ(b.Pixel(9, 9), kBlue);
    EXPECT_EQ(b.Pixel(10, 9), 0u);

    // One outline running round a square and then round a smaller one inside it: the inner
    // square is crossed twice and stays empty.
    b.Fill(0);
    const Point ring[] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}, {0, 0},
                          {2, 2}, {6, 2}, {6, 6}, {2, 6}, {2, 2}};
    dc.Polygon(ring);
    EXPECT_EQ(Picture(b, {0, 0, 9, 9}),
              (Rows{"########.", "########.", "##....##.", "##....##.", "##....##.", "##....##.",
                    "########.", "########.", "........."}));

    // With a pen the outline is drawn on top, each edge as LineTo draws it.
    b.Fill(0);
    dc.SetPen(Pen::Solid(kRed));
    dc.SetBrush(Brush::None());
    const Point triangle[] = {{1, 1}, {5, 1}, {1, 5}};
    dc.Polygon(triangle);
    EXPECT_EQ(Picture(b, {0, 0, 7, 7}),
              (Rows{".......", ".#####.", ".#..#..", ".#.#...", ".##....", ".#.....", "......."}));
}

TEST(Shapes, FocusFrameInvertsEveryOtherPixel) {
    PixelBuffer b(6, 4);
    DeviceContext dc(b);
    dc.DrawFocusRect({0, 0, 4, 3});
    EXPECT_EQ(Picture(b, b.Bounds()), (Rows{"#.#...", "...#..", "#.#...", "......"}));
    EXPECT_EQ(b.Pixel(0, 0), kWhite);
}

TEST(Shapes, FillsCopyWithoutTouchingTheContext) {
    PixelBuffer b(4, 2);
    DeviceContext dc(b);
    dc.SetRop2(Rop2::XorPen);
    dc.SetBkColor(RGB(1, 2, 3));
    dc.FillSolidRect({0, 0, 3, 2}, kRed);
    dc.FillSolidRect({0, 0, 3, 2}, kRed);
    EXPECT_EQ(Colours(b, b.Bounds(), {{kRed, 'R'}}), (Rows{"RRR.", "RRR."}));
    EXPECT_EQ(dc.GetBkColor(), RGB(1, 2, 3));
    // Patterns: PATCOPY paints the brush, DSTINVERT inverts, both by the ternary code.
    dc.SetBrush(Brush::Solid(kBlue));
    dc.PatBlt({1, 0, 4, 1}, kPatCopy);
    dc.PatBlt({3, 1, 4, 2}, kDstInvert);
    EXPECT_EQ(Colours(b, b.Bounds(), {{kRed, 'R'}, {kBlue, 'B'}, {kWhite, 'W'}}),
              (Rows{"RBBB", "RRRW"}));
}

TEST(Shapes, DrawingIntoABitmap) {
    // 20 pixels wide: rows of 4 bytes (whole 16-bit words), bit 7 the leftmost pixel.
    MonoBitmap m(20, 3, true);
    ASSERT_EQ(m.Stride(), 4);
    DeviceContext dc(m);
    EXPECT_TRUE(dc.IsMono());
    dc.SetPen(Pen::Solid(kBlack));
    dc.MoveTo(1, 1);
    dc.LineTo(6, 1);
    dc.SetPen(Pen::Solid(RGB(255, 255, 0)));  // nearer white: a 1 bit
    dc.MoveTo(0, 0);
    dc.FillSolidRect({8, 0, 20, 3}, RGB(255, 0, 0));  // nearer black: 0 bits
    dc.LineTo(10, 0);
    dc.SetRop2(Rop2::XorPen);
    dc.SetPen(Pen::Solid(kWhite));
    dc.MoveTo(12, 2);
    dc.LineTo(14, 2);
    const std::uint8_t expected[] = {0xFF, 0xC0, 0x0F, 0xFF,  //
                                     0x83, 0x00, 0x0F, 0xFF,  //
                                     0xFF, 0x0C, 0x0F, 0xFF};
    EXPECT_EQ(std::vector<std::uint8_t>(m.Bits().begin(), m.Bits().end()),
              std::vector<std::uint8_t>(std::begin(expected), std::end(expected)));

    // Colour to bit: nearer white (red + green + blue >= 383) is 1.
    const std::pair<ColorRef, ColorRef> colours[] = {{RGB(128, 128, 127), kWhite},
                                                     {RGB(128, 127, 127), kBlack},
                                                     {RGB(0, 255, 255), kWhite},
                                                     {RGB(0, 0, 255), kBlack}};
    for (const auto& [c, bit] : colours) {
        dc.SetPixel(0, 2, c);
        EXPECT_EQ(dc.GetPixel(0, 2), bit) << std::hex << c;
    }
}

}  // namespace

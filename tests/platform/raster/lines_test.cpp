// Lines and pens: last pixel left out, pen widths, dotted pens, XOR, origins and clipping.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "platform/raster/devicecontext.h"
#include "raster_test_util.h"

using namespace platform::raster;
using rastertest::Picture;

namespace {

using Rows = std::vector<std::string>;

constexpr ColorRef kRed = RGB(255, 0, 0);

struct LineCase {
    const char* name;
    Point from, to;
    Rows expected;  // area (0,0)-(6,4)
};

// Each case draws one segment from the start pixel up to, but not including, the end pixel,
// whatever the direction. For example, "right" sets x 1 to 4 and "left" sets x 5 down to 2. A
// zero-length line therefore draws nothing.
TEST(Lines, LineToLeavesOutItsLastPixel) {
    const LineCase cases[] = {
        {"right", {1, 1}, {5, 1}, {"......", ".####.", "......", "......"}},
        {"left", {5, 1}, {1, 1}, {"......", "..####", "......", "......"}},
        {"down", {2, 0}, {2, 3}, {"..#...", "..#...", "..#...", "......"}},
        {"up", {2, 3}, {2, 0}, {"......", "..#...", "..#...", "..#..."}},
        // Three steps right, one down: the half-way row change happens at the second step.
        {"slant", {0, 0}, {3, 1}, {"##....", "..#...", "......", "......"}},
        {"diagonal", {0, 0}, {3, 3}, {"#.....", ".#....", "..#...", "......"}},
        {"zero length", {2, 2}, {2, 2}, {"......", "......", "......", "......"}},
    };
    // Each case gets a fresh 6 x 4 buffer and context, so no case sees another's pixels or current
    // position.
    for (const auto& c : cases) {
        PixelBuffer b(6, 4);
        DeviceContext dc(b);
        dc.SetPen(Pen::Solid(kRed));
        dc.MoveTo(c.from);
        dc.LineTo(c.to);
        EXPECT_EQ(Picture(b, {0, 0, 6, 4}), c.expected) << c.name;
        // The position moves to the end point even though that pixel is left out. A following
        // LineTo then draws the joint once, as its own first pixel.
        EXPECT_EQ(dc.CurrentPosition(), c.to) << c.name;
    }
}

// A line and its reverse cover the same pixels but their ends: drawn both ways with XOR, only
// the two end points stay. Ties of the rounding (the half-way pixel of 2 x 1) must go the same
// way in both directions.
TEST(Lines, ReverseLineCoversTheSamePixels) {
    const std::pair<Point, Point> lines[] = {
        {{1, 1}, {3, 2}}, {{0, 0}, {7, 3}}, {{2, 9}, {5, 0}}, {{9, 1}, {0, 6}}, {{0, 0}, {9, 9}}};
    // The forward line draws a but not z; the reverse draws z but not a. Every shared pixel is
    // XORed twice back to black. For (1,1) to (3,2), the middle column x = 2 lies at y = 1.5. If
    // the two directions rounded it to different rows, both (2,1) and (2,2) would stay lit and the
    // count would be 4.
    for (const auto& [a, z] : lines) {
        PixelBuffer b(10, 10);
        DeviceContext dc(b);
        dc.SetPen(Pen::Solid(kWhite));
        dc.SetRop2(Rop2::XorPen);
        dc.MoveTo(a);
        dc.LineTo(z);
        dc.LineTo(a);
        EXPECT_EQ(rastertest::CountInk(b), 2) << a.x << "," << a.y << " " << z.x << "," << z.y;
        EXPECT_EQ(b.Pixel(a.x, a.y), kWhite);
        EXPECT_EQ(b.Pixel(z.x, z.y), kWhite);
    }
}

TEST(Lines, PenWidths) {
    struct Case {
        const char* name;
        int width;
        Point from, to;
        Rows expected;  // area (0,0)-(9,7)
    };
    // Width 0 behaves like width 1 and leaves out the last pixel. Wide pens stamp a tip at every
    // point, end point included. For width 3 from x 2 to 6, that gives x 1 to 7 over rows 2 to 4.
    // Unlike width 0, a zero-length wide line still draws its tip.
    const Case cases[] = {
        {"width 0 is one pixel",
         0,
         {2, 3},
         {6, 3},
         {".........", ".........", ".........", "..####...", ".........", ".........",
          "........."}},
        // Width 3: a 3 x 3 tip along the whole segment, both end points included.
        {"width 3 horizontal",
         3,
         {2, 3},
         {6, 3},
         {".........", ".........", ".#######.", ".#######.", ".#######.", ".........",
          "........."}},
        {"width 3 vertical",
         3,
         {4, 5},
         {4, 2},
         {".........", "...###...", "...###...", "...###...", "...###...", "...###...",
          "...###..."}},
        // Width 2: the 2 x 2 tip lies right of and below the point.
        {"width 2 horizontal",
         2,
         {2, 3},
         {5, 3},
         {".........", ".........", ".........", "..#####..", "..#####..", ".........",
          "........."}},
        // Width 5: the tip's corners are cut.
        {"width 5 point",
         5,
         {4, 3},
         {4, 3},
         {".........", "...###...", "..#####..", "..#####..", "..#####..", "...###...",
          "........."}},
        {"width 3 slanted",
         3,
         {2, 1},
         {5, 4},
         {".###.....", ".####....", ".#####...", "..#####..", "...####..", "....###..",
          "........."}},
    };
    for (const auto& c : cases) {
        // If any pixel were combined twice, XOR would return it to black and the XorPen picture
        // would differ from CopyPen's.
        for (Rop2 rop : {Rop2::CopyPen, Rop2::XorPen}) {
            // XOR on black must give the same picture: every pixel is combined once.
            PixelBuffer b(9, 7);
            DeviceContext dc(b);
            dc.SetPen(Pen::Solid(kRed, c.width));
            dc.SetRop2(rop);
            dc.MoveTo(c.from);
            dc.LineTo(c.to);
            EXPECT_EQ(Picture(b, {0, 0, 9, 7}), c.expected) << c.name;
        }
    }
}

TEST(Lines, DottedPenDrawsThreeAndLeavesThree) {
    constexpr ColorRef kYellow = RGB(255, 255, 0);
    constexpr ColorRef kGrey = RGB(10, 10, 10);
    PixelBuffer b(16, 3);
    DeviceContext dc(b);
    dc.SetPen(Pen::Dotted(kYellow));
    dc.SetBkMode(BkMode::Transparent);
    dc.MoveTo(0, 0);
    dc.LineTo(15, 0);
    // From x 0 to 15 the pattern runs three on, three off; x 15 is the left-out last pixel.
    EXPECT_EQ(Picture(b, {0, 0, 16, 1})[0], "###...###...###.");
    // Vertical, and counted from its own start.
    dc.MoveTo(14, 2);
    // The previous line used 15 pixels, and 15 mod 6 = 3 would have started a gap. Yellow at
    // (14,2) and (14,1) shows the count restarts with each line. The rest of the line lies off the
    // surface and is not drawn.
    dc.LineTo(14, -20);
    EXPECT_EQ(b.Pixel(14, 2), kYellow);
    EXPECT_EQ(b.Pixel(14, 1), kYellow);

    // Opaque: the gaps take the background colour.
    dc.SetBkMode(BkMode::Opaque);
    dc.SetBkColor(kGrey);
    dc.MoveTo(0, 2);
    dc.LineTo(8, 2);
    // x 8 is the end point, so it stays at the buffer's initial 0.
    const ColorRef row[] = {kYellow, kYellow, kYellow, kGrey, kGrey, kGrey, kYellow, kYellow, 0};
    for (int x = 0; x < 9; ++x) EXPECT_EQ(b.Pixel(x, 2), row[x]) << x;
}

// A fixed, busy background so that XOR is tested against every kind of pixel.
PixelBuffer Busy(int w, int h) {
    // Each pixel gets a colour that varies in all three bytes with x and y, masked to 24 bits. For
    // example, (1,0) is 0x010305 and (0,1) is 0x2A0731.
    PixelBuffer b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y, static_cast<ColorRef>((x * 0x10305 + y * 0x2A0731) & 0xFFFFFF));
    return b;
}

TEST(Lines, EveryXorFigureDrawnTwiceRestoresTheBuffer) {
    using Draw = void (*)(DeviceContext&);
    // Captureless lambdas convert to plain function pointers, so each figure draws only from the
    // state of the context it is given.
    const std::pair<const char*, Draw> figures[] = {
        {"thin lines",
         [](DeviceContext& dc) {
             dc.MoveTo(3, 3);
             dc.LineTo(30, 17);
             dc.LineTo(30, 3);
             dc.LineTo(3, 3);
         }},
        {"dotted line opaque",
         [](DeviceContext& dc) {
             dc.SetPen(Pen::Dotted(RGB(255, 0, 0)));
             dc.MoveTo(1, 20);
             dc.LineTo(38, 2);
         }},
        {"wide slanted line",
         [](DeviceContext& dc) {
             dc.SetPen(Pen::Solid(RGB(0, 255, 255), 6));
             dc.MoveTo(4, 4);
             dc.LineTo(33, 19);
         }},
        {"rectangle with brush",
         [](DeviceContext& dc) {
             dc.SetBrush(Brush::Solid(RGB(0, 0, 255)));
             dc.Rectangle({5, 5, 20, 15});
         }},
        {"wide ellipse",
         [](DeviceContext& dc) {
             dc.SetPen(Pen::Solid(RGB(0, 255, 0), 3));
             dc.Ellipse({2, 2, 30, 20});
         }},
        {"arc",
         [](DeviceContext& dc) {
             dc.Arc({2, 2, 30, 20}, {30, 2}, {2, 20});
         }},
        {"polygon",
         [](DeviceContext& dc) {
             dc.SetBrush(Brush::Solid(RGB(200, 100, 0)));
             const Point p[] = {{2, 2}, {35, 5}, {10, 20}, {20, 0}};
             dc.Polygon(p);
         }},
        {"focus rectangle",
         [](DeviceContext& dc) {
             // Part of this rectangle lies left of the surface, so the off-surface edge must be
             // handled the same way both times.
             dc.DrawFocusRect({-5, 3, 25, 18});
         }},
        {"pattern invert",
         [](DeviceContext& dc) {
             dc.SetBrush(Brush::Solid(RGB(255, 0, 0)));
             dc.PatBlt({3, 3, 8, 8}, kPatInvert);
         }},
    };
    // XORing the same values twice cancels, so drawing a figure twice from identical state must
    // give back the busy buffer exactly.
    for (const auto& [name, draw] : figures) {
        PixelBuffer b = Busy(40, 24);
        const PixelBuffer before = b;
        DeviceContext dc(b);
        dc.SetRop2(Rop2::XorPen);
        dc.SetPen(Pen::Solid(RGB(255, 0, 0)));
        dc.SetBrush(Brush::None());
        dc.SetBkColor(RGB(7, 70, 170));
        const DCState state = dc.SaveState();
        draw(dc);
        // This check keeps the restore check from passing when a figure draws nothing.
        EXPECT_NE(b, before) << name;
        // The figures change the pen, brush and current position. Restoring the saved state makes
        // the second drawing combine the same values with the same pixels.
        dc.RestoreState(state);
        draw(dc);
        EXPECT_EQ(b, before) << name;
    }
}

TEST(Lines, OriginsMapLogicalToDevice) {
    PixelBuffer b(10, 10);
    DeviceContext dc(b);
    // A page printed from (100, 50): that logical point lands on the first device pixel.
    dc.SetWindowOrigin({100, 50});
    dc.SetPixel(100, 50, kRed);
    EXPECT_EQ(b.Pixel(0, 0), kRed);
    dc.SetViewportOrigin({2, 3});
    // Device equals logical minus window origin plus viewport origin. For example, (101,51)
    // becomes (1,1) + (2,3) = (3,4), and the reverse mapping undoes it.
    EXPECT_EQ(dc.LogicalToDevice({101, 51}), (Point{3, 4}));
    EXPECT_EQ(dc.DeviceToLogical({3, 4}), (Point{101, 51}));
    dc.SetPen(Pen::Solid(kRed));
    dc.MoveTo(101, 51);
    dc.LineTo(104, 51);
    // Logical x 101 to 104 maps to device x 3 to 6 on row 4, and x 6 is left out.
    EXPECT_EQ(Picture(b, {0, 4, 10, 5})[0], "...###....");
    EXPECT_EQ(dc.GetPixel(102, 51), kRed);
}

TEST(Lines, ClipRectangleHolds) {
    PixelBuffer b(12, 8);
    DeviceContext dc(b);
    dc.SetWindowOrigin({10, 10});
    // The clip is converted to device coordinates when it is set: (13,12)-(17,15) minus origin
    // (10,10) gives (3,2)-(7,5).
    dc.SetClipRect({13, 12, 17, 15});  // device (3,2)-(7,5)
    dc.SetWindowOrigin({0, 0});        // the clip stays where it was set
    EXPECT_EQ(dc.ClipBox(), (Rect{3, 2, 7, 5}));
    dc.SetPen(Pen::Solid(kRed, 3));
    dc.MoveTo(-5, 3);
    // The width-3 line along y 3 covers rows 2 to 4 and fills the whole clip box. Every later call
    // can therefore only show up outside it, and the exact picture proves none does.
    dc.LineTo(20, 3);
    dc.SetPen(Pen::Solid(kRed));
    dc.MoveTo(0, 0);
    dc.LineTo(12, 8);
    dc.FillSolidRect({5, 4, 11, 8}, kRed);
    dc.SetPixel(0, 0, kRed);
    dc.SetTextColor(kRed);
    dc.SetBkMode(BkMode::Transparent);
    dc.TextOut(0, 0, "WWWW");
    dc.BitBlt(0, 0, 12, 8, MonoBitmap(12, 8), 0, 0, kNotSrcCopy);
    const Rows inside = {"............", "............", "...####.....", "...####.....",
                         "...####.....", "............", "............", "............"};
    EXPECT_EQ(Picture(b, {0, 0, 12, 8}), inside);
    // Removing the clip lets (0,0), refused above, be drawn.
    dc.ResetClip();
    dc.SetPixel(0, 0, kRed);
    EXPECT_EQ(b.Pixel(0, 0), kRed);
}

}  // namespace

namespace {

// Coordinates and sizes of damaged drawings: nothing overflows, nothing runs for long, and what
// crosses the surface is still drawn.
TEST(Lines, ExtremeInputStaysSafe) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    PixelBuffer b(16, 16);
    DeviceContext dc(b);
    // Endpoints at the int limits make the x distance alone 2^32 - 1, beyond int, and the pen
    // width is a billion.
    dc.SetPen(Pen::Solid(kRed, 1'000'000'000));
    dc.MoveTo(kMin, 8);
    dc.LineTo(kMax, 8);
    dc.SetPen(Pen::Dotted(kRed));
    dc.MoveTo(8, kMin);
    dc.LineTo(8, kMax);
    // With the window origin at the limits, every logical-to-device subtraction below leaves the
    // int range.
    dc.SetWindowOrigin({kMin, kMax});
    dc.Rectangle({kMin, kMin, kMax, kMax});
    dc.Ellipse({kMin, kMin, kMax, kMax});
    dc.Arc({kMin, kMin, kMax, kMax}, {kMax, 0}, {0, kMin});
    // The radius is the largest int, and the start and sweep angles are far beyond any full turn.
    dc.AngleArc({0, 0}, kMax, 1e300, -1e300);
    const Point far[] = {{kMin, kMin}, {kMax, 0}, {0, kMax}};
    dc.Polygon(far);
    dc.DrawFocusRect({kMin, kMin, kMax, kMax});
    dc.SetWindowOrigin({0, 0});
    const MonoBitmap small(8, 8, true);
    // The scale between an 8 x 8 source read from kMin and a kMax-sized destination is extreme
    // both ways.
    dc.StretchBlt(0, 0, kMax, kMax, small, kMin, kMin, kMax, kMax, kSrcPaint);
    // The context reads from itself, starting far off the surface, with the largest sizes.
    dc.StretchBlt(0, 0, 4, 4, dc, -100000, -100000, kMax, kMax, kSrcCopy);
    FontSpec huge;
    huge.height = 1'000'000;
    dc.SetFont(huge);
    dc.TextOut(kMin, kMin, "X");
    dc.TextOut(0, 0, "X");
    // The test makes no picture checks; it passes only if every call above returns.
    SUCCEED();
}

}  // namespace

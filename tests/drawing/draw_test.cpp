// Each kind's drawing checked on pixels: colours and raster operations of the drawing modes,
// pen widths, end extensions, zoom, and the body-suppression flags of the view.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "drawing/editorglobals.h"
#include "drawing/qarnbus.h"
#include "drawing/qarndash.h"
#include "drawing/qarndash2.h"
#include "drawing/qarnentr.h"
#include "drawing/qarnjunc.h"
#include "drawing/qarnwire.h"
#include "platform/raster/devicecontext.h"

namespace {

using namespace platform::raster;
using Picture = std::vector<std::string>;

// One character per pixel: '.' black, 'W' white, and the colours the objects use.
char ColourChar(ColorRef c) {
    switch (c) {
        case RGB(0, 0, 0):
            return '.';
        case RGB(255, 255, 255):
            return 'W';
        case RGB(0, 255, 0):
            return 'G';
        case RGB(0, 255, 255):
            return 'C';
        case RGB(255, 255, 0):
            return 'Y';
        case RGB(0, 0, 255):
            return 'B';
        case RGB(255, 0, 0):
            return 'R';
        default:
            return '?';
    }
}

// Rows top..bottom, columns left..right, both inclusive.
Picture Pic(const PixelBuffer& b, int left, int top, int right, int bottom) {
    Picture rows;
    for (int y = top; y <= bottom; ++y) {
        std::string row;
        for (int x = left; x <= right; ++x) row += ColourChar(b.Pixel(x, y));
        rows.push_back(row);
    }
    return rows;
}

// An ink pattern ('#' ink, '.' none) in the colours of one drawing.
Picture Paint(const Picture& pattern, char ink, char background) {
    Picture out = pattern;
    for (std::string& row : out)
        for (char& c : row) c = c == '#' ? ink : background;
    return out;
}

// A line with its ends exactly as given (unordered, as after MirrorAt).
template <class Line>
std::unique_ptr<CQarnObj> MakeLine(CPoint a, CPoint b) {
    struct Raw : Line {
        Raw(CPoint p, CPoint q) {
            this->m_ptP1 = p;
            this->m_ptP2 = q;
        }
    };
    return std::make_unique<Raw>(a, b);
}

std::unique_ptr<CQarnObj> MakeJunc(CPoint p) {
    auto j = std::make_unique<CQarnJunc>();
    j->SetP1(p);
    return j;
}

std::unique_ptr<CQarnObj> MakeEntry(CPoint p, int style) {
    auto e = std::make_unique<CQarnEntry>();
    e->SetP1(p);
    e->SetStyle(style);
    return e;
}

struct Area {
    int left, top, right, bottom;
};

struct KindCase {
    const char* name;
    std::shared_ptr<CQarnObj> obj;  // drawing leaves it unchanged
    char screen;                    // colour on screen
    Area area;
    Picture ink;
};

// Everything at zoom 1:1 on a 16 × 16 surface.
std::vector<KindCase> Kinds() {
    return {
        // One pixel wide, extended by one pixel so that both end pixels are painted.
        {"wire",
         MakeLine<CQarnWire>({2, 3}, {8, 3}),
         'G',
         {0, 2, 10, 4},
         {"...........", "..#######..", "..........."}},
        // Three pixels wide, not extended.
        {"bus",
         MakeLine<CQarnBus>({2, 3}, {8, 3}),
         'C',
         {0, 1, 10, 5},
         {"...........", ".#########.", ".#########.", ".#########.", "..........."}},
        // Dotted: 3 on, 3 off from the first pixel; extended; the gaps stay untouched.
        {"dash", MakeLine<CQarnDash>({1, 3}, {12, 3}), 'Y', {0, 3, 14, 3}, {".###...###....."}},
        {"solid line",
         MakeLine<CQarnDash2>({2, 3}, {8, 3}),
         'Y',
         {0, 2, 10, 4},
         {"...........", "..#######..", "..........."}},
        // A 5 × 5 dot centred on the position.
        {"junction",
         MakeJunc({5, 5}),
         'G',
         {2, 2, 8, 8},
         {".......", ".#####.", ".#####.", ".#####.", ".#####.", ".#####.", "......."}},
        // Wire entry at (3, 13): from (13, 3) down to the position, which is left out.
        {"wire entry",
         MakeEntry({3, 13}, 2),
         'G',
         {2, 2, 14, 14},
         {".............", "...........#.", "..........#..", ".........#...", "........#....",
          ".......#.....", "......#......", ".....#.......", "....#........", "...#.........",
          "..#..........", ".............", "............."}},
    };
}

TEST(Draw, EveryKindInTheScreenBlackAndXorModes) {
    for (const KindCase& k : Kinds()) {
        SCOPED_TRACE(k.name);
        const Area& a = k.area;
        {
            PixelBuffer b(16, 16, kBlack);
            DeviceContext dc(b);
            k.obj->Draw(dc, DRAW_SCREEN, 1, 1, nullptr, CDrawContext{});
            EXPECT_EQ(Pic(b, a.left, a.top, a.right, a.bottom), Paint(k.ink, k.screen, '.'));
        }
        {
            // Printing and erasing: black on white paper.
            PixelBuffer b(16, 16, kWhite);
            DeviceContext dc(b);
            k.obj->Draw(dc, DRAW_BLACK, 1, 1, nullptr, CDrawContext{});
            EXPECT_EQ(Pic(b, a.left, a.top, a.right, a.bottom), Paint(k.ink, '.', 'W'));
        }
        {
            // Floating: red by exclusive-or; the same drawing again restores the screen.
            PixelBuffer b(16, 16, kBlack);
            DeviceContext dc(b);
            const std::shared_ptr<CQarnObj>& obj = k.obj;
            obj->Draw(dc, DRAW_XOR, 1, 1, nullptr, CDrawContext{});
            EXPECT_EQ(Pic(b, a.left, a.top, a.right, a.bottom), Paint(k.ink, 'R', '.'));
            obj->Draw(dc, DRAW_XOR, 1, 1, nullptr, CDrawContext{});
            EXPECT_EQ(b, PixelBuffer(16, 16, kBlack));
        }
        {
            // Other layers: blue with copy, even when the XOR bit is set too.
            PixelBuffer b(16, 16, kBlack);
            DeviceContext dc(b);
            const std::shared_ptr<CQarnObj>& obj = k.obj;
            obj->Draw(dc, DRAW_OTHER_LAYER | DRAW_XOR, 1, 1, nullptr, CDrawContext{});
            obj->Draw(dc, DRAW_OTHER_LAYER | DRAW_XOR, 1, 1, nullptr, CDrawContext{});
            EXPECT_EQ(Pic(b, a.left, a.top, a.right, a.bottom), Paint(k.ink, 'B', '.'));
        }
    }
}

TEST(Draw, LineExtensionAndWidthFollowTheKindAndTheZoom) {
    struct Case {
        const char* name;
        std::shared_ptr<CQarnObj> obj;  // drawing leaves it unchanged
        int mul, div;
        Area area;
        Picture ink;
    } cases[] = {
        // p1 right of p2 (after MirrorAt): extended to the left.
        {"mirrored wire",
         MakeLine<CQarnWire>({8, 3}, {2, 3}),
         1,
         1,
         {0, 3, 10, 3},
         {"..#######.."}},
        {"vertical wire",
         MakeLine<CQarnWire>({3, 2}, {3, 5}),
         1,
         1,
         {3, 1, 3, 6},
         {".", "#", "#", "#", "#", "."}},
        // Slanted lines are never extended: the last pixel stays out.
        {"slanted wire",
         MakeLine<CQarnWire>({2, 2}, {5, 5}),
         1,
         1,
         {2, 2, 5, 5},
         {"#...", ".#..", "..#.", "...."}},
        // 5/10: the wire's pen width is 0 and it is still extended.
        {"wire at 5/10",
         MakeLine<CQarnWire>({4, 6}, {16, 6}),
         5,
         10,
         {0, 3, 10, 3},
         {"..#######.."}},
        // 5/10: the bus pen is 3 × 5 / 10 = 1 wide and so extended.
        {"bus at 5/10",
         MakeLine<CQarnBus>({4, 6}, {16, 6}),
         5,
         10,
         {0, 2, 10, 4},
         {"...........", "..#######..", "..........."}},
        // The dashed line is one pixel wide and extended at every zoom.
        {"dash at 20/10",
         MakeLine<CQarnDash>({1, 3}, {6, 3}),
         20,
         10,
         {0, 5, 13, 7},
         {"..............", "..###...###...", ".............."}},
        // The bus entry's pen is 3 × 5 / 20 = 0 wide at 5/20: a thin slant from (15, 22)
        // to (12, 25), the last pixel left out.
        {"bus entry at 5/20",
         MakeEntry({50, 100}, 0),
         5,
         20,
         {11, 21, 16, 26},
         {"......", "....#.", "...#..", "..#...", "......", "......"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PixelBuffer w(32, 32, kWhite);
        DeviceContext dw(w);
        c.obj->Draw(dw, DRAW_BLACK, c.mul, c.div, nullptr, CDrawContext{});
        EXPECT_EQ(Pic(w, c.area.left, c.area.top, c.area.right, c.area.bottom),
                  Paint(c.ink, '.', 'W'));
    }
}

TEST(Draw, JunctionSquareFollowsTheZoom) {
    struct Case {
        int mul, div;
        Area filled;  // inclusive
    } cases[] = {
        {1, 1, {98, 98, 102, 102}},
        {20, 10, {196, 196, 204, 204}},  // 9 pixels
        {30, 10, {294, 294, 306, 306}},  // 13 pixels
        {5, 20, {25, 25, 25, 25}},       // 1 pixel
    };
    for (const Case& c : cases) {
        PixelBuffer b(320, 320, kBlack);
        DeviceContext dc(b);
        MakeJunc({100, 100})->Draw(dc, DRAW_SCREEN, c.mul, c.div, nullptr, CDrawContext{});
        int ink = 0;
        for (int y = 0; y < 320; ++y)
            for (int x = 0; x < 320; ++x) {
                const bool inside = x >= c.filled.left && x <= c.filled.right &&
                                    y >= c.filled.top && y <= c.filled.bottom;
                if (b.Pixel(x, y) != kBlack) ++ink;
                if (inside) {
                    EXPECT_EQ(b.Pixel(x, y), RGB(0, 255, 0)) << x << "," << y;
                }
            }
        const int side = c.filled.right - c.filled.left + 1;
        EXPECT_EQ(ink, side * side) << c.mul << "/" << c.div;
    }
}

// The view's switches: with suppressed bodies the image comes from its cached bitmap, so nothing
// strokes (the wire still does with drag drawing, the junction's copy fill is made
// anyway); the device context is left as it was found.
TEST(Draw, SuppressedBodiesAndBadModesDrawNothingAndRestoreTheContext) {
    struct Case {
        const char* name;
        std::shared_ptr<CQarnObj> obj;  // drawing leaves it unchanged
        bool suppressedScreen;          // ink with suppressed bodies in the screen mode
        bool suppressedXor;
        bool dragDraw;  // ink with suppressed bodies and drag drawing, screen mode
    } cases[] = {
        {"wire", MakeLine<CQarnWire>({2, 3}, {8, 3}), false, false, true},
        {"bus", MakeLine<CQarnBus>({2, 3}, {8, 3}), false, false, false},
        {"dash", MakeLine<CQarnDash>({2, 3}, {8, 3}), false, false, false},
        {"solid line", MakeLine<CQarnDash2>({2, 3}, {8, 3}), false, false, false},
        {"junction", MakeJunc({5, 5}), true, false, true},
        {"entry", MakeEntry({3, 13}, 2), false, false, false},
    };
    const Pen pen{PenStyle::Solid, 5, RGB(1, 2, 3)};
    const Brush brush = Brush::Solid(RGB(4, 5, 6));
    CDrawContext context;
    auto draw = [&](const Case& c, DrawMode mode) {
        PixelBuffer b(16, 16, kBlack);
        DeviceContext dc(b);
        dc.SetPen(pen);
        dc.SetBrush(brush);
        dc.SetRop2(Rop2::MaskPen);
        dc.SetBkMode(BkMode::Opaque);
        dc.SetBkColor(RGB(7, 8, 9));
        c.obj->Draw(dc, mode, 1, 1, nullptr, context);
        EXPECT_EQ(dc.GetPen(), pen);
        EXPECT_EQ(dc.GetBrush(), brush);
        EXPECT_EQ(dc.GetRop2(), Rop2::MaskPen);
        EXPECT_EQ(dc.GetBkMode(), BkMode::Opaque);
        EXPECT_EQ(dc.GetBkColor(), RGB(7, 8, 9));
        return b != PixelBuffer(16, 16, kBlack);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(draw(c, DRAW_SCREEN));
        EXPECT_FALSE(draw(c, DRAW_NO_TEXT));  // no colour bit
        EXPECT_FALSE(draw(c, 0));
        context.m_bSuppressBody = true;
        EXPECT_EQ(draw(c, DRAW_SCREEN), c.suppressedScreen);
        EXPECT_EQ(draw(c, DRAW_XOR), c.suppressedXor);
        context.m_bDragDraw = true;
        EXPECT_EQ(draw(c, DRAW_SCREEN), c.dragDraw);
        context = CDrawContext{};
    }
}

TEST(Draw, BadModeTracesTheKind) {
    setenv("TEBRIX_TRACE", "1", 1);
    PixelBuffer b(16, 16, kBlack);
    DeviceContext dc(b);
    testing::internal::CaptureStderr();
    MakeLine<CQarnBus>({2, 3}, {8, 3})->Draw(dc, DRAW_NO_TEXT, 1, 1, nullptr, CDrawContext{});
    MakeLine<CQarnDash2>({2, 3}, {8, 3})->Draw(dc, DRAW_NO_TEXT, 1, 1, nullptr, CDrawContext{});
    MakeJunc({5, 5})->Draw(dc, DRAW_NO_TEXT, 1, 1, nullptr, CDrawContext{});
    MakeEntry({5, 5}, 0)->Draw(dc, DRAW_NO_TEXT, 1, 1, nullptr, CDrawContext{});
    const std::string traced = testing::internal::GetCapturedStderr();
    setenv("TEBRIX_TRACE", "0", 1);
    EXPECT_EQ(traced,
              "\n不正な描画モード(CQarnBus::DrawBody())"
              "\n不正な描画モード(CQarnDash2::DrawBody())"
              "\n不正な描画モード(CQarnJunc::Draw())"
              "\n不正な描画モード(CQarnEntry::Draw())");
}

}  // namespace

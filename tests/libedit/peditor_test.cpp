// The pattern editor: its picture at both zooms, and the dots each tool's mouse sequences give.
#include "libedit/peditor.h"

#include <gtest/gtest.h>

#include "platform/clipboard/clipboard.h"
#include "platform/raster/dib.h"
#include "tests/libedit/libedittest.h"

using libedit::EButton;
using libedit::ECursor;
using libedit::test::CScriptHost;
using platform::raster::ColorRef;
using platform::raster::PixelBuffer;
using platform::raster::Point;
using platform::raster::RGB;

namespace {

constexpr ColorRef kBlack = 0x000000;
constexpr ColorRef kWhite = 0xFFFFFF;
constexpr ColorRef kBlue = RGB(0, 0, 255);
constexpr ColorRef kGuide = RGB(255, 128, 128);
constexpr ColorRef kGrey = RGB(192, 192, 192);  // the window, and the fine lines
constexpr ColorRef kCyan = RGB(0, 255, 255);    // a clear dot under an overlay dot
constexpr ColorRef kRed = RGB(255, 0, 0);       // a set dot under an overlay dot

class EditorTest : public ::testing::Test {
protected:
    EditorTest() : ed(host) {
        host.clipboard = &clipboard;
        pattern.m_strName = "P";
        pattern.Allocate();
        ed.OnSize(300, 300);
        ed.SetPattern(&pattern);
    }

    // The client point at the centre of a dot at zoom 5, unscrolled.
    static int C(int i) { return 22 + 5 * i; }
    void Press(int i, int j, EButton b = EButton::Left) { ed.OnButtonDown(b, C(i), C(j)); }
    void Move(int i, int j) { ed.OnMouseMove(C(i), C(j)); }
    void Release(int i, int j, EButton b = EButton::Left) { ed.OnButtonUp(b, C(i), C(j)); }
    void Drag(Point from, Point to, EButton b = EButton::Left) {
        Press(from.x, from.y, b);
        Move(to.x, to.y);
        Release(to.x, to.y, b);
    }
    void Set(std::initializer_list<Point> dots) {
        for (const Point& p : dots) pattern.SetDot(p.x, p.y, true);
    }
    // The top-left w x h dots: "#" set, "." clear, rows by "/".
    std::string Rows(int w, int h) const {
        std::string out;
        for (int y = 0; y < h; ++y) {
            if (y) out += '/';
            for (int x = 0; x < w; ++x) out += pattern.GetDot(x, y) ? '#' : '.';
        }
        return out;
    }
    // The middle of a dot's cell on the screen (zoom 5).
    ColorRef Cell(int i, int j) {
        ed.Flush();
        return ed.Screen().Pixel(C(i), C(j));
    }
    // A pixel of the cell off its centre, where no selection rectangle runs (the rectangle
    // joins the centres of the selection's corner dots).
    ColorRef Inner(int i, int j) {
        ed.Flush();
        return ed.Screen().Pixel(C(i) + 1, C(j) + 1);
    }
    ColorRef At(int x, int y) {
        ed.Flush();
        return ed.Screen().Pixel(x, y);
    }
    // What a new editor shows for the pattern as it is: no overlay is left behind.
    PixelBuffer Fresh() {
        CScriptHost other;
        CPEditor fresh(other);
        fresh.OnSize(300, 300);
        fresh.SetPattern(&pattern);
        if (ed.GetZoom() == CPEditor::kZoomSmall) fresh.ZoomOut();
        if (ed.GetGuide()) fresh.ToggleGuide();
        fresh.Flush();
        return fresh.Screen();
    }
    PixelBuffer Shown() {
        ed.Flush();
        return ed.Screen();
    }

    platform::CMemoryClipboard clipboard;
    CScriptHost host;
    CPtnData pattern;  // 21 x 21
    CPEditor ed;
};

// --- The picture ---------------------------------------------------------------------------------

TEST_F(EditorTest, PictureAtZoomFive) {
    Set({{0, 0}, {20, 20}});
    EXPECT_EQ(ed.TotalSize(), (platform::raster::Size{21 * 5 + 40, 21 * 5 + 40}));
    EXPECT_EQ(Cell(0, 0), kBlack);
    EXPECT_EQ(Cell(1, 0), kWhite);
    EXPECT_EQ(Cell(20, 20), kBlack);
    EXPECT_EQ(At(10, 10), kGrey);
    struct Case {
        int k;
        ColorRef off, on;  // the guide off, on
    };
    // Line k along the dot boundaries: blue framing every tenth row and column, light red
    // framing every fifth under the guide, light grey elsewhere.
    const Case cases[] = {{0, kBlue, kBlue},   {1, kBlue, kBlue},   {2, kGrey, kGrey},
                          {4, kGrey, kGrey},   {5, kGrey, kGuide},  {6, kGrey, kGuide},
                          {7, kGrey, kGrey},   {10, kBlue, kBlue},  {11, kBlue, kBlue},
                          {15, kGrey, kGuide}, {16, kGrey, kGuide}, {21, kBlue, kBlue}};
    for (bool guide : {false, true}) {
        if (guide) {
            ed.ToggleGuide();
            ed.Redraw();
        }
        for (const Case& c : cases) {
            const ColorRef want = guide ? c.on : c.off;
            const int at = 20 + 5 * c.k;
            EXPECT_EQ(At(C(3), at), want) << "horizontal " << c.k << " guide " << guide;
            EXPECT_EQ(At(at, C(3)), want) << "vertical " << c.k << " guide " << guide;
        }
    }
    // The lines end with the last boundary.
    EXPECT_EQ(At(125, 70), kBlue);
    EXPECT_EQ(At(126, 70), kGrey);
    EXPECT_EQ(At(70, 126), kGrey);
}

TEST_F(EditorTest, PictureAtActualSize) {
    Set({{0, 0}, {20, 20}});
    ed.ZoomOut();
    EXPECT_EQ(ed.TotalSize(), (platform::raster::Size{61, 61}));
    EXPECT_EQ(At(20, 20), kBlack);
    EXPECT_EQ(At(21, 20), kWhite);
    EXPECT_EQ(At(40, 40), kBlack);
    // Blue ticks 10 pixels long outside the dots at rows and columns 0, 10 and 20.
    for (int d : {0, 10, 20}) {
        const int at = 20 + d;
        for (auto [x, y] : {std::pair{10, at},
                            {19, at},
                            {41, at},
                            {50, at},
                            {at, 10},
                            {at, 19},
                            {at, 41},
                            {at, 50}})
            EXPECT_EQ(At(x, y), kBlue) << x << "," << y;
        for (auto [x, y] : {std::pair{9, at}, {51, at}, {at, 9}, {at, 51}})
            EXPECT_EQ(At(x, y), kGrey) << x << "," << y;
    }
    EXPECT_EQ(At(15, 21), kGrey);
    EXPECT_EQ(At(25, 25), kWhite);  // no grid inside the dots
    ed.ZoomIn();
    EXPECT_EQ(Cell(0, 0), kBlack);
}

TEST_F(EditorTest, GuideColoursWhateverAreaIsRepainted) {
    ed.ToggleGuide();
    ed.Redraw();
    Shown();
    // A pen dot repaints its cell only: its lines keep the guide's colours.
    ed.SetTool(CPEditor::kToolPen);
    Press(3, 15);
    Release(3, 15);
    EXPECT_EQ(Cell(3, 15), kBlack);
    EXPECT_EQ(At(C(3), 20 + 5 * 15), kGuide);
    EXPECT_EQ(At(20 + 5 * 3, C(15)), kGrey);
    Press(4, 10);
    Release(4, 10);
    EXPECT_EQ(At(C(4), 20 + 5 * 10), kBlue);
    EXPECT_EQ(Shown(), Fresh());
}

// --- Tools ---------------------------------------------------------------------------------------

TEST_F(EditorTest, PenSetsAndClearsTheDotsItPasses) {
    ed.SetTool(CPEditor::kToolPen);
    Press(0, 0);
    Move(2, 0);  // no line is drawn between mouse positions
    Move(2, 2);
    Move(30, 2);  // outside: nothing
    Release(2, 2);
    EXPECT_EQ(Rows(3, 3), "#.#/.../..#");
    EXPECT_TRUE(ed.IsModified());
    EXPECT_EQ(host.captures, 0);
    // The right button clears; a left press while it is down is ignored.
    Press(2, 0, EButton::Right);
    Press(1, 1);
    Move(2, 2);
    Release(1, 1);  // not the capturing button
    Move(1, 0);
    Release(1, 0, EButton::Right);
    EXPECT_EQ(Rows(3, 3), "#../.../...");
    EXPECT_EQ(Shown(), Fresh());
    // The four pixels left of the dots still count as column 0; the fifth is outside.
    ed.OnButtonDown(EButton::Left, 16, C(2));
    ed.OnButtonUp(EButton::Left, 16, C(2));
    ed.OnButtonDown(EButton::Left, 15, C(1));
    ed.OnButtonUp(EButton::Left, 15, C(1));
    EXPECT_EQ(Rows(3, 3), "#../.../#..");
}

TEST_F(EditorTest, PointToDotClampsAndSaysSo) {
    struct Case {
        Point logical;
        Point dot;
        bool inside;
    };
    const Case cases[] = {{{16, 22}, {0, 0}, true},
                          {{15, 22}, {0, 0}, false},
                          {{124, 124}, {20, 20}, true},
                          {{125, 22}, {20, 0}, false},
                          {{22, 500}, {0, 20}, false}};
    for (const Case& c : cases) {
        Point dot;
        EXPECT_EQ(ed.PointToDot(c.logical, dot), c.inside) << c.logical.x << "," << c.logical.y;
        EXPECT_EQ(dot, c.dot) << c.logical.x << "," << c.logical.y;
    }
}

TEST_F(EditorTest, LineWithItsPreview) {
    ed.SetTool(CPEditor::kToolLine);
    Set({{3, 1}});
    Press(0, 0);
    Move(3, 1);
    // While dragging, the line is only a preview inverted in red.
    EXPECT_EQ(Rows(4, 2), "..../...#");
    EXPECT_EQ(Cell(2, 1), kCyan);
    EXPECT_EQ(Cell(3, 1), kRed);
    EXPECT_EQ(Cell(2, 0), kWhite);
    Release(3, 1);
    EXPECT_EQ(Rows(4, 2), "##../..##");
    EXPECT_EQ(Shown(), Fresh());
    // The right button clears the dots of a line.
    Drag({0, 0}, {3, 0}, EButton::Right);
    EXPECT_EQ(Rows(4, 2), "..../..##");
    EXPECT_EQ(Shown(), Fresh());
}

TEST_F(EditorTest, EllipseInItsBox) {
    ed.SetTool(CPEditor::kToolCircle);
    Press(0, 0);
    Move(2, 2);
    Move(4, 2);
    EXPECT_EQ(Cell(2, 1), kWhite);  // the smaller preview is gone
    EXPECT_EQ(Cell(0, 1), kCyan);
    Release(4, 2);
    EXPECT_EQ(Rows(6, 4), ".###../#...#./.###../......");
    EXPECT_EQ(Shown(), Fresh());
    EXPECT_TRUE(ed.CanUndo());
    ed.Undo();
    EXPECT_EQ(Rows(6, 4), "....../....../....../......");
}

// --- Selection -----------------------------------------------------------------------------------

TEST_F(EditorTest, SelectionLiftsMovesAndMerges) {
    Set({{1, 1}, {2, 1}, {3, 2}});
    const std::string before = Rows(7, 5);
    Drag({1, 1}, {3, 2});
    // The box's dots float; the pattern keeps none of them.
    ASSERT_TRUE(ed.HasFloating());
    EXPECT_TRUE(ed.CanCopy());
    EXPECT_EQ(ed.FloatPosition(), (Point{1, 1}));
    EXPECT_EQ(Rows(7, 5), "......./......./......./......./.......");
    EXPECT_EQ(Inner(1, 1), kCyan);
    EXPECT_EQ(Inner(3, 2), kCyan);
    EXPECT_EQ(Inner(1, 2), kWhite);
    // Over the selection the cursor says it can be moved.
    Move(2, 1);
    EXPECT_EQ(ed.Cursor(), ECursor::Move);
    Move(9, 9);
    EXPECT_EQ(ed.Cursor(), ECursor::Arrow);
    // Dragged by its middle dot two dots right and down.
    Press(2, 1);
    Move(4, 3);
    Release(4, 3);
    EXPECT_EQ(ed.FloatPosition(), (Point{3, 3}));
    EXPECT_EQ(Inner(1, 1), kWhite);
    EXPECT_EQ(Inner(3, 3), kCyan);
    EXPECT_TRUE(ed.IsModified());
    // A click outside merges it.
    Press(10, 10);
    Release(10, 10);
    EXPECT_FALSE(ed.HasFloating());
    EXPECT_EQ(Rows(7, 5), "......./......./......./...##../.....#.");
    EXPECT_EQ(Shown(), Fresh());
    // Undo goes back to before the lift.
    ed.Undo();
    EXPECT_EQ(Rows(7, 5), before);
    EXPECT_FALSE(ed.CanUndo());
    EXPECT_EQ(Shown(), Fresh());
}

TEST_F(EditorTest, DraggingStopsAtThePatternsEdge) {
    Set({{0, 0}, {2, 1}});
    Drag({0, 0}, {2, 1});
    Press(0, 0);
    Move(25, 25);
    Release(25, 25);
    EXPECT_EQ(ed.FloatPosition(), (Point{18, 19}));
    ed.SetTool(CPEditor::kToolSelect);  // merges
    EXPECT_TRUE(pattern.GetDot(18, 19));
    EXPECT_TRUE(pattern.GetDot(20, 20));
    EXPECT_FALSE(pattern.GetDot(0, 0));
}

TEST_F(EditorTest, RubberBandsThatLiftNothing) {
    struct Case {
        Point p1, p2;
        std::vector<Point> dots;
        bool lifted;
    };
    const Case cases[] = {
        {{1, 1}, {2, 2}, {{1, 1}}, false},  // 2 x 2: too small
        {{1, 1}, {3, 1}, {{2, 1}}, true},   // 3 x 1 with a dot
        {{1, 1}, {4, 4}, {}, false},        // no dot in the box
    };
    for (const Case& c : cases) {
        CPtnData p;
        p.Allocate();
        for (const Point& d : c.dots) p.SetDot(d.x, d.y, true);
        ed.SetPattern(&p);
        Drag(c.p1, c.p2);
        EXPECT_EQ(ed.HasFloating(), c.lifted) << c.p2.x;
        EXPECT_EQ(ed.CanUndo(), c.lifted) << c.p2.x;
        for (const Point& d : c.dots) EXPECT_EQ(p.GetDot(d.x, d.y), !c.lifted);
        if (!c.lifted) {
            ed.Flush();
            EXPECT_EQ(ed.Screen().Pixel(C(1), C(1)), c.dots.empty() ? kWhite : kBlack);
        }
        ed.SetPattern(nullptr);
    }
}

// --- Clipboard and undo --------------------------------------------------------------------------

TEST_F(EditorTest, CopyAndPasteThroughTheClipboard) {
    Set({{1, 1}, {3, 2}});
    Drag({1, 1}, {3, 2});
    ASSERT_TRUE(ed.CopyToClipboard());
    // A 3 x 2 picture, rows from the bottom, set dots black (0): row 1 "..#" is 1 1 0 ->
    // 0xC0, row 0 "#.." is 0 1 1 -> 0x60, each padded to four bytes.
    const auto dib = clipboard.GetData(platform::kClipFormatDib);
    ASSERT_TRUE(dib);
    ASSERT_GE(dib->size(), 8u);
    EXPECT_EQ(std::vector<std::uint8_t>(dib->end() - 8, dib->end()),
              (std::vector<std::uint8_t>{0xC0, 0, 0, 0, 0x60, 0, 0, 0}));

    // Pasted into a pattern of 2 x 2 dots: its top-left part only, at the window's top-left
    // dot, with the select tool.
    CPtnData small;
    small.m_nWidth = 2;
    small.m_nHeight = 2;
    small.Allocate();
    ed.SetPattern(&small);
    EXPECT_TRUE(pattern.GetDot(1, 1));  // the floating dots went back first
    ed.SetTool(CPEditor::kToolPen);
    ed.PasteFromClipboard();
    EXPECT_EQ(ed.GetTool(), CPEditor::kToolSelect);
    ASSERT_TRUE(ed.HasFloating());
    EXPECT_EQ(ed.Floating()->m_nWidth, 2);
    EXPECT_EQ(ed.Floating()->m_nHeight, 2);
    EXPECT_EQ(ed.FloatPosition(), (Point{0, 0}));
    ed.SetTool(CPEditor::kToolSelect);
    EXPECT_TRUE(small.GetDot(0, 0));
    EXPECT_FALSE(small.GetDot(1, 1));
    EXPECT_TRUE(ed.IsModified());

    // Delete drops a floating selection; cut is copy and delete.
    ed.SetPattern(&pattern);
    Drag({0, 0}, {4, 4});
    ed.DeleteFloating();
    EXPECT_FALSE(ed.HasFloating());
    EXPECT_FALSE(pattern.GetDot(1, 1));
    EXPECT_FALSE(pattern.GetDot(3, 2));
    EXPECT_EQ(Shown(), Fresh());
}

TEST_F(EditorTest, UndoIsOneLevelAndStaysWithItsPattern) {
    ed.SetTool(CPEditor::kToolPen);
    EXPECT_FALSE(ed.CanUndo());
    Press(0, 0);
    Release(0, 0);
    Press(1, 0);
    Release(1, 0);
    ed.Undo();
    EXPECT_EQ(Rows(2, 1), "#.");
    EXPECT_FALSE(ed.CanUndo());
    ed.Undo();
    EXPECT_EQ(Rows(2, 1), "#.");
    Press(1, 0);
    Release(1, 0);
    CPtnData other;
    other.Allocate();
    ed.SetPattern(&other);
    EXPECT_FALSE(ed.CanUndo());
    ed.SetPattern(&pattern);
    EXPECT_FALSE(ed.CanUndo());
    EXPECT_EQ(Rows(2, 1), "##");
}

TEST_F(EditorTest, ScrolledPictureAndPaste) {
    ed.OnSize(60, 60);
    ed.OnScroll(true, libedit::EScroll::ThumbPosition, 50);
    ed.OnScroll(false, libedit::EScroll::LineDown, 0);
    EXPECT_EQ(ed.HScroll().Pos(), 50);
    EXPECT_EQ(ed.VScroll().Pos(), 20);
    // Client (2, 2) is logical (52, 22): dot (6, 0).
    ed.SetTool(CPEditor::kToolPen);
    ed.OnButtonDown(EButton::Left, 2, 2);
    ed.OnButtonUp(EButton::Left, 2, 2);
    EXPECT_TRUE(pattern.GetDot(6, 0));
    ed.Flush();
    EXPECT_EQ(ed.Screen().Pixel(2 + 2, 4), kBlack);  // the middle of dot (6, 0)
    // A paste lands at the top-left dot shown: (50 - 20) / 5 = 6, (20 - 20) / 5 = 0.
    platform::raster::MonoBitmap one(1, 1, false);
    ASSERT_TRUE(
        clipboard.SetData(platform::kClipFormatDib, platform::raster::PackedDibFromMono(one)));
    ed.PasteFromClipboard();
    EXPECT_EQ(ed.FloatPosition(), (Point{6, 0}));
}

}  // namespace

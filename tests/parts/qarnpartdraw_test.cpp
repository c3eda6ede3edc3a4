// The part drawing, pixel by pixel. Every expected picture below is worked out by hand from the
// part geometry (body corner P1, pin ends 10 units outside the body), the colour table of the
// drawing modes, the pin-mark shapes and the bitmap font's glyph "A" (rows 00 38 44 82 82 FE
// 82 82). Pictures are one character per pixel: '.' black (the screen), Y yellow, B blue,
// C cyan, W white, R red, K black on a white page, '?' anything else.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "drawing/editorglobals.h"
#include "drawing/qarndoc.h"
#include "partfolder.h"
#include "parts/partnumbering.h"
#include "parts/qarnpart.h"
#include "platform/raster/devicecontext.h"

namespace {

using namespace platform::raster;

constexpr ColorRef kYellow = 0x00FFFF;
constexpr ColorRef kBlue = 0xFF0000;
constexpr ColorRef kCyan = 0xFFFF00;
constexpr ColorRef kRed = 0x0000FF;

// The parts of the drawing tests (sizes in grid units; 2 x 2 is a 21 x 21 body):
//   SQ    2 x 2, one plain pin on each side at position 1 (the middle)
//   LTOP  3 x 2, a left pin at 1 and a top pin at 2
//   MARK  2 x 2, left pin clock, top pin clock and negation, right pin negation, bottom plain
//   TXT   2 x 2, one left pin named A with the number A
//   HID   TXT with the number hidden
//   SYM   2 x 2 with the pattern DOT (3 x 2: X.X / .X.), no pins
//   FOOT  2 x 2 with the pattern FOOTPRNT, whose footprint is a vertical line and a 5 x 5 box
//   FCIRC, FDISC, FARC5, FARC5H, FQUAD6, FARC7   2 x 2, each a footprint of one circle or arc
//         element
//   FTURN 3 x 2 with a footprint line along the top from the top-left corner and a circle
// Footprint tokens: 2-byte "not used", 8-byte pattern name, 3-byte type, 2-byte group, four
// 3-byte coordinates (v -> (v - 20) / 5 drawing units from the body's top-left corner).
constexpr std::string_view kDrawLibrary =
    "+QARN3_LIB_V.1.0\r\n"
    "+PTN,N:DOT,X:3,Y:2\r\n+BMP\r\nJ@\r\nD@\r\n-BMP\r\n-PTN\r\n"
    "+PTN,N:FOOTPRNT,X:3,Y:1\r\n+BMP\r\nO@\r\n-BMP\r\n+VEC\r\n"
    "01,FOOTPRNT,2  ,0 ,070,020,070,120\r\n"
    "01,FOOTPRNT,1  ,5 ,030,030,050,030\r\n"
    "01,FOOTPRNT,1  ,5 ,050,030,050,050\r\n"
    "01,FOOTPRNT,1  ,5 ,050,050,030,050\r\n"
    "01,FOOTPRNT,1  ,5 ,030,050,030,030\r\n"
    "01,OTHER   ,2  ,0 ,020,020,120,120\r\n"
    "-VEC\r\n-PTN\r\n"
    // One element each: circle, filled circle, arc, quarter circle, shifted arc.
    "+PTN,N:CIRC,X:3,Y:1\r\n+BMP\r\nO@\r\n-BMP\r\n+VEC\r\n"
    "01,CIRC    ,3  ,0 ,070,070,085,070\r\n-VEC\r\n-PTN\r\n"
    "+PTN,N:DISC,X:3,Y:1\r\n+BMP\r\nO@\r\n-BMP\r\n+VEC\r\n"
    "01,DISC    ,4  ,0 ,070,070,085,070\r\n-VEC\r\n-PTN\r\n"
    "+PTN,N:ARC5,X:3,Y:1\r\n+BMP\r\nO@\r\n-BMP\r\n+VEC\r\n"
    "01,ARC5    ,5  ,0 ,070,040,070,070\r\n-VEC\r\n-PTN\r\n"
    "+PTN,N:ARC5H,X:3,Y:1\r\n+BMP\r\nO@\r\n-BMP\r\n+VEC\r\n"
    "01,ARC5H   ,5  ,0 ,040,070,070,070\r\n-VEC\r\n-PTN\r\n"
    "+PTN,N:QUAD6,X:3,Y:1\r\n+BMP\r\nO@\r\n-BMP\r\n+VEC\r\n"
    "01,QUAD6   ,6  ,0 ,040,040,070,070\r\n-VEC\r\n-PTN\r\n"
    "+PTN,N:ARC7,X:3,Y:1\r\n+BMP\r\nO@\r\n-BMP\r\n+VEC\r\n"
    "01,ARC7    ,7  ,0 ,070,040,100,070\r\n-VEC\r\n-PTN\r\n"
    // A line along the top from the top-left corner and a circle below its end.
    "+PTN,N:TURN,X:3,Y:1\r\n+BMP\r\nO@\r\n-BMP\r\n+VEC\r\n"
    "01,TURN    ,2  ,0 ,020,020,070,020\r\n"
    "01,TURN    ,3  ,0 ,070,070,085,070\r\n-VEC\r\n-PTN\r\n"
    "+COMP,N:SQ,X:2,Y:2,B:1\r\n+PIN,L:L1,-PIN\r\n+PIN,L:T1,-PIN\r\n+PIN,L:R1,-PIN\r\n"
    "+PIN,L:B1,-PIN\r\n-COMP\r\n"
    "+COMP,N:LTOP,X:3,Y:2,B:1\r\n+PIN,L:L1,-PIN\r\n+PIN,L:T2,-PIN\r\n-COMP\r\n"
    "+COMP,N:MARK,X:2,Y:2,B:1\r\n+PIN,L:L1,T:C,-PIN\r\n+PIN,L:T1,T:CN,-PIN\r\n"
    "+PIN,L:R1,T:N,-PIN\r\n+PIN,L:B1,-PIN\r\n-COMP\r\n"
    "+COMP,N:TXT,X:2,Y:2,B:1\r\n+PIN,N:A,L:L1,M:A,-PIN\r\n-COMP\r\n"
    "+COMP,N:HID,X:2,Y:2,B:1\r\n+PIN,N:A,L:L1,T:m,M:A,-PIN\r\n-COMP\r\n"
    "+COMP,N:SYM,X:2,Y:2,B:1,P:DOT,-COMP\r\n"
    "+COMP,N:FOOT,X:2,Y:2,B:1,P:FOOTPRNT,-COMP\r\n"
    "+COMP,N:FCIRC,X:2,Y:2,B:1,P:CIRC,-COMP\r\n"
    "+COMP,N:FDISC,X:2,Y:2,B:1,P:DISC,-COMP\r\n"
    "+COMP,N:FARC5,X:2,Y:2,B:1,P:ARC5,-COMP\r\n"
    "+COMP,N:FARC5H,X:2,Y:2,B:1,P:ARC5H,-COMP\r\n"
    "+COMP,N:FQUAD6,X:2,Y:2,B:1,P:QUAD6,-COMP\r\n"
    "+COMP,N:FARC7,X:2,Y:2,B:1,P:ARC7,-COMP\r\n"
    "+COMP,N:FTURN,X:3,Y:2,B:1,P:TURN,-COMP\r\n"
    "-QARN3_LIB_V.1.0\r\n";

// A hand-drawn expected picture.
class Sketch {
public:
    Sketch(int w, int h) : m_rows(h, std::string(w, '.')) {}
    Sketch& Dot(int x, int y, char c) {
        m_rows.at(y).at(x) = c;
        return *this;
    }
    // Inclusive runs.
    Sketch& HLine(int y, int x0, int x1, char c) {
        for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) Dot(x, y, c);
        return *this;
    }
    Sketch& VLine(int x, int y0, int y1, char c) {
        for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y) Dot(x, y, c);
        return *this;
    }
    // The outline of the rectangle with these corners.
    Sketch& Box(int x0, int y0, int x1, int y1, char c) {
        return HLine(y0, x0, x1, c).HLine(y1, x0, x1, c).VLine(x0, y0, y1, c).VLine(x1, y0, y1, c);
    }
    // The glyph "A" with its left column at x and its bottom row at y (glyph rows 1..7 at
    // y - 6 .. y; row 0 is blank).
    Sketch& GlyphA(int x, int y, char c) {
        static const unsigned char kRows[8] = {0x00, 0x38, 0x44, 0x82, 0x82, 0xFE, 0x82, 0x82};
        for (int r = 0; r < 8; ++r)
            for (int b = 0; b < 8; ++b)
                if (kRows[r] & (0x80 >> b)) Dot(x + b, y - 7 + r, c);
        return *this;
    }
    const std::vector<std::string>& Rows() const { return m_rows; }

private:
    std::vector<std::string> m_rows;
};

std::vector<std::string> Picture(const PixelBuffer& b, ColorRef background) {
    std::vector<std::string> rows;
    for (int y = 0; y < b.Height(); ++y) {
        std::string row;
        for (int x = 0; x < b.Width(); ++x) {
            const ColorRef p = b.Pixel(x, y);
            char c = '?';
            if (p == background)
                c = '.';
            else if (p == kYellow)
                c = 'Y';
            else if (p == kBlue)
                c = 'B';
            else if (p == kCyan)
                c = 'C';
            else if (p == kWhite)
                c = 'W';
            else if (p == kRed)
                c = 'R';
            else if (p == kBlack)
                c = 'K';
            row += c;
        }
        rows.push_back(row);
    }
    return rows;
}

class PartDrawTest : public PartFolderTest {
protected:
    void SetUp() override {
        PartFolderTest::SetUp();
        LoadLibrary(std::string(kDrawLibrary));
        m_context.m_pFootprintArcsDrawn = &m_bFootprintArcsDrawn;
    }
    void TearDown() override {
        g_bVectorPattern = false;
        PartFolderTest::TearDown();
    }
    // Draws the part on a w x h surface of `background`.
    std::vector<std::string> Draw(CQarnPart& part, DrawMode mode, int w, int h,
                                  ColorRef background = kBlack, int mul = 1, int div = 1,
                                  const CRect* clip = nullptr) {
        PixelBuffer buffer(w, h, background);
        DeviceContext dc(buffer);
        part.Draw(dc, mode, mul, div, clip, m_context);
        return Picture(buffer, background);
    }
    // The view's switches as the tests set them, and where the part notes footprint arcs.
    CDrawContext m_context;
    bool m_bFootprintArcsDrawn = false;
};

// SQ at P1 (40, 40): body (20, 20)-(40, 40). Pin ends: left (10, 30), top (30, 10), right
// (50, 30), bottom (30, 50); each line runs 10 units into the body and leaves out its last
// pixel, the body's edge.
Sketch SquareWithPins(char c) {
    Sketch s(61, 61);
    s.Box(20, 20, 40, 40, c);
    s.HLine(30, 10, 19, c).VLine(30, 10, 19, c).HLine(30, 41, 50, c).VLine(30, 41, 50, c);
    return s;
}

TEST_F(PartDrawTest, FrameAndPlainPinsInEveryMode) {
    auto part = MakePart("SQ", {40, 40});
    struct Case {
        DrawMode mode;
        ColorRef background;
        char colour;
    } cases[] = {
        {DRAW_SCREEN, kBlack, 'Y'},
        {DRAW_SCREEN | DRAW_OTHER_LAYER, kBlack, 'B'},
        {DRAW_OTHER_LAYER, kBlack, 'B'},
        // Black on a white page: printing; on the black screen it erases.
        {DRAW_BLACK, kWhite, 'K'},
        {DRAW_XOR, kBlack, 'R'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(Draw(*part, c.mode, 61, 61, c.background), SquareWithPins(c.colour).Rows());
    }

    // The exclusive-or image drawn twice leaves the screen as it was.
    PixelBuffer screen(61, 61, kBlack);
    DeviceContext dc(screen);
    part->Draw(dc, DRAW_XOR, 1, 1, nullptr, m_context);
    part->Draw(dc, DRAW_XOR, 1, 1, nullptr, m_context);
    EXPECT_EQ(screen, PixelBuffer(61, 61, kBlack));

    // Without a mode bit nothing is drawn.
    EXPECT_EQ(Draw(*part, DRAW_NO_TEXT, 61, 61), Sketch(61, 61).Rows());
    EXPECT_EQ(Draw(*part, 0, 61, 61), Sketch(61, 61).Rows());

    // While the view takes the floating image from its bitmap, frame and plain pin lines are
    // left out.
    m_context.m_bSuppressBody = true;
    EXPECT_EQ(Draw(*part, DRAW_XOR, 61, 61), Sketch(61, 61).Rows());
}

// LTOP turned once (21 x 31) and LTOP mirrored (31 x 21). Turned at P1 (40, 50), body
// (20, 20)-(40, 50): the left pin shows on top at x = 30 (end (30, 10)), the top pin on the
// right at y = 40 (end (50, 40)). Mirrored at P1 (40, 40), body (10, 20)-(40, 40): the left
// pin shows on the right (end (50, 30)) and the top pin, at 2 pitches from the right, ends
// at (20, 10).
TEST_F(PartDrawTest, TurnedAndMirroredPins) {
    auto turned = MakePart("LTOP", {40, 50}, 1);
    Sketch t(61, 61);
    t.Box(20, 20, 40, 50, 'Y').VLine(30, 10, 19, 'Y').HLine(40, 41, 50, 'Y');
    EXPECT_EQ(Draw(*turned, DRAW_SCREEN, 61, 61), t.Rows());

    auto mirrored = MakePart("LTOP", {40, 40}, 0, true);
    Sketch m(61, 61);
    m.Box(10, 20, 40, 40, 'Y').HLine(30, 41, 50, 'Y').VLine(20, 10, 19, 'Y');
    EXPECT_EQ(Draw(*mirrored, DRAW_SCREEN, 61, 61), m.Rows());

    // Half a turn: the left pin on the right at (50, 30), the top pin at the bottom, counted
    // from the right: end (20, 50).
    auto half = MakePart("LTOP", {40, 40}, 2);
    Sketch h(61, 61);
    h.Box(10, 20, 40, 40, 'Y').HLine(30, 41, 50, 'Y').VLine(20, 41, 50, 'Y');
    EXPECT_EQ(Draw(*half, DRAW_SCREEN, 61, 61), h.Rows());
}

// MARK at P1 (40, 40). Each mark is drawn from its origin O beside the pin end.
// Left, clock: O = (10, 27); the wedge from O + (10, -1) = (20, 26) to O + (14, 3) = (24, 30)
// and back to (20, 34); the pattern's row 3, columns 0..9: the line x 10..19 at y 30.
// Top, clock and negation: O = (27, 10); the circle in (27, 13)-(34, 20): x 27..33, y 13..19;
// the wedge (26, 20) -> (30, 24) -> (34, 20); the pattern's column 3, rows 0..2: x 30,
// y 10..12.
// Right, negation: O = (36, 27); the circle in (41, 27)-(48, 34); the pattern's row 3,
// columns 12..14: x 48..50 at y 30.
// Bottom: a plain line.
TEST_F(PartDrawTest, PinMarks) {
    auto part = MakePart("MARK", {40, 40});
    Sketch s(61, 61);
    s.Box(20, 20, 40, 40, 'Y');
    // left: clock
    s.Dot(20, 26, 'Y').Dot(21, 27, 'Y').Dot(22, 28, 'Y').Dot(23, 29, 'Y');
    s.Dot(24, 30, 'Y').Dot(23, 31, 'Y').Dot(22, 32, 'Y').Dot(21, 33, 'Y');
    s.HLine(30, 10, 19, 'Y');
    // top: circle, wedge, stub
    s.HLine(13, 29, 31, 'Y').Dot(28, 14, 'Y').Dot(32, 14, 'Y');
    for (int y = 15; y <= 17; ++y) s.Dot(27, y, 'Y').Dot(33, y, 'Y');
    s.Dot(28, 18, 'Y').Dot(32, 18, 'Y').HLine(19, 29, 31, 'Y');
    s.Dot(26, 20, 'Y').Dot(27, 21, 'Y').Dot(28, 22, 'Y').Dot(29, 23, 'Y');
    s.Dot(30, 24, 'Y').Dot(31, 23, 'Y').Dot(32, 22, 'Y').Dot(33, 21, 'Y');
    s.VLine(30, 10, 12, 'Y');
    // right: circle and stub
    s.HLine(27, 43, 45, 'Y').Dot(42, 28, 'Y').Dot(46, 28, 'Y');
    for (int y = 29; y <= 31; ++y) s.Dot(41, y, 'Y').Dot(47, y, 'Y');
    s.Dot(42, 32, 'Y').Dot(46, 32, 'Y').HLine(33, 43, 45, 'Y');
    s.HLine(30, 48, 50, 'Y');
    // bottom: plain
    s.VLine(30, 41, 50, 'Y');
    EXPECT_EQ(Draw(*part, DRAW_SCREEN, 61, 61), s.Rows());

    // Marks are exclusive-or-ed too: twice leaves the screen black.
    PixelBuffer screen(61, 61, kBlack);
    DeviceContext dc(screen);
    part->Draw(dc, DRAW_XOR, 1, 1, nullptr, m_context);
    part->Draw(dc, DRAW_XOR, 1, 1, nullptr, m_context);
    EXPECT_EQ(screen, PixelBuffer(61, 61, kBlack));

    // While the view shows the floating image from its bitmap the marks are part of it: no
    // circle, wedge or stub is drawn live.
    m_context.m_bSuppressBody = true;
    EXPECT_EQ(Draw(*part, DRAW_XOR, 61, 61), Sketch(61, 61).Rows());
}

// TXT at P1 (40, 40), name "A" and reference "A". The left pin ends at (10, 30).
// Pin name, cyan, from (10 + 15, 30 + 4) = (25, 34) to the right: columns 25..31, rows 28..34.
// Pin number, white, ending at (10 + 2, 30 - 2) = (12, 28): columns 5..11, rows 22..28.
// Part name, white, from (40 + 2, 40 + 20) = (42, 60); reference from (42, 40 + 10 - 2).
TEST_F(PartDrawTest, PinNameNumberAndTexts) {
    auto part = MakePart("TXT", {40, 40});
    part->SetName("A");
    part->SetRef("A");
    auto all = [] {
        Sketch s(51, 62);
        s.Box(20, 20, 40, 40, 'Y').HLine(30, 10, 19, 'Y');
        s.GlyphA(25, 34, 'C').GlyphA(5, 28, 'W').GlyphA(42, 60, 'W').GlyphA(42, 48, 'W');
        return s;
    };
    EXPECT_EQ(Draw(*part, DRAW_SCREEN, 51, 62), all().Rows());

    // Only the reference area: the view asks for what meets its clip box.
    Sketch ref(51, 62);
    ref.GlyphA(42, 48, 'W');
    EXPECT_EQ(Draw(*part, DRAW_SCREEN | DRAW_AREA_REF, 51, 62), ref.Rows());

    // No texts: body and pin line only.
    Sketch bare(51, 62);
    bare.Box(20, 20, 40, 40, 'Y').HLine(30, 10, 19, 'Y');
    EXPECT_EQ(Draw(*part, DRAW_SCREEN | DRAW_NO_TEXT, 51, 62), bare.Rows());

    // Printing without part names and references.
    m_context.m_bPrintPartNameFlag = m_context.m_bPrintPartNumFlag = false;
    Sketch pins(51, 62);
    pins.Box(20, 20, 40, 40, 'Y').HLine(30, 10, 19, 'Y').GlyphA(25, 34, 'C').GlyphA(5, 28, 'W');
    EXPECT_EQ(Draw(*part, DRAW_SCREEN, 51, 62), pins.Rows());
    m_context.m_bPrintPartNameFlag = m_context.m_bPrintPartNumFlag = true;

    // Zoom 1/2: pin names and numbers vanish; the pin stays, at half scale: (5, 15)-(10, 15).
    const std::vector<std::string> half = Draw(*part, DRAW_SCREEN, 51, 62, kBlack, 5, 10);
    int cyan = 0;
    for (const std::string& row : half)
        cyan += static_cast<int>(std::count(row.begin(), row.end(), 'C'));
    EXPECT_EQ(cyan, 0);
    EXPECT_EQ(half[15].substr(5, 5), "YYYYY");
}

// A pin is skipped whole when its extent misses the clip rectangle; the body is drawn anyway.
TEST_F(PartDrawTest, PinsOutsideTheClipAreSkipped) {
    auto part = MakePart("SQ", {40, 40});
    const CRect clip{0, 0, 15, 35};  // meets only the left pin's extent (10, 26)-(25, 34)
    Sketch s(61, 61);
    s.Box(20, 20, 40, 40, 'Y').HLine(30, 10, 19, 'Y');
    EXPECT_EQ(Draw(*part, DRAW_SCREEN, 61, 61, kBlack, 1, 1, &clip), s.Rows());
}

// SYM: the pattern DOT (X.X over .X.) at the body's top-left corner (20, 20).
TEST_F(PartDrawTest, SymbolBitmap) {
    auto part = MakePart("SYM", {40, 40});
    Sketch plain(41, 41);
    plain.Dot(20, 20, 'Y').Dot(22, 20, 'Y').Dot(21, 21, 'Y');
    EXPECT_EQ(Draw(*part, DRAW_SCREEN, 41, 41), plain.Rows());

    // With part frames shown the frame is blue beside a symbol.
    m_context.m_bDisplayPartFrame = true;
    Sketch framed(41, 41);
    // The symbol is OR-ed over the frame: yellow | blue = white where they meet.
    framed.Box(20, 20, 40, 40, 'B').Dot(20, 20, 'W').Dot(22, 20, 'W').Dot(21, 21, 'Y');
    EXPECT_EQ(Draw(*part, DRAW_SCREEN, 41, 41), framed.Rows());
    m_context.m_bDisplayPartFrame = false;

    // Black on a white page.
    Sketch printed(41, 41);
    printed.Dot(20, 20, 'K').Dot(22, 20, 'K').Dot(21, 21, 'K');
    EXPECT_EQ(Draw(*part, DRAW_BLACK, 41, 41, kWhite), printed.Rows());

    // Turned once (2 x 3: .X / X. / .X) at the turned body's corner: P1 (40, 40) again.
    auto turned = MakePart("SYM", {40, 40}, 1);
    Sketch t(41, 41);
    t.Dot(21, 20, 'Y').Dot(20, 21, 'Y').Dot(21, 22, 'Y');
    EXPECT_EQ(Draw(*turned, DRAW_SCREEN, 41, 41), t.Rows());
    // Mirrored: X.X / .X. flipped left to right is the same picture.
    auto mirrored = MakePart("SYM", {40, 40}, 0, true);
    EXPECT_EQ(Draw(*mirrored, DRAW_SCREEN, 41, 41), plain.Rows());
}

// FOOT in footprint view: the vertical line (10, 0)-(10, 20) from the body's corner (20, 20)
// and the box of four polygon edges (22, 22)-(26, 26), filled: a 5 x 5 square. The record
// of another pattern is not drawn.
TEST_F(PartDrawTest, FootprintView) {
    ASSERT_TRUE(g_bVectorPattern);
    auto part = MakePart("FOOT", {40, 40});
    Sketch s(45, 45);
    s.VLine(30, 20, 39, 'Y');
    for (int y = 22; y <= 26; ++y) s.HLine(y, 22, 26, 'Y');
    EXPECT_EQ(Draw(*part, DRAW_SCREEN, 45, 45), s.Rows());
    // The same shapes in blue and, on a white page, in black.
    auto recoloured = [&](char to) {
        std::vector<std::string> rows = s.Rows();
        for (std::string& row : rows) std::replace(row.begin(), row.end(), 'Y', to);
        return rows;
    };
    EXPECT_EQ(Draw(*part, DRAW_SCREEN | DRAW_OTHER_LAYER, 45, 45), recoloured('B'));
    EXPECT_EQ(Draw(*part, DRAW_BLACK, 45, 45, kWhite), recoloured('K'));
    // Exclusive-or: where an edge and the fill meet they cancel; the edges start at their
    // first corner, so the top row keeps its last pixel and the left column its bottom one.
    Sketch x(45, 45);
    x.VLine(30, 20, 39, 'R').Dot(26, 22, 'R').HLine(26, 22, 26, 'R');
    for (int y = 23; y <= 25; ++y) x.HLine(y, 23, 26, 'R');
    EXPECT_EQ(Draw(*part, DRAW_XOR, 45, 45), x.Rows());

    // Half a turn about the body's centre (30, 30): the line runs from (30, 40) to (30, 20)
    // and leaves out (30, 20); the box lands on (34, 34)-(38, 38).
    auto half = MakePart("FOOT", {40, 40}, 2);
    Sketch h(45, 45);
    h.VLine(30, 21, 40, 'Y');
    for (int y = 34; y <= 38; ++y) h.HLine(y, 34, 38, 'Y');
    EXPECT_EQ(Draw(*half, DRAW_SCREEN, 45, 45), h.Rows());

    // While the view shows the floating image from its bitmap the footprint is part of it:
    // nothing is drawn live, and not the bitmap either.
    m_context.m_bSuppressBody = true;
    EXPECT_EQ(Draw(*part, DRAW_XOR, 45, 45), Sketch(45, 45).Rows());
    m_context.m_bSuppressBody = false;

    // Outside the footprint view the pattern's bitmap (XXX, one row) is drawn.
    g_bVectorPattern = false;
    Sketch bitmap(45, 45);
    bitmap.HLine(20, 20, 22, 'Y');
    EXPECT_EQ(Draw(*part, DRAW_SCREEN, 45, 45), bitmap.Rows());
}

// The circles and arcs of footprints, and footprints turned and mirrored, on 2 x 2 bodies at
// P1 (40, 40) (body (20, 20)-(40, 40)) and 3 x 2 bodies (31 x 21 unturned). A footprint
// coordinate v is (v - 20) / 5 units from the body's top-left corner (in directions 1 and 3:
// the unturned box's). Circles and arcs follow the ellipse rule of the device context: the
// pixels whose centres lie in the ellipse touching the box's outer edges, the outline those
// with a neighbour outside; an arc keeps the outline pixels from the start ray
// counter-clockwise to the end ray, seen from the box's centre.
TEST_F(PartDrawTest, FootprintCirclesArcsTurnsAndMirror) {
    // A circle of radius 3 about (x, y): the box (x - 3, y - 3)-(x + 3, y + 3), 6 x 6 pixels
    // x - 3 .. x + 2, whose rows hold 4, 2, 2, 2, 2 and 4 outline pixels.
    auto circle = [](Sketch& s, int x, int y) {
        s.HLine(y - 3, x - 2, x + 1, 'Y').HLine(y + 2, x - 2, x + 1, 'Y');
        for (int r = y - 2; r <= y + 1; ++r) s.Dot(x - 3, r, 'Y').Dot(x + 2, r, 'Y');
        return s;
    };
    struct Case {
        const char* entry;
        int direction;
        bool mirrored;
        CPoint p1;
        Sketch expected;
        bool arcs = false;  // the drawing notes that it drew footprint arcs
    };
    std::vector<Case> cases;
    {
        // "3": centre P (30, 30), radius |X1 - X2| = 3 (direction 0), hollow.
        Sketch s(45, 45);
        cases.push_back({"FCIRC", 0, false, {40, 40}, circle(s, 30, 30)});
        // Turned once about the centre (30, 30) (k = 0): (x, y) -> (60 - y, x); Q (33, 30)
        // becomes (30, 33) and the radius is |Y1 - Y2|. Half a turn: (x, y) -> (60 - x,
        // 60 - y), Q becomes (27, 30), the radius |X1 - X2|. The same circle either way.
        cases.push_back({"FCIRC", 1, false, {40, 40}, s});
        cases.push_back({"FCIRC", 2, false, {40, 40}, s});
    }
    {
        // "4": the same circle filled in the pen's colour.
        Sketch s(45, 45);
        circle(s, 30, 30);
        for (int y = 28; y <= 31; ++y) s.HLine(y, 27, 32, 'Y');
        cases.push_back({"FDISC", 0, false, {40, 40}, s});
    }
    {
        // "5": P (30, 24), Q (30, 30): a vertical segment (w 0, h 6), the box widened by 3 on
        // both sides: (27, 24)-(33, 30), centre (29.5, 26.5). Y1 < Y2: from (30, 30) to
        // (30, 24), the right half: the outline pixels at 281 .. 79 degrees.
        Sketch s(45, 45);
        s.HLine(24, 30, 31, 'Y').VLine(32, 25, 28, 'Y').HLine(29, 30, 31, 'Y');
        cases.push_back({"FARC5", 0, false, {40, 40}, s, true});
    }
    {
        // "5" lying: P (24, 30), Q (30, 30) (w 6, h 0), the box widened by 3 up and down:
        // (24, 27)-(30, 33), centre (26.5, 29.5). X1 < X2: from (30, 30) to (24, 30), the
        // upper half down to the end point's own pixel: the outline pixels at 352 .. 191
        // degrees.
        Sketch s(45, 45);
        s.HLine(27, 25, 28, 'Y').VLine(24, 28, 30, 'Y').VLine(29, 28, 29, 'Y');
        cases.push_back({"FARC5H", 0, false, {40, 40}, s, true});
    }
    {
        // "7": P (30, 24), Q (36, 30): h >= w, so the box is shifted left by h / 2 = 3, not
        // widened: (27, 24)-(33, 30) again, from (30, 30) to (30, 24): the same right half.
        Sketch s(45, 45);
        s.HLine(24, 30, 31, 'Y').VLine(32, 25, 28, 'Y').HLine(29, 30, 31, 'Y');
        cases.push_back({"FARC7", 0, false, {40, 40}, s, true});
        // In any other direction "7" draws nothing, and the bitmap is not drawn in its place.
        cases.push_back({"FARC7", 1, false, {40, 40}, Sketch(45, 45)});
    }
    {
        // "6": P (24, 24), Q (30, 30), X1 < X2 and Y1 < Y2: a quarter circle about (X1, Y2) =
        // (24, 30) of radius 6 from 0 degrees, counter-clockwise by 90; the line from the
        // current position (30, 30) to the arc's start (30, 30) draws nothing. The circle's
        // box is 18 .. 30 by 24 .. 36; its outline from the right to the top:
        Sketch s(45, 45);
        s.HLine(24, 24, 26, 'Y').HLine(25, 27, 28, 'Y').VLine(29, 26, 27, 'Y');
        s.VLine(30, 28, 30, 'Y');
        cases.push_back({"FQUAD6", 0, false, {40, 40}, s, true});
    }
    {
        // "6" half turned: (x, y) -> (60 - x, 60 - y), P (36, 36), Q (30, 30). The box spanned
        // by them, shifted left by h / 2 = 3: (27, 30)-(33, 36), centre (29.5, 32.5); from
        // (X1, Y1) = (36, 36) to (X1, Y2) = (36, 30): the outline pixels at 332 .. 21 degrees.
        Sketch s(45, 45);
        s.VLine(32, 32, 33, 'Y');
        cases.push_back({"FQUAD6", 2, false, {40, 40}, s, true});
    }
    {
        // "6" in direction 3 (k = 0): (x, y) -> (y, 60 - x), P (24, 36), Q (30, 30). The box
        // (24, 30)-(30, 36), centre (26.5, 32.5), from (X2, Y1) = (30, 36) to (X1, Y1) =
        // (24, 36): all but the outline pixels between 234 and 315 degrees, the bottom row.
        Sketch s(45, 45);
        s.HLine(30, 25, 28, 'Y').VLine(24, 31, 34, 'Y').VLine(29, 31, 34, 'Y');
        cases.push_back({"FQUAD6", 3, false, {40, 40}, s, true});
    }
    {
        // Direction 3 at P1 (60, 60): turned body 21 x 31, (40, 30)-(60, 60), centre (50, 45);
        // the unturned box starts at (60 - 31 + 1, 60 - 21 + 1) = (30, 40); k = 31/2 - 21/2 = 5.
        // (x, y) -> (50 + (y - 45) - 5, 45 - (x - 50) - 5) = (y, 90 - x). The line (30, 40)-
        // (40, 40) becomes (40, 60)-(40, 50); the circle's P (40, 50) and Q (43, 50) become
        // (50, 50) and (50, 47): radius |Y1 - Y2| = 3 in this direction.
        Sketch s(70, 70);
        s.VLine(40, 51, 60, 'Y');
        cases.push_back({"FTURN", 3, false, {60, 60}, circle(s, 50, 50)});
    }
    {
        // Mirrored at P1 (60, 50): body (30, 30)-(60, 50), centre x 45; (x, y) -> (91 - x, y).
        // The line (30, 30)-(40, 30) becomes (61, 30)-(51, 30), leaving out (51, 30); the
        // circle about (40, 40) becomes one about (51, 40).
        Sketch s(70, 70);
        s.HLine(30, 52, 61, 'Y');
        cases.push_back({"FTURN", 0, true, {60, 50}, circle(s, 51, 40)});
    }
    {
        // Direction 3 and mirrored at P1 (60, 60): turned as above, then (x, y) -> (101 - x, y)
        // about the body's centre x 50.
        Sketch s(70, 70);
        s.VLine(61, 51, 60, 'Y');
        cases.push_back({"FTURN", 3, true, {60, 60}, circle(s, 51, 50)});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " direction " + std::to_string(c.direction) +
                     (c.mirrored ? " mirrored" : ""));
        auto part = MakePart(c.entry, c.p1, c.direction, c.mirrored);
        const auto& rows = c.expected.Rows();
        m_bFootprintArcsDrawn = false;
        EXPECT_EQ(Draw(*part, DRAW_SCREEN, static_cast<int>(rows[0].size()),
                       static_cast<int>(rows.size())),
                  rows);
        EXPECT_EQ(m_bFootprintArcsDrawn, c.arcs);
    }
    m_bFootprintArcsDrawn = false;
}

// Drawing changes nothing of the part: not a reference holding ":", not the block.
TEST_F(PartDrawTest, DrawingChangesNothing) {
    auto part = MakePart("TXT", {40, 40});
    part->SetRef("AB:CD");
    part->SetName("A");
    part->SetBlock(0);
    for (DrawMode mode : {DRAW_SCREEN, DRAW_BLACK, DRAW_XOR, DRAW_SCREEN | DRAW_OTHER_LAYER}) {
        PixelBuffer buffer(80, 80);
        DeviceContext dc(buffer);
        part->Draw(dc, mode, 1, 1, nullptr, m_context);
    }
    EXPECT_EQ(*part->GetRef(), "AB:CD");
    EXPECT_EQ(part->GetBlock(), 0);
    EXPECT_EQ(*part->GetName(), "A");
}

// The pin number shown comes from the pin-number table of the drawing being painted: two
// drawings with different tables show their own. A hidden number stays hidden.
TEST_F(PartDrawTest, PinNumberSwapsOfTheDrawingBeingPainted) {
    CQarnDoc a(m_services);
    CQarnDoc b(m_services);
    PartNumbering(a).m_PinTable.Set("U1 A Z\r\n");
    PartNumbering(b).m_PinTable.Set("U2 A Z\r\nU1 B Z\r\n");
    auto part = MakePart("TXT", {40, 40});
    part->SetRef("U1");
    part->SetName("");

    auto numberPixels = [&](CQarnDoc* doc, CQarnPart* p = nullptr) {
        if (!p) p = part.get();
        m_context.m_pPartData = doc ? doc->GetPartData() : nullptr;
        const std::vector<std::string> rows = Draw(*p, DRAW_SCREEN | DRAW_AREA_BODY, 51, 62);
        // The pin number lies left of the pin end: columns 0..12, rows 20..28.
        std::vector<std::string> number;
        for (int y = 20; y <= 28; ++y) number.push_back(rows[y].substr(0, 13));
        return number;
    };
    const std::vector<std::string> libraryNumber = numberPixels(nullptr);
    EXPECT_NE(numberPixels(&a), libraryNumber);  // "Z" in place of "A"
    EXPECT_EQ(numberPixels(&b), libraryNumber);  // b swaps U1's pin B, not A

    // The library's hidden number stays hidden whatever the table says.
    auto hidden = MakePart("HID", {40, 40});
    hidden->SetRef("U1");
    EXPECT_EQ(numberPixels(&a, hidden.get()), std::vector<std::string>(9, std::string(13, '.')));
}

}  // namespace

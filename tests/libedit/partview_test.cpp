// The part view: where the body, the ticks, the pins with their marks, names and numbers and the
// cursor land in the view's picture; clicks, arrow keys, the cursor and block rules.
#include "libedit/partview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/glyphs.h"
#include "libedit/dvofont.h"
#include "platform/raster/devicecontext.h"
#include "tests/libedit/libedittest.h"

using namespace platform::raster;
using libedit::EKey;
using libedit::test::CScriptHost;

namespace {

constexpr ColorRef kBlue = RGB(0, 0, 255);
constexpr ColorRef kRed = RGB(255, 0, 0);
constexpr ColorRef kGreen = RGB(0, 255, 0);
constexpr ColorRef kGrey = RGB(192, 192, 192);

CPinInfo* AddPin(CPartInfo& part, int side, int pos, std::string name, int flags,
                 std::vector<std::string> numbers) {
    auto pin = std::make_unique<CPinInfo>();
    pin->m_nLTRB = side;
    pin->m_nPos = pos;
    pin->m_strName = std::move(name);
    pin->m_nFlags = flags;
    pin->m_Numbers = std::move(numbers);
    part.m_Pins.push_back(std::move(pin));
    return part.m_Pins.back().get();
}

bool GlyphBit(char c, int row, int col) {
    return (QarnGlyph(static_cast<unsigned char>(c))[row] >> (7 - col)) & 1;
}

class PartViewTest : public ::testing::Test {
protected:
    PartViewTest() : view(host, [this](int code) { notes.push_back(code); }) {
        part.m_nX = 3;
        part.m_nY = 2;
        part.m_nBlocks = 2;
        view.OnSize(200, 200);
    }
    ColorRef At(int x, int y) {
        view.Flush();
        return view.Screen().Pixel(x, y);
    }

    CScriptHost host;
    CPartInfo part;
    CPartView view;
    std::vector<int> notes;
};

// A 3 x 2 body runs from (60, 60) to (90, 80); ticks 10 long at every grid point outside it.
TEST_F(PartViewTest, BodyFrameAndTicks) {
    view.SetPartInfo(&part);
    EXPECT_EQ(view.TotalSize(), (Size{151, 141}));
    for (auto [x, y] : std::vector<std::pair<int, int>>{
             {60, 60}, {60, 80}, {90, 80}, {90, 60}, {75, 60}, {75, 80}, {60, 70}, {90, 70}})
        EXPECT_EQ(At(x, y), kBlack) << x << "," << y;
    EXPECT_EQ(At(75, 70), kWhite);
    // Left ticks run from x 50 to 59, right ticks from 100 down to 91, top ticks from y 50 to 59,
    // bottom ticks from 90 down to 81.
    EXPECT_EQ(At(50, 70), kGreen);
    EXPECT_EQ(At(59, 80), kGreen);
    EXPECT_EQ(At(49, 70), kWhite);
    EXPECT_EQ(At(100, 60), kGreen);
    EXPECT_EQ(At(101, 60), kWhite);
    EXPECT_EQ(At(90, 50), kGreen);
    EXPECT_EQ(At(70, 90), kGreen);
    EXPECT_EQ(At(70, 91), kWhite);
    // No tick between grid points.
    EXPECT_EQ(At(55, 65), kWhite);
}

// Under the half grid the ticks halfway between grid points are grey and start 6 from the edge,
// whatever part of the picture is drawn anew.
TEST_F(PartViewTest, HalfGridTicks) {
    part.m_nHalfPitch = 1;
    view.SetPartInfo(&part);
    EXPECT_TRUE(view.GetHalfPitch());
    EXPECT_EQ(At(50, 60), kGreen);
    EXPECT_EQ(At(53, 65), kWhite);
    EXPECT_EQ(At(54, 65), kGrey);
    EXPECT_EQ(At(59, 65), kGrey);
    EXPECT_EQ(At(65, 54), kGrey);
    EXPECT_EQ(At(65, 53), kWhite);
    // A repaint that starts between two ticks keeps both kinds.
    view.OnKeyDown(EKey::Down);  // cursor to left 1: its square and the old one are drawn anew
    EXPECT_EQ(At(54, 65), kGrey);
    EXPECT_EQ(At(50, 70), kGreen);
}

TEST_F(PartViewTest, PlainPinNameAndNumber) {
    // Left pin at position 1: anchor (60, 70).
    AddPin(part, 0, 1, "A", 0, {"D1", "D2"});
    view.SetPartInfo(&part);
    // The line from (50, 70) up to, not including, the anchor, over the tick.
    EXPECT_EQ(At(50, 70), kBlack);
    EXPECT_EQ(At(59, 70), kBlack);
    // The name runs into the body from (65, 74), its glyph rows at y 67 to 74.
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(At(65 + c, 67 + r), GlyphBit('A', r, c) ? kBlue : kWhite) << r << "," << c;
    // The number of block 1 ends at x 52, its rows at 61 to 68: "1" occupies x 45 to 52.
    int blue = 0;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            if (GlyphBit('1', r, c)) {
                EXPECT_EQ(At(45 + c, 61 + r), kBlue);
                ++blue;
            }
        }
    EXPECT_GT(blue, 0);
    // Block 2 shows "2" in its place.
    view.SetBlock(1);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            if (GlyphBit('2', r, c)) {
                EXPECT_EQ(At(45 + c, 61 + r), kBlue);
            }
        }
}

TEST_F(PartViewTest, PinMarks) {
    // Right pin at position 0 with a clock: anchor (90, 60), mark at (86, 57). Its middle row
    // 8FFE: the triangle's point at 86, the line from 90 to 100.
    AddPin(part, 2, 0, "", CPinInfo::kClock, {"D", "D"});
    // Top pin at position 2 with a negation circle: anchor (80, 60), mark at (77, 50).
    AddPin(part, 1, 2, "", CPinInfo::kNegation, {"D", "D"});
    // Left pin at 2 with both: the negated-clock mark at (50, 77).
    AddPin(part, 0, 2, "", CPinInfo::kClock | CPinInfo::kNegation, {"D", "D"});
    view.SetPartInfo(&part);
    EXPECT_EQ(At(86, 60), kBlack);
    EXPECT_EQ(At(87, 59), kBlack);  // row 4800 above it: dots 1 and 4
    EXPECT_EQ(At(88, 59), kWhite);
    EXPECT_EQ(At(100, 60), kBlack);
    EXPECT_EQ(At(89, 57), kBlack);  // row 1800: dots 3 and 4
    EXPECT_EQ(At(90, 57), kBlack);
    // The circle: rows 54 to 60, its widest row 8200 at y 57 (dots 0 and 6).
    EXPECT_EQ(At(77, 57), kBlack);
    EXPECT_EQ(At(83, 57), kBlack);
    EXPECT_EQ(At(80, 54), kBlack);
    EXPECT_EQ(At(80, 52), kBlack);  // the line above the circle
    EXPECT_EQ(At(80, 57), kGreen);  // the tick shows through the open circle
    // Negated clock, left: row F822 at y 80: line 50 to 54, circle edge 60, clock point 64;
    // the row above, 0824: circle 54 and 60, clock edge 63.
    EXPECT_EQ(At(50, 80), kBlack);
    EXPECT_EQ(At(54, 80), kBlack);
    EXPECT_EQ(At(55, 80), kGreen);
    EXPECT_EQ(At(64, 80), kBlack);
    EXPECT_EQ(At(54, 79), kBlack);
    EXPECT_EQ(At(63, 79), kBlack);
    EXPECT_EQ(At(62, 79), kWhite);
    EXPECT_EQ(At(64, 79), kWhite);
}

// A short pin's number sits 2 from the anchor; a hidden block-1 number is drawn red.
TEST_F(PartViewTest, ShortPinWithHiddenNumberBelow) {
    // Bottom pin at 0: anchor (60, 80), number at (58, 82) vertical, its top row at 82; the
    // glyph column c lies on row 82 + 7 - c, glyph row b on column 51 + b.
    AddPin(part, 3, 0, "", CPinInfo::kShort, {"H9", "H8"});
    view.SetPartInfo(&part);
    EXPECT_EQ(At(60, 90), kBlack);
    EXPECT_EQ(At(60, 81), kBlack);
    for (int b = 0; b < 8; ++b)
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(At(51 + b, 82 + 7 - c) == kRed, GlyphBit('9', b, c)) << b << "," << c;
}

// The number's colour is block 1's: red when block 1's number is hidden, whatever block is
// shown and whatever letter the shown block's own number carries.
TEST_F(PartViewTest, NumberColourFollowsBlockOneWhateverBlockIsShown) {
    struct Case {
        std::vector<std::string> numbers;
        int block;  // shown, 0-based
        char digit;
        ColorRef colour;
    };
    const Case cases[] = {
        {{"H1", "D2"}, 1, '2', kRed},
        {{"D1", "H2"}, 1, '2', kBlue},
        {{"H1", "D2"}, 0, '1', kRed},
        {{"D1", "H2"}, 0, '1', kBlue},
    };
    for (const Case& c : cases) {
        CPartInfo shown;
        shown.m_nX = 3;
        shown.m_nY = 2;
        shown.m_nBlocks = 2;
        // Left pin at position 1: its number ends at x 52, rows 61 to 68, so "1" or "2" covers
        // x 45 to 52.
        AddPin(shown, 0, 1, "", 0, c.numbers);
        view.SetPartInfo(&shown);
        view.SetBlock(c.block);
        int set = 0;
        for (int r = 0; r < 8; ++r)
            for (int col = 0; col < 8; ++col) {
                if (!GlyphBit(c.digit, r, col)) continue;
                EXPECT_EQ(At(45 + col, 61 + r), c.colour)
                    << c.numbers[0] << " " << c.numbers[1] << " block " << c.block;
                ++set;
            }
        EXPECT_GT(set, 0);
        view.SetPartInfo(nullptr);
    }
}

TEST_F(PartViewTest, CursorSquareFilledOnlyWithFocus) {
    view.SetPartInfo(&part);
    // Left position 0: centre (10, 60), square x 6..14, y 56..64.
    EXPECT_EQ(At(6, 56), kBlue);
    EXPECT_EQ(At(14, 64), kBlue);
    EXPECT_EQ(At(10, 60), kWhite);
    EXPECT_EQ(At(15, 60), kWhite);
    view.OnSetFocus();
    EXPECT_EQ(At(10, 60), kBlue);
    view.OnKillFocus();
    EXPECT_EQ(At(10, 60), kWhite);
}

// Moving the cursor draws its old square anew: a long number that reaches under it stays.
TEST_F(PartViewTest, CursorMoveKeepsWhatLayUnderIt) {
    AddPin(part, 0, 0, "", 0, {"D1234567", "D"});
    view.SetPartInfo(&part);
    view.OnSetFocus();
    view.Flush();
    view.OnKeyDown(EKey::Down);
    view.Flush();
    const PixelBuffer moved = view.Screen();
    CScriptHost other;
    CPartView fresh(other, nullptr);
    fresh.OnSize(200, 200);
    fresh.SetPartInfo(&part);
    fresh.SetPinCursor(0, 1);
    fresh.OnSetFocus();
    fresh.Flush();
    EXPECT_TRUE(moved == fresh.Screen());
}

TEST_F(PartViewTest, NoPartShowsAnEmptyWhiteView) {
    view.SetPartInfo(nullptr);
    EXPECT_EQ(view.TotalSize(), (Size{0, 0}));
    EXPECT_EQ(view.HScroll().Total(), 0);
    view.Flush();
    for (int y = 0; y < 200; y += 7)
        for (int x = 0; x < 200; x += 7) ASSERT_EQ(view.Screen().Pixel(x, y), kWhite);
}

TEST_F(PartViewTest, ClickHitTest) {
    part.m_nX = 4;
    part.m_nY = 3;
    view.SetPartInfo(&part);
    struct Case {
        int x, y;
        std::optional<CPartView::SPosition> hit;
    };
    // Right edge at 100, bottom at 90.
    const Case cases[] = {
        {50, 60, CPartView::SPosition{0, 0}},
        {50, 64, CPartView::SPosition{0, 0}},
        {50, 65, CPartView::SPosition{0, 1}},
        {50, 46, CPartView::SPosition{0, 0}},
        {50, 45, std::nullopt},
        {46, 90, CPartView::SPosition{0, 3}},
        {54, 95, std::nullopt},
        {80, 50, CPartView::SPosition{1, 2}},
        {106, 70, CPartView::SPosition{2, 1}},
        {114, 70, CPartView::SPosition{2, 1}},
        {115, 70, std::nullopt},
        {97, 96, CPartView::SPosition{3, 4}},
        // The left band below position Y decides "no hit", though the point lies in the bottom
        // band too.
        {50, 96, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(view.HitTestPosition(c.x, c.y), c.hit) << c.x << "," << c.y;
}

// Under the half grid a click counts half steps, 5 apart.
TEST_F(PartViewTest, ClickUnderHalfGridCountsHalfSteps) {
    part.m_nHalfPitch = 1;
    view.SetPartInfo(&part);
    EXPECT_EQ(view.HitTestPosition(50, 62), (CPartView::SPosition{0, 0}));
    EXPECT_EQ(view.HitTestPosition(50, 63), (CPartView::SPosition{0, 1}));
    EXPECT_EQ(view.HitTestPosition(50, 75), (CPartView::SPosition{0, 3}));
    EXPECT_EQ(view.HitTestPosition(50, 80), (CPartView::SPosition{0, 4}));
    EXPECT_EQ(view.HitTestPosition(50, 83), std::nullopt);  // past position 2Y = 4
    view.OnLButtonDown(50, 75);
    int side, pos;
    view.GetPinCursor(side, pos);
    EXPECT_EQ(pos, 3);
    EXPECT_EQ(notes, std::vector<int>{CPartView::kNotifyCursorMoved});
    // The anchor of a half-pitch pin at 3: (60, 75).
    CPinInfo pin;
    pin.m_nPos = 3;
    EXPECT_EQ(view.PinAnchor(pin), (Point{60, 75}));
    part.m_nHalfPitch = 0;
    EXPECT_EQ(view.PinAnchor(pin), (Point{60, 90}));
}

TEST_F(PartViewTest, ArrowKeysTravelAroundTheBody) {
    view.SetPartInfo(&part);  // X 3, Y 2
    struct Case {
        int side, pos;
        EKey key;
        int side2, pos2;
    };
    const Case cases[] = {
        {1, 0, EKey::Left, 0, 0},  {1, 2, EKey::Left, 1, 1},  {3, 0, EKey::Left, 0, 2},
        {2, 1, EKey::Left, 0, 1},  {0, 1, EKey::Left, 0, 1},  {2, 0, EKey::Up, 1, 3},
        {0, 0, EKey::Up, 1, 0},    {3, 2, EKey::Up, 1, 2},    {1, 3, EKey::Right, 2, 0},
        {3, 3, EKey::Right, 2, 2}, {0, 1, EKey::Right, 2, 1}, {0, 2, EKey::Down, 3, 0},
        {2, 2, EKey::Down, 3, 3},  {1, 1, EKey::Down, 3, 1},  {3, 1, EKey::Down, 3, 1},
    };
    for (const Case& c : cases) {
        view.SetPinCursor(c.side, c.pos);
        notes.clear();
        EXPECT_TRUE(view.OnKeyDown(c.key));
        int side, pos;
        view.GetPinCursor(side, pos);
        EXPECT_EQ((std::pair{side, pos}), (std::pair{c.side2, c.pos2}))
            << c.side << "," << c.pos << " key " << static_cast<int>(c.key);
        EXPECT_EQ(notes.size(), (c.side != c.side2 || c.pos != c.pos2) ? 1u : 0u);
    }
    EXPECT_FALSE(view.OnKeyDown(EKey::PageDown));
}

TEST_F(PartViewTest, CursorAndBlockRules) {
    view.SetPartInfo(&part);
    view.SetPinCursor(1, 3);
    view.SetPinCursor(1, 4);  // X + 1 on the top side: ignored
    view.SetPinCursor(4, 0);
    view.SetPinCursor(0, -1);
    int side, pos;
    view.GetPinCursor(side, pos);
    EXPECT_EQ((std::pair{side, pos}), (std::pair{1, 3}));
    view.SetBlock(1);
    view.SetBlock(2);  // the number of blocks: ignored
    EXPECT_EQ(view.GetBlock(), 1);
    view.SetPartInfo(&part);
    view.GetPinCursor(side, pos);
    EXPECT_EQ((std::pair{side, pos}), (std::pair{0, 0}));
    EXPECT_EQ(view.GetBlock(), 0);
}

// A size far beyond what the dialog allows, from a file, neither overflows nor draws forever.
TEST_F(PartViewTest, HugeSizeFromAFile) {
    part.m_nX = 300000000;
    part.m_nY = 2;
    AddPin(part, 2, 1, "X", 0, {"D1", "D"});
    view.SetPartInfo(&part);
    const Size total = view.TotalSize();
    EXPECT_GT(total.cx, 0);
    EXPECT_EQ(total.cx, 10 * CPartView::kMaxViewGrid + 121);
    view.SetPinCursor(2, 1);
    view.OnKeyDown(EKey::Down);
    EXPECT_GT(view.HScroll().Pos(), 0);
    EXPECT_EQ(At(60, 60), kBlack);
}

// Scrolling a tall part: the cursor is brought into sight, counting half steps under the half
// grid; scroll requests are limited to total - client + 1.
TEST_F(PartViewTest, Scrolling) {
    part.m_nY = 40;  // total height 521
    view.OnSize(200, 200);
    view.SetPartInfo(&part);
    view.SetPinCursor(0, 30);
    view.EnsureCursorVisible(0, 30);  // pin point at 360 is below 200 - 20: y = 300 + 80 - 200
    EXPECT_EQ(view.VScroll().Pos(), 180);
    view.OnScroll(false, libedit::EScroll::PageDown, 0);
    EXPECT_EQ(view.VScroll().Pos(), 280);
    view.OnScroll(false, libedit::EScroll::ThumbTrack, 1000);
    EXPECT_EQ(view.VScroll().Pos(), 521 - 200 + 1);
    part.m_nHalfPitch = 1;
    view.SetPartInfo(&part);
    view.EnsureCursorVisible(0, 60);  // half steps: 300 units down, not 600
    EXPECT_EQ(view.VScroll().Pos(), 180);
}

// --- The pin font --------------------------------------------------------------------------------

class DvoFontTest : public ::testing::Test {
protected:
    DvoFontTest() : buffer(100, 300, kWhite), dc(buffer) {}
    PixelBuffer buffer;
    DeviceContext dc;
};

TEST_F(DvoFontTest, HorizontalAndOverlined) {
    // "A" and an overlined "B" from (10, 20): glyph rows 13..20, the bar on row 12 over "B".
    const std::string text = std::string("A") + static_cast<char>('B' | 0x80);
    EXPECT_EQ(DvoFont().PutFont(dc, 10, 20, text, -1, kRed, CDvoFont::kModeColour, false, true),
              (Size{16, 8}));
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(buffer.Pixel(10 + c, 12), kWhite);
        EXPECT_EQ(buffer.Pixel(18 + c, 12), kRed);
    }
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            EXPECT_EQ(buffer.Pixel(10 + c, 13 + r), GlyphBit('A', r, c) ? kRed : kWhite);
            EXPECT_EQ(buffer.Pixel(18 + c, 13 + r), GlyphBit('B', r, c) ? kRed : kWhite);
        }
    // Anchored at its end, the last column is x.
    buffer.Fill(kWhite);
    DvoFont().PutFont(dc, 50, 20, "I", 1, kBlue, CDvoFont::kModeColour, false, false);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(buffer.Pixel(43 + c, 13 + r), GlyphBit('I', r, c) ? kBlue : kWhite);
}

TEST_F(DvoFontTest, VerticalReadsUpwards) {
    // Two characters from (40, 100) anchored at the start: "A" in rows 93..100, "B" above it in
    // rows 85..92; glyph row b on column 33 + b, glyph column c on row (cell bottom) - c.
    DvoFont().PutFont(dc, 40, 100, "AB", 2, kBlue, CDvoFont::kModeColour, true, true);
    for (int b = 0; b < 8; ++b)
        for (int c = 0; c < 8; ++c) {
            EXPECT_EQ(buffer.Pixel(33 + b, 100 - c), GlyphBit('A', b, c) ? kBlue : kWhite);
            EXPECT_EQ(buffer.Pixel(33 + b, 92 - c), GlyphBit('B', b, c) ? kBlue : kWhite);
        }
}

TEST_F(DvoFontTest, LimitsModesAndCharactersOutsideTheTable) {
    const std::string longText(300, 'I');
    EXPECT_EQ(DvoFont().PutFont(dc, 0, 10, longText, -1, kBlue, CDvoFont::kModeColour, true, false),
              (Size{8, 8 * 255}));
    EXPECT_EQ(DvoFont().PutFont(dc, 0, 10, "", -1, kBlue, 1, false, true), (Size{0, 0}));
    // No mode bit: nothing drawn. White mode erases.
    buffer.Fill(kWhite);
    DvoFont().PutFont(dc, 10, 20, "M", 1, kBlue, 0, false, true);
    DvoFont().PutFont(dc, 10, 40, "M", 1, kBlue, 1, false, true);
    DvoFont().PutFont(dc, 10, 40, "M", 1, kBlue, CDvoFont::kModeWhite, false, true);
    // Control characters and 0x7F draw as a space (nothing).
    DvoFont().PutFont(dc, 10, 60, "\x01\x1F\x7F", 3, kBlue, 1, false, true);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 60; ++x) ASSERT_EQ(buffer.Pixel(x, y), kWhite) << x << "," << y;
}

TEST(PinLabel, BackslashOverlinesTheNextCharacter) {
    const std::string bar = "\\R\\S\\T";
    EXPECT_EQ(MakePinLabel(bar),
              std::string({static_cast<char>('R' | 0x80), static_cast<char>('S' | 0x80),
                           static_cast<char>('T' | 0x80)}));
    EXPECT_EQ(MakePinLabel("CLK\\"), "CLK");
    EXPECT_EQ(MakePinLabel(std::string(300, 'A')).size(), 255u);
    EXPECT_TRUE(RectsIntersect({0, 0, 10, 10}, {10, 0, 20, 10}));
    EXPECT_FALSE(RectsIntersect({0, 0, 10, 10}, {11, 0, 20, 10}));
}

}  // namespace

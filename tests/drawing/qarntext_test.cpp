// Labels, tags and comments: areas, hit tests, rotation and mirroring, drawing, attributes.
#include <gtest/gtest.h>

#include <cstdlib>

#include "drawing/editorglobals.h"
#include "drawing/objfactory.h"
#include "drawing/qarncmnt.h"
#include "drawing/qarnfile.h"
#include "drawing/qarnfont.h"
#include "drawing/qarnlbl.h"
#include "drawing/qarntag.h"
#include "platform/raster/devicecontext.h"
#include "texttest_util.h"

namespace {

using namespace platform::raster;
using texttest::kBlue;
using texttest::kCyan;
using texttest::kRed;
using texttest::kYellow;
using texttest::Picture;
using Rows = std::vector<std::string>;

template <class T>
T Make(CPoint p, std::optional<std::string_view> text, int style = 0) {
    T obj;
    obj.SetP1(p);
    obj.SetStyle(style);
    obj.SetText(text);
    return obj;
}

// 'A' as the bitmap font draws it: glyph rows 1 to 7.
const Rows kGlyphA = {"..###...", ".#...#..", "#.....#.", "#.....#.",
                      "#######.", "#.....#.", "#.....#."};

TEST(TextKinds, FactoryMakesThemByRecordType) {
    for (auto [record, kind, caps] :
         {std::tuple{5, QARN_LABEL, 0x50000}, std::tuple{6, QARN_TAG, 0x70000},
          std::tuple{16, QARN_COMMENT, 0x10000}}) {
        const auto obj = CreateQarnObj(record);
        ASSERT_TRUE(obj) << record;
        EXPECT_EQ(obj->GetType(), kind);
        EXPECT_EQ(obj->GetEditCaps(), caps);
        EXPECT_EQ(obj->GetP1(), (CPoint{0, 0}));
        EXPECT_EQ(obj->GetStyle(), 0);
    }
}

// --- Label ---------------------------------------------------------------------------------------

TEST(Label, AreaHitsAndMirrorOfAHorizontalLabel) {
    CQarnLabel l = Make<CQarnLabel>({100, 100}, "VCC");
    EXPECT_EQ(l.GetArea(), (CRect{100, 90, 124, 98}));
    EXPECT_EQ(l.GetRefPoint(), (CPoint{100, 90}));
    EXPECT_TRUE(l.IsValid());
    EXPECT_EQ(l.HitTest({112, 94}, 0), 0x1000000 | 65);  // the centre weighs most
    EXPECT_EQ(l.HitTest({100, 94}, 0), 0);               // on the edge: no hit
    CRect r1, r2, r3;
    EXPECT_EQ(l.HitTestArea(r1, r2, r3, {112, 94}, 1, 1, 2), 0x1000000 | 65);
    EXPECT_EQ(l.TestRect({124, 98, 130, 130}), 0x70000);  // touching a corner
    EXPECT_EQ(l.TestRect({125, 98, 130, 130}), 0);
    EXPECT_EQ(l.HitTestRect({124, 98, 130, 130}, 0), 0xFF000000u);
    EXPECT_EQ(l.HitTestRect({125, 98, 130, 130}, 0), 0u);
    l.Mirror();
    EXPECT_EQ(l.GetP1(), (CPoint{100, 100}));
    l.MirrorAt(200);  // 2 × 200 − 30 − 100: the width 24 rounded up to 30
    EXPECT_EQ(l.GetP1(), (CPoint{270, 100}));
}

TEST(Label, VerticalLabelsAndRotation) {
    CQarnLabel l = Make<CQarnLabel>({100, 50}, "VCC", 1);
    EXPECT_EQ(l.GetArea(), (CRect{90, 50, 98, 74}));
    EXPECT_EQ(l.GetRefPoint(), (CPoint{90, 50}));
    l.MirrorAt(200);
    EXPECT_EQ(l.GetP1(), (CPoint{300, 50}));
    l.Rotate();
    EXPECT_EQ(l.GetStyle(), 0);
    l.Rotate();
    EXPECT_EQ(l.GetStyle(), 1);
    l.SetStyle(5);  // any other style counts as set and turns horizontal
    l.Rotate();
    EXPECT_EQ(l.GetStyle(), 0);
}

TEST(Label, WithoutTextItIsInvalidEmptyAndDrawsNothing) {
    for (std::optional<std::string_view> text :
         {std::optional<std::string_view>{}, std::optional<std::string_view>{""}}) {
        CQarnLabel l = Make<CQarnLabel>({40, 60}, text);
        EXPECT_FALSE(l.IsValid());
        EXPECT_EQ(l.GetArea(), (CRect{40, 50, 40, 58}));
        PixelBuffer b(100, 100);
        DeviceContext dc(b);
        l.Draw(dc, DRAW_SCREEN, 1, 1, nullptr, CDrawContext{});
        EXPECT_EQ(texttest::InkBox(b), texttest::Box{});
    }
}

TEST(Label, TextStandsAboveOrLeftOfThePoint) {
    // Horizontal: rows y − 10 (overbar) to y − 2.
    PixelBuffer b(200, 200);
    DeviceContext dc(b);
    Make<CQarnLabel>({100, 100}, "A").Draw(dc, DRAW_SCREEN, 1, 1, nullptr, CDrawContext{});
    EXPECT_EQ(Picture(b, 100, 92, 107, 98, kCyan), kGlyphA);
    EXPECT_EQ(texttest::InkBox(b), (texttest::Box{100, 92, 106, 98}));
    // Vertical: the column x − 10 to x − 2 below y, the last character at the top.
    b.Fill(0);
    Make<CQarnLabel>({100, 50}, "A", 1).Draw(dc, DRAW_SCREEN, 1, 1, nullptr, CDrawContext{});
    EXPECT_EQ(Picture(b, 91, 50, 98, 57, kCyan),
              (Rows{"........", "...#####", "..#..#..", ".#...#..", ".#...#..", ".#...#..",
                    "..#..#..", "...#####"}));
    EXPECT_EQ(texttest::InkBox(b), (texttest::Box{92, 51, 98, 57}));
    // Other layers blue, the floating image red; nothing while the body is suppressed.
    b.Fill(0);
    Make<CQarnLabel>({100, 100}, "A")
        .Draw(dc, DRAW_SCREEN | DRAW_OTHER_LAYER, 1, 1, nullptr, CDrawContext{});
    EXPECT_EQ(b.Pixel(100, 96), kBlue);
    b.Fill(0);
    Make<CQarnLabel>({100, 100}, "A").Draw(dc, DRAW_XOR, 1, 1, nullptr, CDrawContext{});
    EXPECT_EQ(b.Pixel(100, 96), kRed);
    b.Fill(0);
    Make<CQarnLabel>({100, 100}, "A")
        .Draw(dc, DRAW_SCREEN, 1, 1, nullptr, CDrawContext{.m_bSuppressBody = true});
    EXPECT_EQ(texttest::InkBox(b), texttest::Box{});
}

TEST(Label, AttributeReplacesTheTextOnOkOnly) {
    texttest::ScriptedServices scripted;
    CQarnLabel l = Make<CQarnLabel>({0, 0}, "OLD");
    scripted.dialogs.ok = false;
    scripted.dialogs.text = "NEW";
    EXPECT_FALSE(l.Attribute(scripted.services, nullptr));
    EXPECT_EQ(*l.GetText(), "OLD");
    EXPECT_EQ(scripted.dialogs.shownText, "OLD");
    scripted.dialogs.ok = true;
    EXPECT_TRUE(l.Attribute(scripted.services, nullptr));
    EXPECT_EQ(*l.GetText(), "NEW");
}

TEST(TextKinds, DuplicatesCarryEveryFieldAndAnOwnText) {
    CQarnLabel l = Make<CQarnLabel>({5, 6}, "SIG", 1);
    l.SetStatus(0x40000);
    l.SetLevel(2);
    l.SetLayer(7);
    auto copy = l.Duplicate();
    ASSERT_TRUE(copy);
    auto& lc = static_cast<CQarnLabel&>(*copy);
    l.SetText("OTHER");
    EXPECT_EQ(*lc.GetText(), "SIG");
    EXPECT_EQ(lc.GetStyle(), 1);
    EXPECT_EQ(lc.GetStatus(), 0x40000);
    EXPECT_EQ(lc.GetLevel(), 2);
    EXPECT_EQ(lc.GetLayer(), 7);
    EXPECT_EQ(lc.GetP1(), (CPoint{5, 6}));
    CQarnTag t = Make<CQarnTag>({1, 2}, std::nullopt, 3);
    auto tc = t.Duplicate();
    ASSERT_TRUE(tc);
    EXPECT_EQ(static_cast<CQarnTag&>(*tc).GetText(), nullptr);
    EXPECT_EQ(tc->GetStyle(), 3);
}

// --- Tag
// -------------------------------------------------------------------------------------------

TEST(Tag, WidthFollowsTheTableThenTheFormula) {
    const std::pair<int, int> cases[] = {{0, 20},   {1, 20},   {2, 30},   {7, 80},
                                         {8, 80},   {9, 90},   {12, 120}, {13, 130},
                                         {20, 180}, {30, 260}, {-1, 0}};
    for (auto [n, w] : cases) EXPECT_EQ(CQarnTag::GetWidth(n), w) << n;
}

TEST(Tag, AreaNodesAndMirroring) {
    CQarnTag t = Make<CQarnTag>({100, 50}, "ABC", 1);
    EXPECT_EQ(t.GetArea(), (CRect{100, 45, 140, 55}));
    EXPECT_EQ(t.GetRefPoint(), (CPoint{100, 50}));
    EXPECT_TRUE(t.IsValid());
    EXPECT_EQ(t.GetNodeCount(), 2);
    CPoint p{-1, -1};
    EXPECT_TRUE(t.GetNode(1, p));
    EXPECT_EQ(p, (CPoint{140, 50}));
    EXPECT_TRUE(t.GetNode(0, p));
    EXPECT_EQ(p, (CPoint{100, 50}));
    p = {-1, -1};
    EXPECT_FALSE(t.GetNode(2, p));
    EXPECT_EQ(p, (CPoint{-1, -1}));
    t.MirrorAt(200);  // 400 − 40 − 100
    EXPECT_EQ(t.GetP1(), (CPoint{260, 50}));
    EXPECT_EQ(t.GetStyle(), 2);
    t.Rotate();
    EXPECT_EQ(t.GetStyle(), 1);
    t.Mirror();
    EXPECT_EQ(t.GetStyle(), 2);
    for (int kind : {0, 3}) {
        t.SetStyle(kind);
        t.Rotate();
        t.Mirror();
        EXPECT_EQ(t.GetStyle(), kind);
    }
    CQarnTag empty = Make<CQarnTag>({0, 0}, std::nullopt);
    EXPECT_TRUE(empty.IsValid());
    EXPECT_TRUE(empty.GetNode(1, p));
    EXPECT_EQ(p, (CPoint{20, 0}));
    EXPECT_EQ(empty.HitTest({10, 0}, 0), 0x1000000 | 65);
}

TEST(Tag, PlainFrameWithItsTextCentred) {
    // "ABC" at (100, 50), kind 0: frame (100, 45) (140, 45) (140, 55) (100, 55); the text from
    // x = 108 with its glyph rows 46 to 53.
    PixelBuffer b(200, 100);
    DeviceContext dc(b);
    Make<CQarnTag>({100, 50}, "ABC").Draw(dc, DRAW_SCREEN, 1, 1, nullptr, CDrawContext{});
    for (int x = 100; x <= 140; ++x) {
        EXPECT_EQ(b.Pixel(x, 45), kYellow) << x;
        EXPECT_EQ(b.Pixel(x, 55), kYellow) << x;
    }
    for (int y = 45; y <= 55; ++y) {
        EXPECT_EQ(b.Pixel(100, y), kYellow) << y;
        EXPECT_EQ(b.Pixel(140, y), kYellow) << y;
    }
    EXPECT_EQ(texttest::InkBox(b), (texttest::Box{100, 45, 140, 55}));
    EXPECT_EQ(Picture(b, 108, 46, 115, 46, kCyan), (Rows{"........"}));
    EXPECT_EQ(Picture(b, 108, 47, 115, 53, kCyan), kGlyphA);
    const texttest::Box text = texttest::InkBox([&] {
        PixelBuffer only(200, 100);
        DeviceContext odc(only);
        // With the bodies suppressed the text is drawn even so, the frame not.
        Make<CQarnTag>({100, 50}, "ABC")
            .Draw(odc, DRAW_SCREEN, 1, 1, nullptr, CDrawContext{.m_bSuppressBody = true});
        return only;
    }());
    EXPECT_GE(text.left, 108);
    EXPECT_LE(text.right, 131);
    EXPECT_GE(text.top, 46);
    EXPECT_EQ(text.bottom, 53);
}

TEST(Tag, FrameKindsAndModes) {
    struct Case {
        int kind;
        std::vector<CPoint> ink;
        std::vector<CPoint> blank;
    };
    // Box of a text-less tag at (20, 20): W = 20.
    const Case cases[] = {
        {0, {{20, 15}, {40, 15}, {40, 25}, {20, 25}}, {{21, 20}}},
        {1, {{20, 20}, {25, 15}, {40, 15}, {40, 25}}, {{20, 15}, {20, 25}}},
        {2, {{20, 15}, {35, 15}, {40, 20}, {20, 25}}, {{40, 15}, {40, 25}}},
        {3, {{20, 20}, {40, 20}, {25, 15}, {35, 25}}, {{20, 15}, {40, 15}, {20, 25}, {40, 25}}},
        {7, {{20, 20}, {40, 20}}, {{20, 15}, {40, 25}}},  // drawn like kind 3
    };
    for (const Case& c : cases) {
        PixelBuffer b(60, 40, kWhite);
        DeviceContext dc(b);
        CQarnTag t = Make<CQarnTag>({20, 20}, std::nullopt, c.kind);
        t.Draw(dc, DRAW_BLACK, 1, 1, nullptr, CDrawContext{});
        for (CPoint p : c.ink)
            EXPECT_EQ(b.Pixel(p.x, p.y), kBlack) << c.kind << " " << p.x << "," << p.y;
        for (CPoint p : c.blank)
            EXPECT_NE(b.Pixel(p.x, p.y), kBlack) << c.kind << " " << p.x << "," << p.y;
    }
    // Exclusive-or: drawn twice the screen is as before (every outline pixel once).
    PixelBuffer b(200, 100, RGB(9, 9, 9));
    const PixelBuffer before = b;
    DeviceContext dc(b);
    CQarnTag t = Make<CQarnTag>({100, 50}, "ABC", 3);
    t.Draw(dc, DRAW_XOR, 1, 1, nullptr, CDrawContext{});
    EXPECT_EQ(b.Pixel(100, 50), RGB(9, 9, 9) ^ kRed);
    t.Draw(dc, DRAW_XOR, 1, 1, nullptr, CDrawContext{});
    EXPECT_EQ(b, before);
    // Without text: frame only. Without a colour bit: nothing at all.
    PixelBuffer n(200, 100);
    DeviceContext ndc(n);
    t.Draw(ndc, DRAW_SCREEN | DRAW_NO_TEXT, 1, 1, nullptr, CDrawContext{});
    EXPECT_EQ(texttest::InkBox(n, 0), (texttest::Box{100, 45, 140, 55}));
    EXPECT_EQ(n.Pixel(108, 50), 0u);
    n.Fill(0);
    t.Draw(ndc, DRAW_NO_TEXT, 1, 1, nullptr, CDrawContext{});
    EXPECT_EQ(texttest::InkBox(n), texttest::Box{});
    // Other layers: a blue frame and blue text.
    t.Draw(ndc, DRAW_SCREEN | DRAW_OTHER_LAYER, 1, 1, nullptr, CDrawContext{});
    EXPECT_EQ(n.Pixel(100, 50), kBlue);
    EXPECT_EQ(n.Pixel(108, 53), kBlue);  // 'A' bottom-left
}

TEST(Tag, AttributeSetsKindAndText) {
    texttest::ScriptedServices scripted;
    CQarnTag t = Make<CQarnTag>({0, 0}, "IN", 1);
    scripted.dialogs.ok = false;
    EXPECT_FALSE(t.Attribute(scripted.services, nullptr));
    EXPECT_EQ(scripted.dialogs.shownText, "IN");
    EXPECT_EQ(scripted.dialogs.shownFrame, 1);
    EXPECT_EQ(t.GetStyle(), 1);
    scripted.dialogs.ok = true;
    scripted.dialogs.text = "OUT";
    scripted.dialogs.frame = 2;
    EXPECT_TRUE(t.Attribute(scripted.services, nullptr));
    EXPECT_EQ(t.GetStyle(), 2);
    EXPECT_EQ(*t.GetText(), "OUT");
}

// A mode word without a colour bit: the tag traces its own line and draws neither frame nor
// text; label and comments hand the mode to the font, which traces the font's line.
TEST(TextKinds, BadDrawingModesTraceAndDrawNothing) {
    setenv("TEBRIX_TRACE", "1", 1);
    PixelBuffer b(200, 100);
    DeviceContext dc(b);
    CQarnComment bitmapFont = Make<CQarnComment>({10, 50}, "NOTE", 0);
    CQarnComment winFont = Make<CQarnComment>({10, 50}, "NOTE", 1);
    (void)dc.TextExtent("NOTE");  // the font system's own start-up notes stay out of the capture
    testing::internal::CaptureStderr();
    Make<CQarnTag>({100, 50}, "ABC").Draw(dc, DRAW_NO_TEXT, 1, 1, nullptr, CDrawContext{});
    Make<CQarnLabel>({100, 50}, "ABC").Draw(dc, DRAW_NO_TEXT, 1, 1, nullptr, CDrawContext{});
    bitmapFont.Draw(dc, DRAW_NO_TEXT, 1, 1, nullptr, CDrawContext{});
    winFont.Draw(dc, DRAW_NO_TEXT, 1, 1, nullptr, CDrawContext{});
    const std::string traced = testing::internal::GetCapturedStderr();
    setenv("TEBRIX_TRACE", "0", 1);
    EXPECT_EQ(traced,
              "\n不正な描画モード(CQarnTag::Draw())"
              "\n不正な描画モード(CQarnFont::PutFont())"
              "\n不正な描画モード(CQarnFont::PutFont())"
              "\n不正な描画モード(CQarnFont::PutWinFont())");
    EXPECT_EQ(texttest::InkBox(b), texttest::Box{});
    // The font still gives the extent, which the comment keeps.
    EXPECT_EQ(bitmapFont.GetExtent(), (CSize{32, 8}));
    EXPECT_GT(winFont.GetExtent().cx, 0);
}

// --- Comment
// ----------------------------------------------------------------------------------------

TEST(Comment, SetTextAppendsTheCurrentFontSuffix) {
    texttest::CommentFontScope font(16, 700, 0, 128, 49, "System");
    CQarnComment c;
    EXPECT_FALSE(c.IsValid());
    c.SetText("R1");
    EXPECT_EQ(*c.GetText(), "R1&!:16:700:0:128:49:System");
    EXPECT_TRUE(c.IsValid());
    // A negative height is stored as its size; later changes of the settings leave the text.
    CommentFontSettings.lfHeight = -12;
    EXPECT_EQ(*c.GetText(), "R1&!:16:700:0:128:49:System");
    c.SetText("");
    EXPECT_EQ(*c.GetText(), "&!:12:700:0:128:49:System");
    c.SetText(std::nullopt);
    EXPECT_EQ(c.GetText(), nullptr);
}

TEST(Comment, AreaOfANeverDrawnCommentThenOfItsDrawnText) {
    texttest::CommentFontScope font(16, 400, 0, 128, 0, "System");  // a 24-byte suffix
    CQarnComment c;
    c.SetP1({0, 100});
    c.SetStyle(1);
    c.SetText("ABCDEF");
    ASSERT_EQ(c.GetText()->size(), 30u);
    EXPECT_EQ(c.GetArea(), (CRect{0, 82, 240, 98}));
    EXPECT_EQ(c.GetRefPoint(), (CPoint{0, 90}));
    // Never drawn: always drawn by a repaint, wherever the repaint is.
    EXPECT_EQ(c.HitTestRect({1000, 1000, 1001, 1001}, 0), 0xFF000000u);
    c.SetStyle(0);
    EXPECT_EQ(c.GetArea(), (CRect{0, 90, 240, 98}));
    c.SetStyle(1);
    CQarnComment mirrored = c;
    mirrored.MirrorAt(200);  // 400 − 240 − 0
    EXPECT_EQ(mirrored.GetP1(), (CPoint{160, 100}));

    PixelBuffer b(300, 200);
    DeviceContext dc(b);
    c.Draw(dc, DRAW_SCREEN, 1, 1, nullptr, CDrawContext{});
    ASSERT_TRUE(c.IsExtentValid());
    const CSize e = c.GetExtent();
    EXPECT_GT(e.cx, 0);
    EXPECT_GT(e.cy, 0);
    EXPECT_EQ(c.GetArea(), (CRect{0, 98 - e.cy, e.cx, 98}));
    EXPECT_EQ(c.HitTestRect({1000, 1000, 1001, 1001}, 0), 0u);
    EXPECT_EQ(c.HitTestRect({e.cx, 98, 300, 300}, 0), 0xFF000000u);
    c.MirrorAt(200);
    EXPECT_EQ(c.GetP1(), (CPoint{400 - e.cx, 100}));
    // The text's bottom edge lies on y − 2.
    EXPECT_LT(texttest::InkBox(b).bottom, 98);
    EXPECT_GE(texttest::InkBox(b).top, 98 - e.cy);
}

// A comment of a damaged drawing found by fuzzing: 60 "W" whose suffix asks for a 2000-pixel
// font. Its exclusive-or image, redrawn on every mouse move, used to be rendered whole.
TEST(Comment, ExclusiveOrImageOfAHugeTextRendersOnlyWhatTheClipShowsAtABoundedHeight) {
    // The record as the drawing holds it (new layout): type 16, layer word 0, x 20, y 50, four
    // bytes without meaning, record length 15 + 81, style 1 (the suffix font), text length 81.
    std::vector<std::uint8_t> record = {0x10, 0x00, 0x00, 0x14, 0x00, 0x32, 0x00, 0x00,
                                        0x00, 0x00, 0x00, 0x60, 0x00, 0x01, 0x51};
    const std::string text = std::string(60, 'W') + "&!:2000:400:0:128:0:X";
    record.insert(record.end(), text.begin(), text.end());
    CQarnFile file(record);
    std::uint8_t type = 0;
    ASSERT_TRUE(file.ReadByte(type));
    CQarnComment c;
    ASSERT_TRUE(c.ReadQX2(file, type, nullptr));
    ASSERT_EQ(*c.GetText(), text);

    // The view shows logical (100, -400) to (500, -100), well inside the text; it redraws the
    // area (120, -380) to (460, -120).
    const Rect clip{120, -380, 460, -120};
    auto draw = [&](PixelBuffer& b, DrawMode mode, bool clipped) {
        DeviceContext dc(b);
        dc.SetWindowOrigin(Point{100, -400});
        if (clipped) dc.SetClipRect(clip);
        c.Draw(dc, mode, 1, 1, nullptr, CDrawContext{});
    };
    PixelBuffer xorImage(400, 300);
    draw(xorImage, DRAW_XOR, true);
    // The text is drawn as tall as the comment-font dialog allows, not 2000 pixels.
    EXPECT_EQ(c.GetExtent().cy, kMaxCommentFontHeight);
    // The work bitmap holds no more than the clip shows.
    EXPECT_LE(theQarnFont.GetWinFontBitmapSize().cx, clip.Width());
    EXPECT_LE(theQarnFont.GetWinFontBitmapSize().cy, clip.Height());

    // Inside the clip: the pixels of the whole image drawn without a clip, and the shape of the
    // text drawn straight on the screen; outside it nothing.
    PixelBuffer whole(400, 300);
    draw(whole, DRAW_XOR, false);
    PixelBuffer onScreen(400, 300);
    draw(onScreen, DRAW_SCREEN, true);
    const Rect inView = clip.Offset(-100, 400);
    int ink = 0;
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 400; ++x) {
            const ColorRef p = xorImage.Pixel(x, y);
            if (!inView.Contains(x, y)) {
                ASSERT_EQ(p, 0u) << x << "," << y;
                continue;
            }
            ASSERT_EQ(p, whole.Pixel(x, y)) << x << "," << y;
            ASSERT_EQ(p == kRed, onScreen.Pixel(x, y) == kCyan) << x << "," << y;
            ink += p == kRed;
        }
    }
    EXPECT_GT(ink, 0);
    EXPECT_LT(ink, inView.Width() * inView.Height());
    // Drawn again, the image is gone.
    draw(xorImage, DRAW_XOR, true);
    EXPECT_EQ(texttest::InkBox(xorImage), texttest::Box{});
}

TEST(Comment, BitmapFontCommentScalesItsPositionLikeEveryObject) {
    // Style 0 at (100, 100), zoom 20/10: bottom row at y = 196, left end at x = 200.
    CQarnComment c;
    c.SetP1({100, 100});
    c.SetText("A");
    PixelBuffer b(300, 300);
    DeviceContext dc(b);
    c.Draw(dc, DRAW_SCREEN, 20, 10, nullptr, CDrawContext{});
    EXPECT_EQ(Picture(b, 200, 190, 207, 196, kCyan), kGlyphA);
    EXPECT_EQ(c.GetExtent(), (CSize{8, 8}));
    EXPECT_EQ(c.GetArea(), (CRect{100, 90, 108, 98}));
    // Marked valid even when the body is suppressed.
    CQarnComment d;
    d.SetText("A");
    d.Draw(dc, DRAW_SCREEN, 1, 1, nullptr, CDrawContext{.m_bSuppressBody = true});
    EXPECT_TRUE(d.IsExtentValid());
}

TEST(Comment, AttributeDialog) {
    texttest::ScriptedServices scripted;
    texttest::CommentFontScope font(16, 400, 0, 128, 0, "System");
    CQarnComment c;
    c.SetStyle(1);
    c.SetText("NOTE");
    PixelBuffer b(300, 100);
    DeviceContext dc(b);
    c.SetP1({10, 50});
    c.Draw(dc, DRAW_SCREEN, 1, 1, nullptr, CDrawContext{});
    const CSize extent = c.GetExtent();
    const std::string stored = *c.GetText();
    // Cancel: text, style and extent stay.
    scripted.dialogs.ok = false;
    EXPECT_FALSE(c.Attribute(scripted.services, nullptr));
    EXPECT_EQ(scripted.dialogs.shownText, "NOTE");  // the visible text only
    EXPECT_FALSE(scripted.dialogs.shownBuiltInFont);
    EXPECT_EQ(*c.GetText(), stored);
    EXPECT_EQ(c.GetStyle(), 1);
    EXPECT_TRUE(c.IsExtentValid());
    EXPECT_EQ(c.GetExtent(), extent);
    // Only the check box changed: the font kind switches and the suffix is renewed from the
    // settings of now.
    CommentFontSettings.lfWeight = 700;
    scripted.dialogs.ok = true;
    scripted.dialogs.text = "NOTE";
    scripted.dialogs.useBuiltInFont = true;
    EXPECT_TRUE(c.Attribute(scripted.services, nullptr));
    EXPECT_EQ(c.GetStyle(), 0);
    EXPECT_EQ(*c.GetText(), "NOTE&!:16:700:0:128:0:System");
    // The area no longer trusts the old extent: a longer text is not cut off before its next
    // draw.
    scripted.dialogs.text = "A MUCH LONGER NOTE";
    EXPECT_TRUE(c.Attribute(scripted.services, nullptr));
    EXPECT_FALSE(c.IsExtentValid());
    EXPECT_EQ(c.GetArea().right, 10 + 8 * static_cast<int>(c.GetText()->size()));
    EXPECT_TRUE(scripted.dialogs.shownBuiltInFont);
}

TEST(Comment, DuplicateHasAnOwnTextAndAnExtentNotYetValid) {
    CQarnComment c;
    c.SetText("A");
    PixelBuffer b(50, 50);
    DeviceContext dc(b);
    c.Draw(dc, DRAW_SCREEN, 1, 1, nullptr, CDrawContext{});
    c.SetLayer(4);
    auto copy = c.Duplicate();
    ASSERT_TRUE(copy);
    auto& cc = static_cast<CQarnComment&>(*copy);
    EXPECT_FALSE(cc.IsExtentValid());
    EXPECT_EQ(*cc.GetText(), *c.GetText());
    EXPECT_NE(cc.GetText(), c.GetText());
    EXPECT_EQ(cc.GetLayer(), 4);
}

TEST(Comment, VisibleTextRoomLeftByTheCurrentSuffix) {
    texttest::CommentFontScope font(16, 400, 0, 128, 0, "System");
    EXPECT_EQ(CQarnComment::MaxVisibleBytes(), 63 - 24);
    CommentFontSettings.lfFaceName = std::string(31, 'F');
    EXPECT_EQ(CQarnComment::MaxVisibleBytes(), 63 - 49);
    CommentFontSettings.lfHeight = 1234567890;
    CommentFontSettings.lfWeight = 1234567890;
    EXPECT_EQ(CQarnComment::MaxVisibleBytes(), 0);
}

}  // namespace

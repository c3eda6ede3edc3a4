// Painting of the sheet on pixels worked out by hand: grid, frame and zone labels, the page
// filter, the floating objects' image and its cached bitmap, the drawing-name marker.
#include <gtest/gtest.h>

#include <memory>

#include "drawing/glyphs.h"
#include "drawing/qarnjunc.h"
#include "tests/common/diskfaults.h"
#include "tests/editor/view/viewtest.h"

namespace {

using namespace viewtest;
using Rows = std::vector<std::string>;

// Bitmap-font glyph of `ch` drawn with its bottom row at (x, y): rows y - 7 .. y hold glyph
// rows 1 .. 7 (row 0 of every glyph used here is empty). True when every set bit is `ink` and
// every clear bit is not.
::testing::AssertionResult GlyphAt(const platform::raster::PixelBuffer& b, char ch, int x, int y,
                                   ColorRef ink) {
    const auto glyph = QarnGlyph(ch);
    for (int r = 1; r < 8; ++r)
        for (int c = 0; c < 7; ++c) {
            const bool set = (glyph[r] & (0x80 >> c)) != 0;
            const ColorRef px = b.Pixel(x + c, y - 7 + r);
            if (set != (px == ink))
                return ::testing::AssertionFailure()
                       << "'" << ch << "' at (" << x << "," << y << "): pixel (" << x + c << ","
                       << y - 7 + r << ")";
        }
    return ::testing::AssertionSuccess();
}

TEST_F(ViewTest, Level2GridPitchFrameAndZoneDigits) {
    // 1000 x 750 units are 250 x 187 pixels at 5 / 20; pitch and frame band 2 pixels. The
    // client is larger than the sheet: nothing is drawn beyond it.
    MakeView(300, 200, 2);
    const auto& px = m_view->Screen().Pixels();
    // Outer frame lines at 0, inner at 2; dots on even pixels strictly inside the band.
    EXPECT_EQ(Picture(px, 0, 0, 8, 6), (Rows{"YYYYYYYYY",  //
                                             "Y........",  //
                                             "Y.YYYYYYY",  //
                                             "Y.Y......",  //
                                             "Y.Y.R.R.R",  //
                                             "Y.Y......",  //
                                             "Y.Y.R.R.R"}));
    // The right edge: inner line at 248, outer at 249, the last dot at 246.
    EXPECT_EQ(Picture(px, 244, 0, 251, 4), (Rows{"YYYYYY..",  //
                                                 ".....Y..",  //
                                                 "YYYYYY..",  //
                                                 "....YY..",  //
                                                 "R.R.YY.."}));
    // Zone digit "1" at x = 2 with its bottom row on 100 units = 25 pixels, over the dots.
    EXPECT_EQ(Picture(px, 0, 18, 8, 26), (Rows{"Y.Y.R.R.R",  //
                                               "Y.Y..Y...",  //
                                               "Y.Y.YYR.R",  //
                                               "Y.YY.Y...",  //
                                               "Y.Y.RYR.R",  //
                                               "Y.Y..Y...",  //
                                               "Y.Y.RYR.R",  //
                                               "Y.YYYYYY.",  //
                                               "Y.Y.R.R.R"}));
    // "2" to "4" at 75, 125, 175 pixels (300, 500, 700 units): their bottom rows.
    EXPECT_EQ(Picture(px, 2, 75, 8, 75), (Rows{"YYYYYYY"}));
    EXPECT_EQ(Picture(px, 3, 125, 7, 125), (Rows{"YYYYY"}));
    EXPECT_EQ(Picture(px, 7, 175, 7, 175), (Rows{"Y"}));
    // No row of letters along the bottom except at 1:1 ('A' would stand at 25..31, 179..184).
    for (int y = 179; y <= 184; ++y)
        for (int x = 25; x <= 31; ++x) EXPECT_NE(Px(x, y), kYellow) << x << "," << y;
    EXPECT_EQ(Px(250, 100), kBlack);  // beyond the sheet

    m_host.options.HalfGridFlag = true;  // pitch 1
    Repaint();
    EXPECT_EQ(Picture(px, 0, 2, 5, 4), (Rows{"Y.YYYY", "Y.YRRR", "Y.YRRR"}));
}

TEST_F(ViewTest, Level0ZoneLettersAndDigits) {
    MakeView(1000, 750, 0);
    const auto& px = m_view->Screen().Pixels();
    // 'A' with its bottom row on f - 2 = 8, between the outer line (0) and the inner one (10).
    EXPECT_EQ(Picture(px, 99, 0, 107, 10), (Rows{"YYYYYYYYY",  //
                                                 ".........",  //
                                                 "...YYY...",  //
                                                 "..Y...Y..",  //
                                                 ".Y.....Y.",  //
                                                 ".Y.....Y.",  //
                                                 ".YYYYYYY.",  //
                                                 ".Y.....Y.",  //
                                                 ".Y.....Y.",  //
                                                 ".........",  //
                                                 "YYYYYYYYY"}));
    // A 1000 x 750 sheet: letters A to E at 100, 300, ... 900, top and bottom (1:1 only),
    // digits 1 to 4 at 100, 300, 500, 700, left and right.
    for (int k = 0; k < 5; ++k) {
        EXPECT_TRUE(GlyphAt(px, static_cast<char>('A' + k), 100 + 200 * k, 8, kYellow));
        EXPECT_TRUE(GlyphAt(px, static_cast<char>('A' + k), 100 + 200 * k, 748, kYellow));
    }
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(GlyphAt(px, static_cast<char>('1' + k), 2, 100 + 200 * k, kYellow));
    }
    // The right column starts at 1000 - 10 + 1 = 991, between the inner line (990) and the
    // outer one (999).
    EXPECT_EQ(Picture(px, 990, 94, 999, 100), (Rows{"Y...Y....Y",  //
                                                    "Y..YY....Y",  //
                                                    "Y.Y.Y....Y",  //
                                                    "Y...Y....Y",  //
                                                    "Y...Y....Y",  //
                                                    "Y...Y....Y",  //
                                                    "Y.YYYYY..Y"}));
}

TEST_F(ViewTest, PrintedFrameIsBlackAndLabelsStopBeforeTheSheetEnd) {
    // A user sheet 1100 wide: 100 + 200 * 5 = 1100 is not less than the width, so no 'F'.
    CSize size{1100, 750};
    m_doc.SetSheetSize(255, &size);
    CQarnView& view = MakeView(10, 10);
    platform::raster::PixelBuffer page(1200, 800, platform::raster::kWhite);
    platform::raster::DeviceContext dc(page);
    view.OnPrepareDC(dc, true);  // printing: no origin, no clip
    Zoom(view).m_rcPrintArea = {0, 0, 1100, 750};
    view.DrawSheetFrame(dc, DRAW_BLACK);
    for (int k = 0; k < 5; ++k)
        EXPECT_TRUE(GlyphAt(page, static_cast<char>('A' + k), 100 + 200 * k, 8, kBlack));
    for (int y = 1; y <= 9; ++y)
        for (int x = 1100; x < 1200; ++x) ASSERT_EQ(page.Pixel(x, y), platform::raster::kWhite);
    EXPECT_EQ(page.Pixel(0, 0), kBlack);
    EXPECT_EQ(page.Pixel(1099, 749), kBlack);  // outer right line reaches the last row

    // At level 2 the letters stand at 25, 75, ... pixels and keep their size; 1100 / 4 = 275
    // is the sheet's end, where no 'F' stands.
    view.SetZoom(2);
    page.Fill(platform::raster::kWhite);
    view.DrawZoneLetters(dc, kBlack, 20, DRAW_BLACK);
    for (int k = 0; k < 5; ++k)
        EXPECT_TRUE(GlyphAt(page, static_cast<char>('A' + k), 25 + 50 * k, 20, kBlack));
    for (int x = 232; x < 300; ++x)
        for (int y = 13; y <= 20; ++y) ASSERT_EQ(page.Pixel(x, y), platform::raster::kWhite);
}

TEST_F(ViewTest, OnlyTheEditPageIsDrawnAndTheHighlightShowsTheVisibleOthers) {
    AddWire({100, 100}, {200, 100}, 0);
    AddWire({100, 200}, {200, 200}, 3);
    AddWire({100, 300}, {200, 300}, 9);  // visible only while bit 9 of the mask is set
    MakeView(400, 400, 0);
    m_host.options.m_bDisplayGrid = false;
    Repaint();
    EXPECT_EQ(Px(150, 100), kGreen);
    EXPECT_EQ(Px(150, 200), kBlack);

    m_doc.m_nEditLayer = 3;
    Repaint();
    EXPECT_EQ(Px(150, 100), kBlack);
    EXPECT_EQ(Px(150, 200), kGreen);

    m_doc.m_bHighLightEditLayer = 1;
    m_doc.m_wLayerMask = 0x0009;  // pages 0 and 3
    Repaint();
    EXPECT_EQ(Px(150, 100), kBlue);
    EXPECT_EQ(Px(150, 200), kGreen);
    EXPECT_EQ(Px(150, 300), kBlack);

    // The first paint after a save's reload shows the remembered page, then the edit page.
    m_doc.m_bHighLightEditLayer = 0;
    g_bUseRememberedPage = true;
    m_host.options.m_nRememberedPage = 9;
    Repaint();
    EXPECT_EQ(Px(150, 300), kGreen);
    EXPECT_EQ(Px(150, 200), kBlack);
    EXPECT_FALSE(g_bUseRememberedPage);
    EXPECT_EQ(m_host.options.m_nRememberedPage, 3);
    Repaint();
    EXPECT_EQ(Px(150, 200), kGreen);
}

TEST_F(ViewTest, FloatingObjectOnAnotherPageIsSkippedOnlyInItsFinalForm) {
    MakeView(400, 300, 0);
    m_host.options.m_bDisplayGrid = false;
    Repaint();
    auto wire = std::make_unique<CQarnWire>();
    wire->SetP1({100, 100});
    wire->SetP2({200, 100});
    wire->SetLayer(3);  // the edit page is 0
    ASSERT_TRUE(m_doc.AddData(std::move(wire)));
    CQarnView& view = *m_view;
    {
        CQarnView::CClientDC dc(view);
        view.DrawTmp(dc, &m_doc, DRAW_SCREEN, true);  // final form: filtered by page
    }
    EXPECT_EQ(Px(150, 100), kBlack);
    EXPECT_FALSE(Overlay(view).m_bTmpShown);
    {
        CQarnView::CClientDC dc(view);
        view.DrawTmp(dc, &m_doc, DRAW_XOR, true);
    }
    EXPECT_EQ(Px(150, 100), kRed);
    EXPECT_TRUE(Overlay(view).m_bTmpShown);
    for (int i = 0; i < 2; ++i) {  // erased once; the second call finds nothing shown
        CQarnView::CClientDC dc(view);
        view.DrawTmp(dc, &m_doc, DRAW_XOR, false);
        EXPECT_EQ(Px(150, 100), kBlack) << i;
        EXPECT_FALSE(Overlay(view).m_bTmpShown);
    }
    // Erasing in black draws it whatever its page.
    {
        CQarnView::CClientDC dc(view);
        dc->SetPixel(150, 100, kGreen);
        view.DrawTmp(dc, &m_doc, DRAW_BLACK, true);
    }
    EXPECT_EQ(Px(150, 100), kBlack);
}

TEST_F(ViewTest, BitmapCacheOnlyUpTo3000By2000Pixels) {
    m_doc.SetSheetSize(4, nullptr);
    struct Case {
        int level;
        int dx, dy;  // where the second wire lies
        bool built;
    };
    // Wire areas are the wires grown by 2: the two span (98 .. 112 + dx) x (98 .. 102 + dy).
    // At 1:1 the image is that size plus 20 pixels.
    const Case cases[] = {
        {0, 2966, 0, true},      // 2980 + 20 = 3000 wide
        {0, 2967, 0, false},     // 3001
        {0, 0, 1976, true},      // 1980 + 20 = 2000 high
        {0, 0, 1977, false},     // 2001
        {-2, 990, 0, false},     // 1004 * 3 + 20
        {2, 2967 * 4, 0, true},  // a quarter of the size
    };
    for (const Case& c : cases) {
        CQarnDoc doc(m_services);
        doc.OnNewDocument();
        doc.SetSheetSize(4, nullptr);
        for (CPoint at : {CPoint{100, 100}, CPoint{100 + c.dx, 100 + c.dy}}) {
            auto w = std::make_unique<CQarnWire>();
            w->SetP1(at);
            w->SetP2({at.x + 10, at.y});
            doc.GetDataList(0)->push_back(std::move(w));
        }
        CQarnView view(doc, m_host, m_host);
        view.SetZoom(c.level);
        ASSERT_EQ(doc.SetSel(CRect{0, 0, 20000, 20000}), 2);
        EXPECT_EQ(view.PrepareBmpTmpCache(), c.built) << c.level << " " << c.dx << " " << c.dy;
        EXPECT_EQ(Overlay(view).m_pBmpTmpCache != nullptr, c.built);
        EXPECT_EQ(m_host.waitCursor, 0);
    }
}

TEST_F(ViewTest, CachedImageShowsWhatTheObjectsDraw) {
    for (int level : {0, -1, -2}) {
        CQarnDoc doc(m_services);
        doc.OnNewDocument();
        doc.SetSheetSize(1, nullptr);
        for (int i = 0; i < 2; ++i) {
            auto w = std::make_unique<CQarnWire>();
            w->SetP1({53 + 20 * i, 47});
            w->SetP2({53 + 20 * i, 97});
            doc.GetDataList(0)->push_back(std::move(w));
        }
        auto junc = std::make_unique<CQarnJunc>();
        junc->SetP1({103, 60});  // apart from the wires: overlaps would cancel out in XOR
        doc.GetDataList(0)->push_back(std::move(junc));
        CQarnView view(doc, m_host, m_host);
        m_host.view = &view;
        view.OnSize(400, 400);
        view.SetZoom(level);
        view.OnUpdate();
        m_host.options.m_bDisplayGrid = false;
        view.Flush();
        ASSERT_EQ(doc.SetSel(CRect{0, 0, 200, 200}), 3);

        {
            CQarnView::CClientDC dc(view);
            view.DrawTmp(dc, &doc, DRAW_XOR, true);
        }
        const platform::raster::PixelBuffer direct = view.Screen().Pixels();
        {
            CQarnView::CClientDC dc(view);
            view.DrawTmp(dc, &doc, DRAW_XOR, false);
        }
        ASSERT_TRUE(view.PrepareBmpTmpCache());
        {
            CQarnView::CClientDC dc(view);
            view.DrawTmp(dc, &doc, DRAW_XOR, true);
        }
        // The select tool's bodies came from the image (the pixels are those of the objects
        // drawn one by one); the suppression ends with that drawing.
        EXPECT_EQ(view.Screen().Pixels(), direct) << "level " << level;
        EXPECT_FALSE(view.DrawContext().m_bSuppressBody);
        m_host.view = nullptr;
    }
}

TEST_F(ViewTest, DrawingNameMarkerIsWrittenWhenTheNameChanges) {
    AddWire({100, 100}, {200, 100});
    MakeView(400, 300, 0);
    g_strLastOpenedName = "VIEWTEST_LONGNAME.drw";
    Repaint();
    EXPECT_EQ(File("99.tmpf"), "VIEWTEST_LONGNAME.drw");
    // Written over the start: the tail of the longer name stays.
    g_strLastOpenedName = "VT_B.drw";
    Repaint();
    EXPECT_EQ(File("99.tmpf"), "VT_B.drw_LONGNAME.drw");
    // Not rewritten for the same name.
    ASSERT_TRUE(platform::fs::RemoveFile(m_temp.Path() + "99.tmpf"));
    Repaint();
    Repaint();
    EXPECT_EQ(File("99.tmpf"), "<missing>");
}

// A marker that could not be written is written at the next paint; it used to stay missing (or
// hold the name before) until another drawing was opened, and packing then took no name.
TEST_F(ViewTest, DrawingNameMarkerThatCouldNotBeWrittenIsWrittenNextTime) {
    AddWire({100, 100}, {200, 100});
    MakeView(400, 300, 0);
    const std::string before = File("99.tmpf");
    g_strLastOpenedName = "VT_RETRY.drw";
    {
        CDiskFaultPlan disk;
        disk.ReadOnly(m_temp.Path());
        Repaint();
    }
    EXPECT_EQ(File("99.tmpf"), before);
    Repaint();
    EXPECT_EQ(File("99.tmpf"), "VT_RETRY.drw");
}

}  // namespace

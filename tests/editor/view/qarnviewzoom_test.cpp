// Zoom levels, conversions, snapping, centring and the zoom step about the pointer.
#include <gtest/gtest.h>

#include "editor/view/find.h"
#include "editor/view/setlayer.h"
#include "platform/profile/profile.h"
#include "tests/common/diskfaults.h"
#include "tests/editor/view/viewtest.h"

namespace {

using namespace viewtest;

TEST_F(ViewTest, ZoomLevelsSetTheRatio) {
    struct Case {
        int level, mul, div;
    };
    // Drawing pixels are units times mul over div, so level -2 magnifies three times and level 2
    // shrinks to a quarter; at level -1 the 1000-unit sheet spans 1000 * 20 / 10 = 2000 pixels.
    const Case cases[] = {{-2, 30, 10}, {-1, 20, 10}, {0, 10, 10}, {1, 5, 10}, {2, 5, 20}};
    CQarnView& view = MakeView(400, 300);
    for (const Case& c : cases) {
        view.SetZoom(c.level);
        // Zoom exposes the view's private ratio fields, so the test checks the pair that SetZoom
        // stored rather than a converted value.
        EXPECT_EQ(Zoom(view).m_nZoomMul, c.mul) << c.level;
        EXPECT_EQ(Zoom(view).m_nZoomDiv, c.div) << c.level;
    }
}

TEST_F(ViewTest, ConversionsTruncateTowardZero) {
    CQarnView& view = MakeView(400, 300, 2);  // 5 / 20
    CPoint p{3, 7};
    // At 5 / 20, 3 * 5 / 20 = 0.75 and 7 * 5 / 20 = 1.75, so both truncate to 0 and 1.
    view.LogToDevPoint(p);
    EXPECT_EQ(p, (CPoint{0, 1}));
    p = {3, 7};
    // The reverse ratio multiplies by 20 and divides by 5, so 3 becomes 12 and 7 becomes 28.
    view.DevToLogPoint(p);
    EXPECT_EQ(p, (CPoint{12, 28}));
    CRect r{-7, -3, 9, 41};
    view.LogToDevRect(r);  // each value on its own; -7 * 5 / 20 = -1 (toward zero)
    EXPECT_EQ(r, (CRect{-1, 0, 2, 10}));
    CSize s{1000, 750};
    view.LogToDevSize(s);
    // 750 * 5 / 20 = 187.5, which truncates to 187; the same figure appears in the centring test
    // as the scaled sheet's height.
    EXPECT_EQ(s, (CSize{250, 187}));

    view.SetZoom(-2);  // 30 / 10
    CSize d{100, 101};
    view.DevToLogSize(d);
    // At 30 / 10 the reverse is * 10 / 30: 101 gives 33.67, which still truncates to 33, not 34.
    EXPECT_EQ(d, (CSize{33, 33}));
}

TEST_F(ViewTest, SnapRoundsToTheGridOrHalfGrid) {
    CQarnView& view = MakeView(400, 300);
    struct Case {
        bool snap, half;
        int in, out;
    };
    // On the 10-unit grid an exact half goes down (15 to 10) while 16 goes up to 20. Negative
    // values move toward zero (-6 to 0, -16 to -10). The half grid works the same way on steps of
    // 5.
    const Case cases[] = {
        {true, false, 14, 10},   {true, false, 15, 10}, {true, false, 16, 20}, {true, false, -6, 0},
        {true, false, -16, -10}, {true, true, 7, 5},    {true, true, 8, 10},   {true, true, -3, 0},
        {false, false, 14, 14},  {false, true, 7, 7},
    };
    for (const Case& c : cases) {
        m_host.options.SnapFlag = c.snap;
        m_host.options.HalfGridFlag = c.half;
        CPoint p{c.in, c.in};
        view.SnapToGrid(p);
        // With SnapFlag off, the point is left unchanged even when HalfGridFlag is set.
        EXPECT_EQ(p, (CPoint{c.out, c.out})) << c.in << " snap " << c.snap << " half " << c.half;
    }
}

TEST_F(ViewTest, CenterOnPointStaysOnTheSheet) {
    // 1000 x 750 units; 400 x 300 client pixels.
    CQarnView& view = MakeView(400, 300);
    struct Case {
        int level;
        CPoint pt;
        CPoint pos;
    };
    // The scroll position is the scaled point minus half the client, clamped to 0 and to sheet
    // minus client. At level -2 the point (500, 400) becomes (1500, 1200), so the position is
    // (1300, 1050).
    const Case cases[] = {
        {0, {500, 400}, {300, 250}},  // in the middle
        {0, {950, 700}, {600, 450}},  // near the right and bottom edges: the sheet's end
        {0, {50, 20}, {0, 0}},        // near the top left: never negative
        {-2, {500, 400}, {1300, 1050}},
        {2, {500, 400}, {0, 0}},  // the client is larger than the scaled sheet (250 x 187)
    };
    for (const Case& c : cases) {
        view.SetZoom(c.level);
        EXPECT_EQ(view.CenterOnPoint(c.pt), c.pos) << c.level << " " << c.pt.x;
    }
}

TEST_F(ViewTest, UpdateSetsTheScrollSizesOfTheScaledSheet) {
    CQarnView& view = MakeView(400, 300, -1);
    EXPECT_EQ(m_host.bars.total, (CSize{2000, 1500}));
    EXPECT_EQ(m_host.bars.client, (CSize{400, 300}));
    // The page and line steps are fixed expectations here and do not follow from the zoom ratio.
    EXPECT_EQ(m_host.bars.page, (CSize{200, 200}));
    EXPECT_EQ(m_host.bars.line, (CSize{50, 50}));
    view.ScrollToPosition({5000, 1400});  // limited to total - client
    // 2000 - 400 = 1600 and 1500 - 300 = 1200, so the requested 5000 and 1400 are both clamped.
    EXPECT_EQ(view.GetScrollPosition(), (CPoint{1600, 1200}));
    EXPECT_EQ(m_host.bars.pos, (CPoint{1600, 1200}));
    // Zooming out to a smaller sheet pulls the position back.
    SetLevel(1);
    EXPECT_EQ(m_host.bars.total, (CSize{500, 375}));
    // At level 1 the total is 500 x 375, so the largest position is (100, 75). The old (1600,
    // 1200) is pulled back to that.
    EXPECT_EQ(view.GetScrollPosition(), (CPoint{100, 75}));
}

TEST_F(ViewTest, PageUpKeepsThePointUnderThePointer) {
    m_doc.SetSheetSize(4, nullptr);  // 3000 x 2000
    CQarnView& view = MakeView(400, 300, 0);
    view.ScrollToPosition({1000, 600});
    m_host.pointer = {100, 50};  // over the drawing point (1100, 650)

    // Zooming in from level 0 goes to level -1 (twice). The drawing point (1100, 650) lands at
    // pixel (2200, 1300), which is then centred.
    view.ChangeZoom(true, true);  // PageUp
    ASSERT_EQ(Zoom(view).m_nZoomLevel, -1);
    // The point now lies in the middle of the window, and so does the pointer.
    EXPECT_EQ(view.GetScrollPosition(), (CPoint{2200 - 200, 1300 - 150}));
    ASSERT_EQ(m_host.warps.size(), 1u);
    // The pointer is warped to the client centre, so it stays over the same drawing point.
    EXPECT_EQ(m_host.warps[0], (CPoint{200, 150}));
    CPoint under{view.GetScrollPosition().x + 200, view.GetScrollPosition().y + 150};
    view.DevToLogPoint(under);
    EXPECT_EQ(under, (CPoint{1100, 650}));
    EXPECT_FALSE(Zoom(view).m_bCenterPending);

    // Near the sheet's corner the window cannot centre: the pointer follows the point.
    view.ScrollToPosition({0, 0});
    m_host.pointer = {10, 20};  // (5, 10) at level -1
    // The point (5, 10) at level -2 is pixel (15, 30). Centring would need a negative position, so
    // the position stays 0 and the pointer is warped to (15, 30) instead.
    view.ChangeZoom(true, true);
    EXPECT_EQ(view.GetScrollPosition(), (CPoint{0, 0}));
    EXPECT_EQ(m_host.warps.back(), (CPoint{15, 30}));
}

TEST_F(ViewTest, MenuZoomKeepsTheViewCentreAndLeavesThePointer) {
    m_doc.SetSheetSize(4, nullptr);
    CQarnView& view = MakeView(400, 300, 0);
    view.ScrollToPosition({1000, 600});  // centre (1200, 750)
    m_host.pointer = {100, 50};
    ASSERT_TRUE(view.OnCommand(ID_VIEW_ZOOMOUT));
    EXPECT_EQ(Zoom(view).m_nZoomLevel, 1);
    // Unlike the PageUp path, the menu command keeps the view's drawing centre and never warps the
    // pointer.
    EXPECT_TRUE(m_host.warps.empty());
    EXPECT_EQ(view.GetViewCenter(), (CPoint{1200, 750}));

    // At the ends of the range a step changes nothing but the body suppression.
    view.SetZoom(2);
    DrawSwitches(view).m_bSuppressBody = true;
    // At level 2 the step cannot go further, yet it still clears m_bSuppressBody.
    view.ChangeZoom(false, false);
    EXPECT_EQ(Zoom(view).m_nZoomLevel, 2);
    EXPECT_FALSE(view.DrawContext().m_bSuppressBody);
    CCmdUI out = Ui(ID_VIEW_ZOOMOUT);
    EXPECT_TRUE(view.OnUpdateCommand(out));
    // OnUpdateCommand reports it handled ZOOMOUT and greys it at the smallest scale.
    EXPECT_FALSE(out.m_bEnabled);
    CCmdUI in = Ui(ID_VIEW_ZOOMIN);
    view.SetZoom(-2);
    view.OnUpdateCommand(in);
    EXPECT_TRUE(in.m_bEnabled);
}

TEST_F(ViewTest, ZoomWithFloatingObjectsCentresOnThem) {
    m_doc.SetSheetSize(4, nullptr);
    AddWire({2000, 1000}, {2100, 1000});
    AddWire({2000, 1200}, {2100, 1200});
    CQarnView& view = MakeView(400, 300, 0);
    ASSERT_GT(m_doc.SetSel(CRect{1990, 990, 2110, 1210}), 0);
    const CPoint origin = m_doc.GetTmpOrigin();
    m_host.pointer = {100, 50};
    view.ChangeZoom(true, true);
    // With floating objects, centring uses the document's floating origin rather than the point
    // under the pointer: origin * 2 minus half the client.
    EXPECT_EQ(view.GetScrollPosition(), (CPoint{origin.x * 2 - 200, origin.y * 2 - 150}));
    EXPECT_NE(Overlay(view).m_pBmpTmpCache, nullptr);  // rebuilt for the new ratio
}

TEST_F(ViewTest, JumpClampsToTheSheetAndCentres) {
    CQarnView& view = MakeView(400, 300, -1);
    CPoint target{1200, -5};
    view.JumpToPoint(target);
    // JumpToPoint clamps its argument in place to the sheet (1000 x 750 units). The clamped point
    // also becomes the cursor.
    EXPECT_EQ(target, (CPoint{1000, 0}));
    EXPECT_EQ(Pointer(view).m_ptCursor, (CPoint{1000, 0}));
    // The centred position would be 1000 * 2 - 200 = 1800 for x, but the scroll limit is 2000 -
    // 400 = 1600. The y value of 0 - 150 clamps to 0.
    EXPECT_EQ(view.GetScrollPosition(), (CPoint{1600, 0}));
    EXPECT_FALSE(Zoom(view).m_bCenterPending);
}

TEST_F(ViewTest, DisplayOptionsComeFromTheSettingsAndAreStored) {
    platform::Profile profile(m_temp.Path() + "Tebrix_Drafter.INI");
    ASSERT_TRUE(profile.WriteInt("Option", "DisplayGrid", 0));
    ASSERT_TRUE(profile.WriteInt("Option", "HighLightEditLayer", 1));
    CQarnView view(m_doc, m_host, m_host);
    // Keys missing from the file fall back to 1, and DisplayGrid reads 0 from the file.
    // HighLightEditLayer is stored on the document, not in the host options.
    view.OnInitialUpdate();
    EXPECT_FALSE(m_host.options.m_bDisplayGrid);
    EXPECT_TRUE(m_host.options.m_bDisplayPartFrame);  // default 1
    EXPECT_TRUE(m_host.options.m_bUseCrossCursor);    // default 1
    EXPECT_EQ(m_doc.m_bHighLightEditLayer, 1);

    m_host.view = &view;
    ASSERT_TRUE(view.OnCommand(ID_VIEW_GRID));
    EXPECT_TRUE(m_host.options.m_bDisplayGrid);
    EXPECT_EQ(profile.GetInt("Option", "DisplayGrid", -1), 1);
    // The toggle is both written back to the file and counted once in m_host.allDocuments.
    EXPECT_EQ(m_host.allDocuments, 1);
    CCmdUI grid = Ui(ID_VIEW_GRID);
    view.OnUpdateCommand(grid);
    EXPECT_EQ(grid.m_nCheck, 1);
    ASSERT_TRUE(view.OnCommand(ID_VIEW_PARTFRAME));
    // Part frames start at the default 1, so the toggle stores 0.
    EXPECT_EQ(profile.GetInt("Option", "DisplayPartFrame", -1), 0);
    m_host.view = nullptr;
}

// A choice of the view that the settings file cannot take is in force in this window, and the
// user hears, once per choice, that the file did not keep it (other windows and the next start
// read the file).
TEST_F(ViewTest, ChoicesTheSettingsCannotTakeAreReported) {
    CQarnView& view = MakeView(400, 300);
    // Exactly one message naming the settings file is expected per choice, even if the choice
    // would write several keys.
    const std::vector<std::string> said{"ファイル " + m_temp.Path() +
                                        "Tebrix_Drafter.INI に書き込めません。"};
    struct Case {
        const char* choice;
        std::function<void()> make;
        std::function<bool()> inForce;
    } cases[] = {
        {"grid", [&] { view.OnCommand(ID_VIEW_GRID); },
         [&] { return !m_host.options.m_bDisplayGrid; }},
        {"part frames", [&] { view.OnCommand(ID_VIEW_PARTFRAME); },
         [&] { return m_host.options.m_bDisplayPartFrame; }},
        {"cross cursor", [&] { view.OnCommand(ID_VIEW_CROSSCURSOR); },
         [&] { return m_host.options.m_bUseCrossCursor; }},
        {"page highlight",
         [&] {
             // The command is sent by its number; the edit page is then chosen in the host's page
             // dialog. Posted work has to run before the choice takes effect.
             view.OnCommand(32822);
             m_host.pageDialog->SelectEditPage(3);
             m_host.RunPosted();
         },
         [&] { return m_doc.m_nEditLayer == 3; }},
        {"find options",
         [&] {
             CFind find(&view);
             find.m_bTag = false;
             // Cancelling the dialog still stores its options, so this case checks only the
             // message.
             find.OnCancel();
         },
         [] { return true; }},
    };
    CDiskFaultPlan disk;
    // A read-only directory makes every write to the settings file fail, while the choices
    // themselves must still apply in this window.
    disk.ReadOnly(m_temp.Path());
    for (const Case& c : cases) {
        m_host.messages.clear();
        c.make();
        EXPECT_EQ(m_host.messages, said) << c.choice;
        EXPECT_TRUE(c.inForce()) << c.choice;
    }
    // No failed write may leave a partial settings file behind.
    EXPECT_FALSE(platform::fs::Exists(m_temp.Path() + "Tebrix_Drafter.INI"));
}

}  // namespace

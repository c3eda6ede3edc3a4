// The backing image: coalesced repaints, partial repaints and scrolling give the pixels of a
// full repaint, the overlays included; painting arms only the backup timer.
#include <gtest/gtest.h>

#include <memory>

#include "drawing/qarnjunc.h"
#include "drawing/qarnlbl.h"
#include "drawing/qarntag.h"
#include "tests/editor/view/viewtest.h"

namespace {

using namespace viewtest;

class ScreenTest : public ViewTest {
protected:
    // A page with objects of several kinds near the sheet's top-left corner.
    void AddDrawing() {
        AddWire({30, 40}, {300, 40});
        AddWire({60, 20}, {60, 400});
        auto junc = std::make_unique<CQarnJunc>();
        junc->SetP1({60, 40});
        Add(std::move(junc));
        auto label = std::make_unique<CQarnLabel>();
        label->SetP1({120, 40});
        label->SetText("CLK");
        Add(std::move(label));
        auto tag = std::make_unique<CQarnTag>();
        tag->SetP1({300, 40});
        tag->SetText("IN");
        Add(std::move(tag));
        AddWire({200, 300}, {200, 700});
    }
    // The overlays on: the floating image of one selected wire with its frame, and the cross
    // cursor, which then moves to `cursor` as the mouse moves it (drawn at once, not repainted).
    void ShowOverlays(CPoint cursor) {
        ASSERT_EQ(m_doc.SetSel(CRect{150, 250, 250, 720}), 1);
        m_host.options.m_bUseCrossCursor = true;
        Pointer(*m_view).m_ptCursor = {cursor.x + 30, cursor.y + 30};
        {
            CQarnView::CClientDC dc(*m_view);
            // As a selection does: the selected objects are erased where they stood (grid dots
            // under them with them, until the flush paints that area again), then they float.
            m_view->DrawTmp(dc, &m_doc, DRAW_BLACK, true);
            m_view->DrawTmp(dc, &m_doc, DRAW_XOR, true);
            m_view->DrawSelectFrame(dc, &m_doc, true);
            m_view->DrawCrossCursor(dc, true);
        }
        FullRepaint();
        CQarnView::CClientDC dc(*m_view);
        m_view->DrawCrossCursor(dc, false);
        Pointer(*m_view).m_ptCursor = cursor;
        m_view->DrawCrossCursor(dc, true);
    }
    platform::raster::PixelBuffer FullRepaint() {
        m_view->Invalidate();
        m_view->Flush();
        return m_view->Screen().Pixels();
    }
};

TEST_F(ScreenTest, InvalidateAsksForOneFlushAndTheFlushShowsTheRectangle) {
    MakeView(400, 300, 0);
    const int before = m_host.flushRequests;
    m_view->Invalidate(CRect{10, 10, 20, 20});
    m_view->Invalidate(CRect{100, 50, 120, 60});
    m_view->Invalidate();
    EXPECT_EQ(m_host.flushRequests, before + 1);
    m_host.updates.clear();
    m_view->Flush();
    ASSERT_EQ(m_host.updates.size(), 1u);
    EXPECT_EQ(m_host.updates[0], (CRect{0, 0, 400, 300}));
    m_view->Flush();  // nothing out of date: nothing drawn, nothing shown
    EXPECT_EQ(m_host.updates.size(), 1u);
    m_view->Invalidate(CRect{10, 10, 20, 20});
    EXPECT_EQ(m_host.flushRequests, before + 2);
    m_view->Flush();
    EXPECT_EQ(m_host.updates.back(), (CRect{10, 10, 20, 20}));
}

TEST_F(ScreenTest, StripUnderOverlaysEqualsAFullRepaint) {
    struct Case {
        int level;
        CSize client;
        CPoint scroll;
        CRect strip;  // client pixels
    };
    const Case cases[] = {
        {0, {400, 300}, {0, 0}, {0, 30, 400, 45}},    // across the horizontal hair and wires
        {0, {400, 300}, {0, 0}, {195, 0, 206, 300}},  // down the vertical hair, floating wire
        {0, {400, 300}, {5, 3}, {0, 0, 7, 300}},      // the left frame band and zone digits
        // Level 2: the digits keep their 8 pixels at x = 2..9, beyond their 10-unit band,
        // which is 2.5 pixels here: a strip from pixel 5 on still holds part of them.
        {2, {200, 150}, {0, 0}, {5, 0, 9, 150}},
        {2, {200, 150}, {3, 0}, {0, 0, 5, 150}},
        {-2, {400, 300}, {100, 60}, {50, 0, 53, 300}},
        {-1, {400, 300}, {0, 500}, {0, 290, 400, 300}},
    };
    for (const Case& c : cases) {
        m_doc.OnNewDocument();
        m_doc.SetSheetSize(1, nullptr);
        AddDrawing();
        MakeView(c.client.cx, c.client.cy, c.level);
        m_view->ScrollToPosition(c.scroll);
        m_view->Flush();
        ShowOverlays({200, 40});
        ASSERT_TRUE(Overlay(*m_view).m_bTmpShown && Overlay(*m_view).m_bSelectFrameShown &&
                    Overlay(*m_view).m_bCrossCursorShown);

        m_view->Invalidate(c.strip);
        m_view->Flush();
        const platform::raster::PixelBuffer strip = m_view->Screen().Pixels();
        EXPECT_TRUE(strip == FullRepaint())
            << "level " << c.level << " strip " << c.strip.left << "," << c.strip.top;
    }
}

TEST_F(ScreenTest, ScrollingMovesPixelsAndRepaintsOnlyTheStrip) {
    m_doc.SetSheetSize(4, nullptr);
    AddDrawing();
    MakeView(400, 300, 0);
    ShowOverlays({100, 100});
    struct Step {
        CSize by;
        CPoint pos;
    };
    const Step steps[] = {{{0, 50}, {0, 50}},    {{50, 0}, {50, 50}},      {{-20, -30}, {30, 20}},
                          {{0, 300}, {30, 320}}, {{-100, -100}, {0, 220}}, {{0, -1000}, {0, 0}}};
    for (const Step& s : steps) {
        ASSERT_TRUE(m_view->OnScrollBy(s.by));
        EXPECT_EQ(m_view->GetScrollPosition(), s.pos);
        EXPECT_EQ(m_host.bars.pos, s.pos);
        m_view->Flush();
        const platform::raster::PixelBuffer scrolled = m_view->Screen().Pixels();
        EXPECT_TRUE(scrolled == FullRepaint()) << s.pos.x << "," << s.pos.y;
        EXPECT_TRUE(Overlay(*m_view).m_bCrossCursorShown && Overlay(*m_view).m_bSelectFrameShown);
    }
    // At the sheet's edge nothing moves.
    EXPECT_FALSE(m_view->OnScrollBy({0, -10}));
    EXPECT_TRUE(m_view->OnScrollBy({0, 10}, false));
    EXPECT_EQ(m_view->GetScrollPosition(), (CPoint{0, 0}));
}

// Where selected objects leave their place (picked up, moved, deleted, mirrored), the screen
// shows what lies beneath them, as a repaint of the whole window would: grid dots, the wire
// they crossed, the frame. The window flushes after each event; each step is compared then.
TEST_F(ScreenTest, WhatSelectedObjectsLeaveShowsWhatLiesBeneath) {
    enum class Then { Move, Delete, Mirror };
    struct Case {
        const char* name;
        int tool;
        CPoint from, to;  // rubber band (client pixels); equal points: a click
        Then then;
        CPoint grab, drop;  // for a move
    };
    // The drawing of AddDrawing at 1:1: a wire along y = 40 crossing the wire along x = 60
    // at the junction (60, 40), a label at (120, 40), a tag at (300, 40), a wire down x = 200
    // from y = 300. Every wire covers grid dots.
    const Case cases[] = {
        {"one wire moved", ID_TOOL_SELECT, {250, 40}, {250, 40}, Then::Move, {250, 40}, {250, 70}},
        {"several moved as their image",
         ID_TOOL_SELECT,
         {20, 10},
         {330, 55},
         Then::Move,
         {100, 40},
         {100, 70}},
        {"a tag dragged with its wire",
         ID_TOOL_DRAG,
         {280, 25},
         {340, 55},
         Then::Move,
         {300, 40},
         {300, 60}},
        {"several deleted", ID_TOOL_SELECT, {20, 10}, {330, 55}, Then::Delete, {}, {}},
        {"several mirrored", ID_TOOL_SELECT, {20, 10}, {330, 55}, Then::Mirror, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_doc.OnNewDocument();
        m_doc.SetSheetSize(1, nullptr);
        AddDrawing();
        CQarnView& view = MakeView(400, 300, 0);
        Tool(view).m_nTool = c.tool;
        auto event = [&](auto handler) {
            handler();
            m_host.RunPosted();
            view.Flush();
        };
        auto matchesFullRepaint = [&](const char* step) {
            const platform::raster::PixelBuffer shown = view.Screen().Pixels();
            EXPECT_TRUE(shown == FullRepaint()) << step;
        };

        event([&] { view.OnLButtonDown(c.from, MOUSEKEY_LEFT); });
        event([&] { view.OnMouseMove(c.to, MOUSEKEY_LEFT); });
        event([&] { view.OnLButtonUp(c.to, 0); });
        ASSERT_NE(m_doc.GetTmpFlags(), 0);
        matchesFullRepaint("picked up");

        switch (c.then) {
            case Then::Move:
                event([&] { view.OnLButtonDown(c.grab, MOUSEKEY_LEFT); });
                ASSERT_EQ(Capture(view).m_nMoveMode, 1);
                event([&] { view.OnMouseMove(c.drop, MOUSEKEY_LEFT); });
                event([&] { view.OnTimer(TIMER_REDRAW); });
                event([&] { view.OnLButtonUp(c.drop, 0); });
                matchesFullRepaint("moved");
                // Let go where it is: a click beside it fixes it into the drawing.
                event([&] { view.OnLButtonDown({390, 290}, MOUSEKEY_LEFT); });
                event([&] { view.OnLButtonUp({390, 290}, 0); });
                EXPECT_EQ(m_doc.GetTmpFlags(), 0);
                matchesFullRepaint("fixed");
                break;
            case Then::Delete:
                event([&] { view.OnCommand(ID_EDIT_DELETE); });
                EXPECT_EQ(m_doc.GetTmpFlags(), 0);
                matchesFullRepaint("deleted");
                break;
            case Then::Mirror:
                event([&] { view.OnCommand(ID_EDIT_MIRROR); });
                matchesFullRepaint("mirrored");
                break;
        }
    }
}

TEST_F(ScreenTest, PaintingArmsOnlyTheBackupTimerFromTheReadInterval) {
    ASSERT_TRUE(platform::fs::WriteFile(m_temp.Path() + "timeout.txt", "1.5"));
    CQarnView view(m_doc, m_host, m_host);
    m_host.view = &view;
    view.OnSize(200, 100);
    view.OnInitialUpdate();
    EXPECT_EQ(m_host.options.m_nBackupInterval, 90000);
    EXPECT_EQ(m_host.armed, (std::map<int, int>{{TIMER_BACKUP, 90000}}));
    // A repaint restarts the countdown from the interval read then; the file is not read again.
    ASSERT_TRUE(platform::fs::WriteFile(m_temp.Path() + "timeout.txt", "7"));
    m_host.armed.clear();
    view.Invalidate();
    view.Flush();
    EXPECT_EQ(m_host.armed, (std::map<int, int>{{TIMER_BACKUP, 90000}}));
    m_host.view = nullptr;

    struct Case {
        const char* text;
        int ms;
    };
    const Case cases[] = {{"2", 120000}, {" 0.25\r\n", 15000}, {"", 0}, {"abc", 0},
                          {"-3", 0},     {"1e9", 2147483647}};
    for (const Case& c : cases) {
        ASSERT_TRUE(platform::fs::WriteFile(m_temp.Path() + "timeout.txt", c.text));
        CQarnView other(m_doc, m_host, m_host);
        m_host.armed.clear();
        other.OnInitialUpdate();
        EXPECT_EQ(m_host.options.m_nBackupInterval, c.ms) << c.text;
        // An interval of 0 leaves the backup off rather than running it without pause.
        EXPECT_EQ(m_host.armed.count(TIMER_BACKUP), c.ms > 0 ? 1u : 0u) << c.text;
    }
}

}  // namespace

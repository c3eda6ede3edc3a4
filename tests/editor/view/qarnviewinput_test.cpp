// Mouse and keyboard input of the view's logic, driven by its handlers: the right-button grab,
// edge auto-scroll, moves of floating data, line chains, placement clicks and the keys that
// stand in for the mouse. (The widget tests drive the same through Qt's events.)
#include <gtest/gtest.h>

#include "drawing/qarnjunc.h"
#include "tests/editor/view/viewtest.h"

namespace {

using namespace viewtest;

class InputTest : public ViewTest {
protected:
    void Move(int x, int y, unsigned keys = 0) {
        m_host.pointer = {x, y};
        m_view->OnMouseMove({x, y}, keys);
    }
    void Down(int x, int y) {
        m_host.pointer = {x, y};
        m_view->OnLButtonDown({x, y}, MOUSEKEY_LEFT);
    }
    void Up(int x, int y) { m_view->OnLButtonUp({x, y}, 0); }
    void Click(int x, int y) {
        Move(x, y);
        Down(x, y);
        Up(x, y);
    }
    void Key(int key, bool repeat = false, bool ctrl = false) {
        m_view->OnKeyDown(key, repeat, ctrl);
    }
};

TEST_F(InputTest, RightButtonMenuAtReleaseUnlessHeldToPan) {
    CQarnView& view = MakeView(400, 300);
    // A click: the menu comes at the release, where the button went up.
    view.OnRButtonDown({200, 150}, MOUSEKEY_RIGHT);
    EXPECT_EQ(m_host.armed[TIMER_PANHOLD], 300);
    EXPECT_TRUE(m_host.menus.empty());
    view.OnRButtonUp({210, 150}, 0);
    EXPECT_EQ(m_host.menus, (std::vector<CPoint>{{210, 150}}));
    EXPECT_EQ(m_host.armed.count(TIMER_PANHOLD), 0u);
    EXPECT_FALSE(Capture(view).m_bCapture || Capture(view).m_bRightDown);

    // Held: the timer turns panning on, the grabbed point follows the pointer.
    m_host.pointer = {200, 150};
    view.OnRButtonDown({200, 150}, MOUSEKEY_RIGHT);
    view.OnTimer(TIMER_PANHOLD);
    EXPECT_TRUE(Capture(view).m_bScrollHandMode);
    m_host.RunPosted();  // the move at the pointer: nothing to pan yet
    EXPECT_EQ(view.GetScrollPosition(), (CPoint{0, 0}));
    Move(150, 100, MOUSEKEY_RIGHT);
    EXPECT_EQ(view.GetScrollPosition(), (CPoint{50, 50}));
    Move(150, 100, MOUSEKEY_RIGHT);
    EXPECT_EQ(Pointer(view).m_ptCursor, (CPoint{200, 150}));
    view.OnRButtonUp({150, 100}, 0);
    EXPECT_EQ(m_host.menus.size(), 1u);
    EXPECT_FALSE(Capture(view).m_bScrollHandMode);

    // A line tool shows no menu; the right button drops the line being drawn.
    view.OnCommand(ID_TOOL_WIRE);
    Click(100, 100);
    Move(200, 120);
    EXPECT_TRUE(Overlay(view).m_bLinePreviewShown);
    view.OnRButtonDown({200, 120}, MOUSEKEY_RIGHT);
    EXPECT_FALSE(Overlay(view).m_bLinePreviewShown);
    view.OnRButtonUp({200, 120}, 0);
    EXPECT_EQ(m_host.menus.size(), 1u);
    EXPECT_TRUE(Live(QARN_WIRE).empty());
    EXPECT_FALSE(Capture(view).m_bCapture);
}

TEST_F(InputTest, DragAtTheEdgeScrollsOneLinePerTimerStep) {
    CQarnView& view = MakeView(400, 300);
    Down(200, 150);
    Move(399, 150, MOUSEKEY_LEFT);
    EXPECT_EQ(view.GetScrollPosition(), (CPoint{50, 0}));
    EXPECT_EQ(m_host.armed[TIMER_AUTOSCROLL], 100);
    // Moves wait for the timer.
    Move(399, 150, MOUSEKEY_LEFT);
    EXPECT_EQ(view.GetScrollPosition(), (CPoint{50, 0}));
    view.OnTimer(TIMER_AUTOSCROLL);
    m_host.RunPosted();
    EXPECT_EQ(view.GetScrollPosition(), (CPoint{100, 0}));
    // The top-left corner: bottom and right need the sheet to go on, left and top are at 0.
    view.OnTimer(TIMER_AUTOSCROLL);
    Move(0, 0, MOUSEKEY_LEFT);
    EXPECT_EQ(view.GetScrollPosition(), (CPoint{50, 0}));
    view.OnTimer(TIMER_AUTOSCROLL);
    // Without the button nothing scrolls; nor where the sheet ends.
    Move(399, 299, 0);
    EXPECT_EQ(view.GetScrollPosition(), (CPoint{50, 0}));
    view.ScrollToPosition({600, 450});
    Move(399, 299, MOUSEKEY_LEFT);
    EXPECT_EQ(view.GetScrollPosition(), (CPoint{600, 450}));
    EXPECT_FALSE(Capture(view).m_bTimerAutoScroll);
}

// A single floating part (P1 (200, 150), body (170, 130)-(200, 150), a pin on the left) is
// dragged to the window's right edge by its body, its name "RES" (point box (202, 161)-
// (226, 169)) or its reference "R1" (point box (202, 151)-(218, 159)). Only the body drags the
// view along: a text moves within what is shown.
TEST_F(InputTest, TextMovesDoNotScrollAtTheEdge) {
    struct Case {
        const char* what;
        CPoint grab;
        int moveMode;
        CPoint scroll;
    } cases[] = {
        {"body", {185, 140}, 1, {50, 0}},
        {"name", {210, 165}, 2, {0, 0}},
        {"reference", {205, 155}, 4, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewDrawing();
        CQarnPart* part = AddPart({160, 140});
        part->SetName("RES");
        part->SetRef("R1");
        CQarnView& view = MakeView(400, 300);
        m_host.armed.clear();
        Click(185, 140);  // point selection of the part
        ASSERT_EQ(m_doc.GetTmpFlags() & TMP_SINGLE, TMP_SINGLE);
        auto* floating = dynamic_cast<CQarnPart*>(m_doc.GetTmpObj());
        ASSERT_NE(floating, nullptr);
        Down(c.grab.x, c.grab.y);
        ASSERT_EQ(Capture(view).m_nMoveMode, c.moveMode);
        Move(399, c.grab.y, MOUSEKEY_LEFT);
        EXPECT_EQ(view.GetScrollPosition(), c.scroll);
        EXPECT_EQ(m_host.armed.count(TIMER_AUTOSCROLL), c.scroll.x ? 1u : 0u);
        // A text follows the pointer, unsnapped.
        if (c.moveMode == 2) {
            EXPECT_EQ(floating->GetNameOffset(), (CPoint{2 + 189, 20}));
        } else if (c.moveMode == 4) {
            EXPECT_EQ(floating->GetRefOffset(), (CPoint{2 + 194, 10}));
        }
        Up(399, c.grab.y);
    }
}

// The elbow of a wire follows the first move of more than 9 units: along the axis it moved
// farther on. On the exact diagonal the vertical leg comes first.
TEST_F(InputTest, WireElbowOnTheDiagonalTakesTheVerticalLegFirst) {
    struct Case {
        CPoint to;
        bool horizontalFirst;
        CPoint elbow;
    } cases[] = {
        {{150, 140}, true, {150, 100}},
        {{140, 150}, false, {100, 150}},
        {{150, 150}, false, {100, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.to.x << "," << c.to.y);
        NewDrawing();
        CQarnView& view = MakeView(400, 300);
        m_host.options.m_bDisplayGrid = false;
        Repaint();
        view.OnCommand(ID_TOOL_WIRE);
        Click(100, 100);
        Move(c.to.x, c.to.y);
        EXPECT_EQ(Capture(view).m_bHorzFirst, c.horizontalFirst);
        // The preview runs over the elbow: the leg's middle is red, the other corner's not.
        const CPoint other = c.horizontalFirst ? CPoint{100, c.to.y} : CPoint{c.to.x, 100};
        EXPECT_EQ(Px((100 + c.elbow.x) / 2, (100 + c.elbow.y) / 2), kRed);
        EXPECT_EQ(Px((c.elbow.x + c.to.x) / 2, (c.elbow.y + c.to.y) / 2), kRed);
        EXPECT_EQ(Px((100 + other.x) / 2, (100 + other.y) / 2), kBlack);
        Down(c.to.x, c.to.y);
        Up(c.to.x, c.to.y);
        const std::vector<CQarnObj*> wires = Live(QARN_WIRE);
        ASSERT_EQ(wires.size(), 2u);
        EXPECT_EQ(wires[0]->GetP1(), (CPoint{100, 100}));
        EXPECT_EQ(wires[0]->GetP2(), c.elbow);
        EXPECT_EQ(wires[1]->GetP1(), c.elbow);
        EXPECT_EQ(wires[1]->GetP2(), c.to);
    }
}

TEST_F(InputTest, RefusedClickPutsThePointerOnTheConflict) {
    CQarnView& view = MakeView(400, 300);
    SetLevel(-1);  // two pixels per unit
    view.ScrollToPosition({50, 20});
    auto wire = std::make_unique<CQarnWire>();
    wire->SetP1({100, 100});
    wire->SetP2({200, 100});
    ASSERT_TRUE(m_doc.AddData(std::move(wire)));
    Conflict(view).m_bPlacementConflict = true;
    Conflict(view).m_ptConflict1 = {150, 100};
    // Off the floating data: refused, the pointer goes to the conflict at (300, 200) on the
    // zoomed sheet, every time.
    for (int i = 0; i < 2; ++i) {
        Down(350, 250);
        EXPECT_EQ(m_host.pointer, (CPoint{250, 180}));
    }
    EXPECT_NE(m_doc.GetTmpFlags(), 0);
    EXPECT_FALSE(Capture(view).m_bCapture);
}

TEST_F(InputTest, MoveRedrawsTheImageAtTheReleaseAndEndsTheCapture) {
    CQarnView& view = MakeView(400, 300);
    AddWire({100, 100}, {200, 100});
    Click(150, 100);  // point selection
    ASSERT_EQ(m_doc.GetTmpFlags() & TMP_SINGLE, TMP_SINGLE);
    Down(150, 100);
    EXPECT_EQ(Capture(view).m_nMoveMode, 1);
    Move(183, 101, MOUSEKEY_LEFT);  // snapped: 30 units
    EXPECT_EQ(m_doc.GetTmpOrigin(), (CPoint{130, 100}));
    EXPECT_EQ(m_host.armed[TIMER_REDRAW], 150);
    EXPECT_FALSE(Overlay(view).m_bTmpShown);
    EXPECT_TRUE(Overlay(view).m_bSelectFrameShown);
    Up(183, 101);
    EXPECT_TRUE(Overlay(view).m_bTmpShown);
    EXPECT_EQ(m_host.armed.count(TIMER_REDRAW), 0u);
    EXPECT_EQ(Capture(view).m_nMoveMode, 0);
    // The move is over: a tool letter works at once and fixes the data.
    EXPECT_FALSE(Capture(view).m_bCapture);
    Key('W');
    EXPECT_EQ(Tool(view).m_nTool, ID_TOOL_WIRE);
    ASSERT_EQ(Live(QARN_WIRE).size(), 1u);
    EXPECT_EQ(Live(QARN_WIRE)[0]->GetP1(), (CPoint{130, 100}));
}

// A selection of several objects moves as its cached image; the objects' bodies are left out
// only for that image, never for a repaint or the final drawing.
TEST_F(InputTest, MovedSelectionLeavesEveryBodyDrawn) {
    MakeView(400, 300);
    AddWire({100, 100}, {200, 100});
    AddWire({100, 120}, {200, 120});
    AddWire({100, 200}, {200, 200});
    Repaint();
    Down(90, 90);
    Move(210, 130, MOUSEKEY_LEFT);
    Up(210, 130);
    ASSERT_NE(Overlay(*m_view).m_pBmpTmpCache, nullptr);
    Down(150, 100);
    Move(150, 130, MOUSEKEY_LEFT);
    m_view->OnTimer(TIMER_REDRAW);  // the image at its new place
    Up(150, 130);
    Repaint();
    EXPECT_EQ(Px(155, 200), kGreen);
    Click(300, 250);  // fixes the selection where it was let go
    EXPECT_EQ(m_doc.GetTmpFlags(), 0);
    EXPECT_EQ(Px(155, 130), kGreen);
    EXPECT_EQ(Px(155, 150), kGreen);
    EXPECT_EQ(Px(155, 100), kBlack);
    EXPECT_EQ(Px(155, 200), kGreen);
}

TEST_F(InputTest, DoubleClickEndsAWireChainWithAJunction) {
    CQarnView& view = MakeView(400, 300);
    view.OnCommand(ID_TOOL_WIRE);
    Click(100, 100);
    Move(150, 100);
    Down(150, 100);  // lays the leg, starts the next line here
    Up(150, 100);
    view.OnLButtonDblClk({150, 100}, MOUSEKEY_LEFT);
    Up(150, 100);
    EXPECT_FALSE(Capture(view).m_bCapture);
    ASSERT_EQ(Live(QARN_WIRE).size(), 1u);
    EXPECT_EQ(Live(QARN_WIRE)[0]->GetP2(), (CPoint{150, 100}));
    ASSERT_EQ(Live(QARN_JUNC).size(), 1u);
    EXPECT_EQ(Live(QARN_JUNC)[0]->GetP1(), (CPoint{150, 100}));
    Move(200, 120);
    EXPECT_FALSE(Overlay(view).m_bLinePreviewShown);
}

// The sheet is 1000 x 750; placement clicks keep 10 units from its edges.
TEST_F(InputTest, MarkerClicksNearTheSheetEdgePlaceNothing) {
    CQarnView& view = MakeView(400, 300);
    view.OnCommand(ID_TOOL_JUNCTION);
    struct Case {
        CPoint scroll, click;
        bool placed;
    } cases[] = {
        {{0, 0}, {5, 100}, false},       {{0, 0}, {10, 100}, true},
        {{0, 0}, {100, 5}, false},       {{600, 450}, {390, 290}, true},  // (990, 740)
        {{600, 450}, {395, 290}, false}, {{600, 450}, {390, 295}, false},
    };
    for (const Case& c : cases) {
        NewDrawing();
        view.ScrollToPosition(c.scroll);
        Click(c.click.x, c.click.y);
        EXPECT_EQ(Live(QARN_JUNC).size(), c.placed ? 1u : 0u) << c.click.x << "," << c.click.y;
    }
}

TEST_F(InputTest, WiresDrawnFromTheKeyboardAlone) {
    CQarnView& view = MakeView(400, 300);
    m_host.pointer = {100, 100};
    Key('W');
    Key(VIEWKEY_ENTER);
    EXPECT_TRUE(Capture(view).m_bCapture);
    // The wire tool steps 10 units: three to the right, two down.
    for (int key : {VIEWKEY_RIGHT, VIEWKEY_RIGHT, VIEWKEY_RIGHT, VIEWKEY_DOWN, VIEWKEY_DOWN})
        Key(key);
    EXPECT_EQ(m_host.pointer, (CPoint{130, 120}));
    Key(VIEWKEY_ENTER);
    const std::vector<CQarnObj*> wires = Live(QARN_WIRE);
    ASSERT_EQ(wires.size(), 2u);
    EXPECT_EQ(wires[0]->GetP1(), (CPoint{100, 100}));
    EXPECT_EQ(wires[0]->GetP2(), (CPoint{130, 100}));
    EXPECT_EQ(wires[1]->GetP2(), (CPoint{130, 120}));
    // The next line starts where this one ended.
    EXPECT_TRUE(Capture(view).m_bCapture);
    EXPECT_EQ(Capture(view).m_ptAnchor, (CPoint{130, 120}));
}

// Level 0 with the select tool: 5 units at first, then faster the longer the key is held.
TEST_F(InputTest, ArrowStepsGrowWhileTheKeyIsHeld) {
    struct Case {
        int level;
        int tool;
        int key;
        bool repeat;
        int before;  // repeat count before the press
        bool ctrl;
        CPoint from, to;  // client pixels
    } cases[] = {
        {0, ID_TOOL_SELECT, VIEWKEY_RIGHT, false, 12, false, {300, 100}, {305, 100}},
        {0, ID_TOOL_SELECT, VIEWKEY_RIGHT, true, 0, false, {300, 100}, {310, 100}},
        {0, ID_TOOL_SELECT, VIEWKEY_RIGHT, true, 8, false, {300, 100}, {310, 100}},
        {0, ID_TOOL_SELECT, VIEWKEY_RIGHT, true, 9, false, {300, 100}, {315, 100}},
        {0, ID_TOOL_SELECT, VIEWKEY_RIGHT, true, 19, false, {300, 100}, {320, 100}},
        {0, ID_TOOL_SELECT, VIEWKEY_RIGHT, true, 29, false, {300, 100}, {325, 100}},
        {0, ID_TOOL_SELECT, VIEWKEY_RIGHT, true, 38, false, {300, 100}, {325, 100}},
        {0, ID_TOOL_SELECT, VIEWKEY_RIGHT, true, 39, false, {300, 100}, {330, 100}},
        {0, ID_TOOL_SELECT, VIEWKEY_RIGHT, true, 90, false, {300, 100}, {330, 100}},
        // The other axis goes to the half grid; left and up step to the grid line below.
        {0, ID_TOOL_SELECT, VIEWKEY_LEFT, false, 0, false, {302, 103}, {300, 105}},
        {0, ID_TOOL_SELECT, VIEWKEY_UP, false, 0, false, {302, 103}, {305, 100}},
        {0, ID_TOOL_SELECT, VIEWKEY_DOWN, false, 0, false, {297, 100}, {300, 105}},
        // Tools that place on the grid start with 10.
        {0, ID_TOOL_WIRE, VIEWKEY_RIGHT, false, 0, false, {300, 100}, {310, 100}},
        {0, ID_TOOL_JUNCTION, VIEWKEY_RIGHT, false, 0, false, {300, 100}, {310, 100}},
        // Zoomed (2 pixels per unit; (410, 100) is (205, 50)): 10, 20, 40 units.
        {-1, ID_TOOL_SELECT, VIEWKEY_RIGHT, false, 0, false, {410, 100}, {420, 100}},
        {-1, ID_TOOL_SELECT, VIEWKEY_RIGHT, true, 14, false, {410, 100}, {440, 100}},
        {-1, ID_TOOL_SELECT, VIEWKEY_RIGHT, true, 29, false, {410, 100}, {480, 100}},
        // With Ctrl: one pixel.
        {0, ID_TOOL_SELECT, VIEWKEY_RIGHT, false, 0, true, {300, 100}, {301, 100}},
        {0, ID_TOOL_SELECT, VIEWKEY_UP, false, 0, true, {300, 100}, {300, 99}},
    };
    CQarnView& view = MakeView(600, 300);
    for (const Case& c : cases) {
        SetLevel(c.level);
        Tool(view).m_nTool = c.tool;
        Pointer(view).m_nArrowRepeat = c.before;
        m_host.pointer = c.from;
        Key(c.key, c.repeat, c.ctrl);
        EXPECT_EQ(m_host.pointer, c.to) << c.level << " " << c.key << " " << c.before;
        EXPECT_EQ(Pointer(view).m_ptMouse, c.to);
    }
}

TEST_F(InputTest, ArrowPastTheEdgeScrollsAndLeavesThePointer) {
    CQarnView& view = MakeView(400, 300);
    m_host.pointer = {200, 297};
    Key(VIEWKEY_DOWN);  // to 300: below the window
    EXPECT_EQ(view.GetScrollPosition(), (CPoint{0, 50}));
    EXPECT_TRUE(m_host.warps.empty());
    EXPECT_EQ(Pointer(view).m_ptCursor, (CPoint{200, 347}));

    // Outside the window Enter and the arrows do nothing.
    view.OnCommand(ID_TOOL_JUNCTION);
    m_host.pointer = {-5, 100};
    Key(VIEWKEY_ENTER);
    Key(VIEWKEY_RIGHT);
    EXPECT_TRUE(Live(QARN_JUNC).empty());
    EXPECT_TRUE(m_host.warps.empty());
}

// Where the pointer cannot be moved, the cross cursor shows where the keys put it, also with
// the cross-cursor option off, until a real move.
TEST_F(InputTest, VirtualPointerIsShownByTheCrossCursor) {
    CQarnView& view = MakeView(400, 300);
    m_host.options.m_bUseCrossCursor = false;
    m_host.pointer = {200, 100};
    m_host.virtualPointer = true;
    Key(VIEWKEY_RIGHT);
    EXPECT_TRUE(Overlay(view).m_bCrossCursorShown);
    EXPECT_EQ(Pointer(view).m_ptCursor, (CPoint{205, 100}));
    const platform::raster::PixelBuffer shown = view.Screen().Pixels();
    m_host.virtualPointer = false;
    Move(300, 200);
    EXPECT_FALSE(Overlay(view).m_bCrossCursorShown);
    EXPECT_FALSE(view.Screen().Pixels() == shown);
    Repaint();
    const platform::raster::PixelBuffer clean = view.Screen().Pixels();
    Move(310, 200);
    EXPECT_TRUE(view.Screen().Pixels() == clean);
}

TEST_F(InputTest, ShiftHoldsTheLeftButton) {
    CQarnView& view = MakeView(400, 300);
    AddWire({100, 100}, {200, 100});
    AddWire({100, 120}, {200, 120});
    m_host.pointer = {90, 90};
    Key(VIEWKEY_SHIFT);
    EXPECT_TRUE(Pointer(view).m_bShiftButton && Capture(view).m_bRubberBand);
    Key(VIEWKEY_SHIFT, true);  // the held key repeats: nothing more
    // Real presses and releases are ignored while Shift holds the button.
    view.OnLButtonUp({150, 150}, 0);
    EXPECT_TRUE(Capture(view).m_bRubberBand);
    Move(210, 130, MOUSEKEY_SHIFT);
    view.OnKeyUp(VIEWKEY_SHIFT);
    EXPECT_FALSE(Pointer(view).m_bShiftButton || Capture(view).m_bRubberBand ||
                 Capture(view).m_bCapture);
    EXPECT_EQ(m_doc.GetTmpFlags() & TMP_SEVERAL, TMP_SEVERAL);
}

}  // namespace

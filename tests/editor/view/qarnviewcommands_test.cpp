// The tool commands, the placement-conflict lock and the command table.
#include <gtest/gtest.h>

#include <memory>

#include "parts/partnumbering.h"
#include "parts/qarnpart.h"
#include "tests/editor/view/viewtest.h"

namespace {

using namespace viewtest;

// Each test makes its own view, so a test can change host options before drawing.
class CommandTest : public ViewTest {
protected:
    void SetUp() override {
        // The part kind is registered before anything the base SetUp builds.
        RegisterPartKind();
        ViewTest::SetUp();
    }
    // One floating wire at (100, 100)-(200, 100), shown as the XOR image.
    void Float() {
        auto wire = std::make_unique<CQarnWire>();
        wire->SetP1({100, 100});
        wire->SetP2({200, 100});
        ASSERT_TRUE(m_doc.AddData(std::move(wire)));
        CQarnView::CClientDC dc(*m_view);
        m_view->DrawTmp(dc, &m_doc, DRAW_XOR, true);
    }
};

TEST_F(CommandTest, EveryToolWithAMenuItemIsACommandOfTheView) {
    CQarnView& view = MakeView(400, 300);
    const int tools[] = {32772, 32773, 32774, 32775, 32777, 32779, 32781,
                         32784, 32785, 32786, 32787, 32789, 32849};
    // Each tool command is handled, becomes the current tool, and its menu update is checked and
    // enabled.
    for (int id : tools) {
        ASSERT_TRUE(view.OnCommand(id)) << id;
        EXPECT_EQ(Tool(view).m_nTool, id);
        CCmdUI ui = Ui(id);
        ASSERT_TRUE(view.OnUpdateCommand(ui));
        EXPECT_EQ(ui.m_nCheck, 1) << id;
        EXPECT_TRUE(ui.m_bEnabled);
    }
    // The second entry orientations have no menu item; their first one shows the check.
    EXPECT_FALSE(view.OnCommand(32778));
    EXPECT_FALSE(view.OnCommand(32776));
    // With the second bus-entry orientation active, the bus-entry item carries the check and the
    // wire-entry item does not.
    Tool(view).m_nTool = ID_TOOL_BUSENTRY2;
    for (int id : {int(ID_TOOL_BUSENTRY), int(ID_TOOL_WIREENTRY)}) {
        CCmdUI ui = Ui(id);
        view.OnUpdateCommand(ui);
        EXPECT_EQ(ui.m_nCheck, id == ID_TOOL_BUSENTRY ? 1 : 0);
    }
}

TEST_F(CommandTest, AChangedToolFixesTheFloatingObjects) {
    CQarnView& view = MakeView(400, 300);
    // With the grid off, the pixel checks see only the wire.
    m_host.options.m_bDisplayGrid = false;
    Repaint();
    Float();
    ASSERT_EQ(Px(150, 100), kRed);
    // A visible marker, so its reset to {-100, -100} can be seen.
    Tool(view).m_ptMarker = {30, 30};

    ASSERT_TRUE(view.OnCommand(ID_TOOL_JUNCTION));
    EXPECT_EQ(m_doc.GetTmpFlags(), 0);  // fixed into the drawing
    EXPECT_EQ(Px(150, 100), kGreen);    // drawn in its final form
    EXPECT_FALSE(Overlay(view).m_bTmpShown);
    EXPECT_EQ(Tool(view).m_ptMarker, (CPoint{-100, -100}));  // no marker until the mouse moves
    // Fixing also marks part numbering as initialised with a row pending.
    const RefNumberState& numbering = PartNumbering(m_doc).m_State;
    EXPECT_TRUE(numbering.m_bRowPending && numbering.m_bInitialised);
    EXPECT_EQ(Tool(view).m_nLastFixTool, ID_TOOL_SELECT);
    // Unlike choosing Select again, a tool change posts no refresh.
    EXPECT_TRUE(m_host.posted.empty());
}

TEST_F(CommandTest, TheSameToolAgainDrawsButDoesNotFix) {
    CQarnView& view = MakeView(400, 300);
    m_host.options.m_bDisplayGrid = false;
    view.OnCommand(ID_TOOL_WIRE);
    Repaint();
    Float();
    view.OnCommand(ID_TOOL_WIRE);
    EXPECT_NE(m_doc.GetTmpFlags(), 0);  // still floating
    EXPECT_EQ(Px(150, 100), kGreen);    // but drawn once in its final form
    EXPECT_EQ(Tool(view).m_nTool, ID_TOOL_WIRE);
}

TEST_F(CommandTest, SelectAgainFixesAndRedrawsEveryView) {
    CQarnView& view = MakeView(400, 300);
    Float();
    ASSERT_TRUE(view.OnCommand(ID_TOOL_SELECT));
    EXPECT_EQ(m_doc.GetTmpFlags(), 0);
    // Choosing Select while it is already the tool fixes the floating objects and posts one
    // refresh.
    EXPECT_EQ(m_host.posted, (std::vector<int>{ID_VIEW_REFRESH}));
    // The refresh updates all views of the drawing.
    const int before = m_host.allViews;
    ASSERT_TRUE(view.OnCommand(ID_VIEW_REFRESH));
    EXPECT_EQ(m_host.allViews, before + 1);
}

TEST_F(CommandTest, ConflictLockRefusesToolsAndZoom) {
    CQarnView& view = MakeView(400, 300);
    Float();
    Conflict(view).m_bPlacementConflict = true;
    for (int id : {int(ID_TOOL_WIRE), int(ID_VIEW_ZOOMIN), int(ID_VIEW_ZOOMOUT)})
        ASSERT_TRUE(view.OnCommand(id));
    EXPECT_EQ(Tool(view).m_nTool, ID_TOOL_SELECT);
    EXPECT_EQ(Zoom(view).m_nZoomLevel, 0);
    EXPECT_NE(m_doc.GetTmpFlags(), 0);
    ASSERT_EQ(m_host.messages.size(), 3u);
    EXPECT_EQ(m_host.messages[0],
              "配線が 部品端子を通過しています。  \t \r\n\r\n移動してください。");

    // A part overlap locks silently.
    Conflict(view).m_bConflictSilent = true;
    // While silent, the bus command is refused without adding a message.
    view.OnCommand(ID_TOOL_BUS);
    EXPECT_EQ(m_host.messages.size(), 3u);
    EXPECT_EQ(Tool(view).m_nTool, ID_TOOL_SELECT);
    view.FinishOperation(ID_TOOL_SELECT, ID_TOOL_SELECT);  // does nothing while locked
    EXPECT_NE(m_doc.GetTmpFlags(), 0);

    Conflict(view).m_bPlacementConflict = false;
    // Once the lock is cleared, a tool change goes through and fixes the floating data.
    view.OnCommand(ID_TOOL_BUS);
    EXPECT_EQ(Tool(view).m_nTool, ID_TOOL_BUS);
    EXPECT_EQ(m_doc.GetTmpFlags(), 0);
}

TEST_F(CommandTest, FinishWithoutFloatingDataOnlyErasesTheLinePreview) {
    CQarnView& view = MakeView(400, 300);
    m_host.options.m_bDisplayGrid = false;
    view.OnCommand(ID_TOOL_WIRE);
    Repaint();
    Capture(view).m_ptAnchor = {100, 100};
    Capture(view).m_ptCurrent = {200, 150};
    // Anchor and current point make an L preview whose horizontal leg comes first.
    Capture(view).m_bHorzFirst = true;
    {
        CQarnView::CClientDC dc(view);
        view.DrawLinePreview(dc, true);
    }
    // Horizontal leg first, then down to the end.
    EXPECT_EQ(Px(150, 100), kRed);
    EXPECT_EQ(Px(200, 120), kRed);
    // Black at (100, 120) shows the vertical leg is at the end's x, not the anchor's.
    EXPECT_EQ(Px(100, 120), kBlack);
    // Select finishes with no floating data, so only the preview is erased.
    view.OnCommand(ID_TOOL_SELECT);
    EXPECT_FALSE(Overlay(view).m_bLinePreviewShown);
    EXPECT_EQ(Px(150, 100), kBlack);
    EXPECT_EQ(Px(200, 120), kBlack);
}

}  // namespace

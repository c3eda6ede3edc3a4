// A drawing window's whole-drawing commands on the real view: the data check hands over the
// drawing while what floats in the view goes on floating.
#include "editor/ui/childframe.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "drawing/qarnwire.h"
#include "editor/shell/commandids.h"
#include "editor/shell/editordoc.h"
#include "editor/ui/mainwindow.h"
#include "platform/fs/files.h"
#include "tests/editor/ui/editorwindowtest.h"

namespace {

namespace fs = platform::fs;

using ChildFrameTest = EditorWindowTest;

// The window's end of the floating operation used to fix what floats (a new undo step, the
// selection gone) before the hand-over.
TEST_F(ChildFrameTest, DataCheckLeavesTheMovedSelectionFloating) {
    {
        CQarnDoc drawing(m_window->DocServices());
        auto wire = std::make_unique<CQarnWire>();
        wire->SetP1({20, 30});
        wire->SetP2({120, 30});
        drawing.GetDataList(0)->push_back(std::move(wire));
        ASSERT_TRUE(drawing.OnSaveDocument(m_prog + "DRW/a.drw"));
    }
    ASSERT_TRUE(m_app->InitInstance({m_prog + "DRW/a.drw"}));
    QApplication::processEvents();
    ASSERT_NE(m_window->ActiveFrame(), nullptr);
    CEditorDoc& doc = *m_window->ActiveFrame()->Doc();
    ASSERT_EQ(doc.SetSel(CRect{50, 28, 60, 32}), 1);
    doc.MoveTmpData(CSize{0, 100});
    const int flags = doc.GetTmpFlags();

    m_window->RouteCommand(ids::ID_DATA_CHECK);

    EXPECT_TRUE(fs::Exists(m_prog + "tmp.drw"));
    EXPECT_EQ(doc.GetTmpFlags(), flags);
    EXPECT_EQ(doc.GetDepth(), 0);
    ASSERT_EQ(doc.GetTmpList().size(), 1u);
    EXPECT_EQ(doc.GetTmpList().front()->GetP1(), (CPoint{20, 130}));
    EXPECT_EQ(doc.GetSelOrgList().size(), 1u);
}

}  // namespace

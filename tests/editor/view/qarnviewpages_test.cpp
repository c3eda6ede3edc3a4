// The page dialog with the view that owns it, moving to a page, and the jump dialog.
#include <gtest/gtest.h>

#include "platform/profile/profile.h"
#include "tests/editor/view/viewtest.h"

namespace {

using namespace viewtest;

class PagesTest : public ViewTest {
protected:
    std::string HighLightKey() {
        return platform::Profile(m_temp.Path() + "Tebrix_Drafter.INI")
            .GetString("Option", "HighLightEditLayer", "<none>");
    }
};

TEST_F(PagesTest, PageDialogOpensOnTheLastPageChosenAndAppliesEachChoice) {
    CQarnView& view = MakeView(400, 300);
    m_doc.m_nEditLayer = 5;
    m_doc.m_wLayerMask = 0x3F;
    m_doc.m_bHighLightEditLayer = 1;
    m_host.options.m_nRememberedPage = 12;  // chosen before, in any drawing

    ASSERT_TRUE(view.OnCommand(32822));
    ASSERT_NE(m_host.pageDialog, nullptr);
    CSetLayer& dlg = *m_host.pageDialog;
    EXPECT_EQ(dlg.m_nEditLayer, 12);
    for (int page = 0; page < CSetLayer::kPageCount; ++page)
        EXPECT_EQ(dlg.IsChecked(page), page == 12) << page;
    EXPECT_EQ(dlg.m_wLayerMask, 0x3F);
    EXPECT_TRUE(dlg.IsHighLightChecked());
    // The command again while the window is open does nothing.
    view.OnCommand(32822);
    EXPECT_EQ(m_host.pageDialogOpens, 1);

    // The thirtieth box is page 29. The choice reaches the view after the current event.
    m_host.options.m_bMouseMoved = true;
    dlg.SelectEditPage(29);
    EXPECT_TRUE(m_host.options.m_bPageSwitched);
    EXPECT_FALSE(m_host.options.m_bMouseMoved);
    EXPECT_EQ(m_host.options.m_nRememberedPage, 29);
    EXPECT_EQ(m_doc.m_nEditLayer, 5);
    const int views = m_host.allViews;
    m_host.RunPosted();
    EXPECT_EQ(m_doc.m_nEditLayer, 29);
    EXPECT_EQ(m_doc.m_wLayerMask, 0x3F);
    EXPECT_EQ(m_host.allViews, views + 1);
    EXPECT_EQ(HighLightKey(), "1");
    for (int page = 0; page < CSetLayer::kPageCount; ++page)
        EXPECT_EQ(dlg.IsChecked(page), page == 29) << page;

    // A checked page clicked again stays the only one; Enter does nothing.
    dlg.SelectEditPage(29);
    dlg.OnOK();
    m_host.RunPosted();
    EXPECT_EQ(m_doc.m_nEditLayer, 29);
    EXPECT_EQ(m_host.allViews, views + 2);

    // Closing applies and then closes; the next opening starts on page 29.
    dlg.OnCancel();
    EXPECT_NE(m_host.pageDialog, nullptr);
    m_host.RunPosted();
    EXPECT_EQ(m_host.pageDialog, nullptr);
    EXPECT_EQ(m_host.allViews, views + 4);
    m_doc.m_nEditLayer = 2;
    view.OnCommand(32822);
    ASSERT_NE(m_host.pageDialog, nullptr);
    EXPECT_EQ(m_host.pageDialog->m_nEditLayer, 29);
}

TEST_F(PagesTest, PageChoiceFixesWhatFloatsAndTheConflictLockRefusesTheDialog) {
    CQarnView& view = MakeView(400, 300);
    view.OnCommand(32822);
    AddWire({100, 100}, {200, 100});
    ASSERT_GT(m_doc.SetSel(CPoint{150, 100}), 0);
    m_host.pageDialog->SelectEditPage(1);
    m_host.RunPosted();
    EXPECT_EQ(m_doc.GetTmpFlags(), 0);
    EXPECT_EQ(m_doc.m_nEditLayer, 1);
    m_host.pageDialog->OnCancel();
    m_host.RunPosted();

    // Another drawing window becomes active: the window closes, the object stays.
    view.OnCommand(32822);
    ASSERT_NE(m_host.pageDialog, nullptr);
    view.OnActivateView(true);
    EXPECT_NE(m_host.pageDialog, nullptr);
    view.OnActivateView(false);
    EXPECT_EQ(m_host.pageDialog, nullptr);

    Conflict(view).m_bPlacementConflict = true;
    view.OnCommand(32822);
    EXPECT_EQ(m_host.pageDialog, nullptr);
    EXPECT_EQ(m_host.messages.size(), 1u);
}

// The typed point is clamped to the sheet by the view; the pointer follows the jump.
TEST_F(PagesTest, JumpClampsToTheSheetAndMovesThePointerThere) {
    CQarnView& view = MakeView(400, 300);
    struct Case {
        const char* x;
        const char* y;
        CPoint jump;
    } const cases[] = {
        {"9999", "", {1000, 0}},
        {"", "", {0, 0}},
        {"500", "9999", {500, 750}},
        {"250", "0200", {250, 200}},
    };
    for (const Case& c : cases) {
        CPoint reported;
        m_host.jumpDialog = [&](CJumpDlg& dlg) {
            dlg.OnOK(c.x, c.y);
            reported = dlg.m_ptJump;
        };
        m_host.warps.clear();
        view.OnCommand(32832);
        EXPECT_EQ(reported, c.jump) << c.x << "," << c.y;
        EXPECT_EQ(Pointer(view).m_ptCursor, c.jump);
        ASSERT_EQ(m_host.warps.size(), 1u);
        // The pointer lands on the jump target in the scrolled, centred view.
        const CPoint scroll = view.GetScrollPosition();
        EXPECT_EQ(m_host.warps[0], (CPoint{c.jump.x - scroll.x, c.jump.y - scroll.y}));
    }
    // Closed without jumping: the pointer stays.
    m_host.jumpDialog = [](CJumpDlg&) {};
    m_host.warps.clear();
    view.OnCommand(32832);
    EXPECT_TRUE(m_host.warps.empty());
    EXPECT_TRUE(CJumpDlg::IsAcceptable("0123"));
    EXPECT_FALSE(CJumpDlg::IsAcceptable("12345"));
    EXPECT_FALSE(CJumpDlg::IsAcceptable("-1"));
}

}  // namespace

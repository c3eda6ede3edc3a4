// Placed parts in the view: the fix commits the drawing's numbering, and painting shows the
// pin swaps of the drawing painted.
#include <gtest/gtest.h>

#include "drawing/partlibtable.h"
#include "parts/partnumbering.h"
#include "parts/qarnpart.h"
#include "platform/profile/profile.h"
#include "tests/editor/view/viewtest.h"

namespace {

using namespace viewtest;

class ViewPartsTest : public ViewTest {
protected:
    void SetUp() override {
        RegisterPartKind();
        ViewTest::SetUp();
        // RES: one block, prefix R, one left pin numbered A.
        ASSERT_TRUE(platform::fs::WriteFile(
            m_temp.Path() + "lib.LB3",
            "+QARN3_LIB_V.1.0\r\n+COMP,N:RES,X:2,Y:2,B:1,R:R\r\n+PIN,L:L1,M:A,-PIN\r\n"
            "-COMP\r\n-QARN3_LIB_V.1.0\r\n"));
        ASSERT_TRUE(platform::fs::WriteFile(m_temp.Path() + "libdone.lib", ""));
        platform::Profile settings(m_temp.Path() + "Tebrix_Drafter.INI");
        ASSERT_TRUE(settings.WriteString("Library", "LIB0", m_temp.Path() + "lib.LB3"));
        ASSERT_EQ(LoadLibraries(true, settings), 1);
    }
    void TearDown() override {
        FreeLibraries();
        ViewTest::TearDown();
    }
    // A RES bound by the drawing's numbering, floating at P1 (200, 200) with the part tool.
    CQarnPart* Float(CQarnView& view) {
        view.m_nTool = kPartTool;
        auto part = std::make_unique<CQarnPart>();
        part->BindPartIndex(FindPart("RES"), PartNumbering(m_doc));
        part->SetP1({200, 200});
        CQarnPart* p = part.get();
        EXPECT_TRUE(m_doc.AddData(std::move(part)));
        return p;
    }
};

TEST_F(ViewPartsTest, FixingAPlacedPartAdvancesTheNumbering) {
    CQarnView& view = MakeView(400, 300);
    EXPECT_EQ(*Float(view)->GetRef(), "R1");
    view.OnCommand(ID_TOOL_SELECT);
    EXPECT_EQ(m_doc.GetTmpFlags(), 0);
    EXPECT_EQ(PartNumbering(m_doc).m_Tables.m_PrefixRows, std::vector<std::string>{"R:2"});
    EXPECT_EQ(*Float(view)->GetRef(), "R2");
    // Undoing that fix gives R2 back.
    view.OnCommand(ID_TOOL_SELECT);
    m_doc.Undo();
    EXPECT_EQ(*Float(view)->GetRef(), "R2");
}

// The pin number of R1 stands left of its pin end (170, 190): the glyph columns 165..171,
// rows 182..188 at 1:1.
TEST_F(ViewPartsTest, PaintingShowsTheDrawingsOwnPinSwaps) {
    CQarnView& view = MakeView(400, 300);
    g_bDisplayGrid = false;
    CQarnPart* part = Float(view);
    view.OnCommand(ID_TOOL_SELECT);
    ASSERT_EQ(*part->GetRef(), "R1");
    auto number = [&] {
        Repaint();
        return Picture(view.Screen().Pixels(), 160, 180, 172, 189);
    };
    const std::vector<std::string> library = number();
    PartNumbering(m_doc).m_PinTable.Set("R1 A Z\r\n");
    const std::vector<std::string> swapped = number();
    EXPECT_NE(swapped, library);
    // Another drawing's table is not this one's.
    CQarnDoc other;
    PartNumbering(other).m_PinTable.Set("R1 A A\r\n");
    EXPECT_EQ(number(), swapped);
}

}  // namespace

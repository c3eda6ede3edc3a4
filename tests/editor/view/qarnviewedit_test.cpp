// The edit commands of the view: enable rules, copy, cut and paste through the clipboard,
// rotate and mirror (also of the entry tools), undo with the numbering tables, and the file a
// comment names.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "drawing/partlib.h"
#include "drawing/partlibtable.h"
#include "drawing/qarnclip.h"
#include "drawing/qarncmnt.h"
#include "parts/partnumbering.h"
#include "parts/qarnpart.h"
#include "platform/profile/profile.h"
#include "tests/editor/view/viewtest.h"

namespace {

using namespace viewtest;

// One library: RES (prefix R), a part with one pin on its left side, 3 x 2 grid units; 74LS04
// and its logic inversion 74LS04I.
const char kLibrary[] =
    "+QARN3_LIB_V.1.0\r\n"
    "+COMP,N:RES,X:3,Y:2,B:1,R:R\r\n+PIN,N:A,L:L1,-PIN\r\n-COMP\r\n"
    "+COMP,N:74LS04,X:2,Y:2,B:6,R:U\r\n+PIN,L:L1,-PIN\r\n+PIN,L:R1,-PIN\r\n-COMP\r\n"
    "+COMP,N:74LS04I,X:2,Y:2,B:6,R:U\r\n+PIN,L:L1,-PIN\r\n+PIN,L:R1,-PIN\r\n-COMP\r\n"
    "-QARN3_LIB_V.1.0\r\n";

class EditTest : public ViewTest {
protected:
    void SetUp() override {
        m_services.SetPartKind(PlacedPartKind());
        ViewTest::SetUp();
        Clipboard().Empty();
        const std::string lib = m_temp.Path() + "test.LB3";
        ASSERT_TRUE(platform::fs::WriteFile(lib, kLibrary));
        ASSERT_TRUE(platform::fs::WriteFile(m_temp.Path() + "libdone.lib", ""));
        platform::Profile profile(m_temp.Path() + "Tebrix_Drafter.INI");
        ASSERT_TRUE(profile.WriteString("Library", "LIB0", lib));
        ASSERT_EQ(LoadLibraries(nullptr, profile), 1);
    }
    void TearDown() override {
        FreeLibraries();
        Clipboard().Empty();
        ViewTest::TearDown();
    }
    platform::CMemoryClipboard& Clipboard() { return m_services.clipboard; }
    bool Enabled(int id) {
        CCmdUI ui = Ui(id);
        EXPECT_TRUE(m_view->OnUpdateCommand(ui)) << id;
        return ui.m_bEnabled;
    }
    // A RES placed with the part tool at the snapped point and fixed by choosing the select
    // tool, as the user does.
    CQarnPart* PlaceRes(CPoint at) {
        m_view->OnCommand(ID_TOOL_PART);
        m_host.partAnswers = {{0, "RES", ""}};
        {
            CQarnView::CClientDC dc(*m_view);
            EXPECT_TRUE(m_view->PlacePart(dc, at));
        }
        auto* part = dynamic_cast<CQarnPart*>(m_doc.GetTmpObj());
        m_view->OnCommand(ID_TOOL_SELECT);
        return part;
    }
    // Selects what lies at the point and shows it floating.
    void Select(CPoint units) {
        ASSERT_GT(m_doc.SetSel(units), 0);
        CQarnView::CClientDC dc(*m_view);
        m_view->DrawTmp(dc, &m_doc, DRAW_XOR, true);
        m_view->DrawSelectFrame(dc, &m_doc, true);
    }
    std::vector<std::string> Refs() {
        std::vector<std::string> refs;
        for (CQarnObj* obj : Live(QARN_PART))
            refs.push_back(*static_cast<CQarnPart*>(obj)->GetRef());
        return refs;
    }
    const RefNumberTables& Tables() { return PartNumbering(m_doc).m_Tables; }
};

TEST_F(EditTest, EnableRulesFollowTheFloatingDataAndTheTool) {
    CQarnView& view = MakeView(400, 300);
    const int edits[] = {57643, 32807, 57634, 57635, 32829, 57637,
                         32806, 32805, 32793, 32831, 32814, 32833};
    for (int id : edits) EXPECT_FALSE(Enabled(id)) << id;  // nothing floats, nothing copied

    PlaceRes({120, 120});
    Select({145, 130});
    // A selected part under the select tool: everything but paste and the comment's file.
    for (int id : {57643, 32807, 57634, 57635, 32829, 32806, 32805, 32793, 32815})
        EXPECT_TRUE(Enabled(id)) << id;
    EXPECT_FALSE(Enabled(57637));
    EXPECT_FALSE(Enabled(32833));
    EXPECT_FALSE(Enabled(32831));  // the library has no inverted version
    // Move to a page: not to the page edited, not to a hidden page.
    EXPECT_FALSE(Enabled(ID_EDIT_LAYER0));
    m_doc.m_wLayerMask = 0xF7;
    EXPECT_FALSE(Enabled(ID_EDIT_LAYER0 + 3));
    m_doc.m_wLayerMask = 0xFF;
    EXPECT_TRUE(Enabled(ID_EDIT_LAYER0 + 3));
    // Copy needs a selecting or floating-placement tool; moving to a page a selecting one.
    Tool(view).m_nTool = ID_TOOL_WIRE;
    EXPECT_FALSE(Enabled(57634));
    EXPECT_TRUE(Enabled(32807));
    Tool(view).m_nTool = ID_TOOL_TAG;
    EXPECT_TRUE(Enabled(57634));
    EXPECT_FALSE(Enabled(ID_EDIT_LAYER0 + 3));
    // Without floating data an entry tool rotates and mirrors itself.
    Tool(view).m_nTool = ID_TOOL_SELECT;
    view.OnCommand(ID_TOOL_SELECT);
    Tool(view).m_nTool = ID_TOOL_WIREENTRY;
    EXPECT_TRUE(Enabled(32806));
    EXPECT_TRUE(Enabled(32805));
    // Page dialog and jump have no rule; the cross cursor shows its check.
    for (int id : {32822, 32832}) {
        CCmdUI ui = Ui(id);
        EXPECT_FALSE(view.OnUpdateCommand(ui));
        EXPECT_TRUE(view.GetCommandTable().Find(id));
    }
    CCmdUI cross = Ui(32830);
    m_host.options.m_bUseCrossCursor = true;
    view.OnUpdateCommand(cross);
    EXPECT_EQ(cross.m_nCheck, 1);
}

TEST_F(EditTest, CopyPasteRotateMirrorAndUndoBackToTheStart) {
    CQarnView& view = MakeView(400, 300);
    PlaceRes({120, 120});
    ASSERT_EQ(Refs(), std::vector<std::string>{"R1"});
    const RefNumberTables afterR1 = Tables();
    ASSERT_EQ(afterR1.m_PrefixRows, std::vector<std::string>{"R:2"});

    Select({145, 130});
    view.OnCommand(57634);
    EXPECT_TRUE(Clipboard().IsFormatAvailable(RegisterQarnClipboardFormat(Clipboard())));
    view.OnCommand(ID_TOOL_SELECT);  // the unchanged selection goes back
    const int depth = m_doc.GetDepth();

    // The pointer over the view: the part comes to its snapped point with the next number.
    m_host.pointer = {303, 248};
    ASSERT_TRUE(Enabled(57637));
    view.OnCommand(57637);
    auto* pasted = dynamic_cast<CQarnPart*>(m_doc.GetTmpObj());
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(m_doc.GetTmpOrigin(), (CPoint{300, 250}));
    EXPECT_EQ(*pasted->GetRef(), "R2");
    EXPECT_TRUE(Overlay(view).m_bTmpShown && Overlay(view).m_bSelectFrameShown);

    view.OnCommand(32806);
    EXPECT_EQ(pasted->GetDirection(), 1);
    view.OnCommand(32805);
    EXPECT_EQ(pasted->IsMirrored(), 1);
    EXPECT_TRUE(Overlay(view).m_bTmpShown && Overlay(view).m_bSelectFrameShown);
    view.OnCommand(ID_TOOL_SELECT);
    EXPECT_EQ(Refs(), (std::vector<std::string>{"R1", "R2"}));
    EXPECT_EQ(m_doc.GetDepth(), depth + 1);
    EXPECT_EQ(Tables().m_PrefixRows, std::vector<std::string>{"R:3"});

    // Undo: the paste, then the placement; the tables follow each step back.
    view.OnCommand(57643);
    EXPECT_EQ(Refs(), std::vector<std::string>{"R1"});
    EXPECT_EQ(Tables(), afterR1);
    view.OnCommand(57643);
    EXPECT_TRUE(Refs().empty());
    // The tables as the placement's binding left them before its commit: R1 comes next.
    EXPECT_EQ(Tables().m_PrefixRows, std::vector<std::string>{"R:1"});
    EXPECT_EQ(Tables().m_PartRows, std::vector<std::string>{"RES:1,0,+*@,R"});
    EXPECT_FALSE(Enabled(57643));
    EXPECT_FALSE(Overlay(view).m_bTmpShown || Overlay(view).m_bSelectFrameShown);
}

TEST_F(EditTest, CutTakesTheSelectionAwayAndPastesItBack) {
    CQarnView& view = MakeView(400, 300);
    AddWire({100, 100}, {200, 100});
    Select({150, 100});
    view.OnCommand(57635);
    EXPECT_EQ(m_doc.GetTmpFlags(), 0);
    EXPECT_TRUE(Live(QARN_WIRE).empty());
    m_host.pointer = {-5, 40};  // outside the view
    view.OnCommand(57637);
    view.OnCommand(ID_TOOL_SELECT);
    ASSERT_EQ(Live(QARN_WIRE).size(), 1u);
}

// The bitmap copy puts a picture on the clipboard, drawn at 1:1; the view keeps its zoom.
TEST_F(EditTest, BitmapCopyKeepsTheScreenSettings) {
    CQarnView& view = MakeView(400, 300, 1);
    AddWire({100, 100}, {200, 100});
    Select({150, 100});
    ASSERT_TRUE(Enabled(32829));
    view.OnCommand(32829);
    EXPECT_TRUE(Clipboard().IsFormatAvailable(platform::kClipFormatDib));
    EXPECT_EQ(Zoom(view).m_nZoomLevel, 1);
    EXPECT_EQ(Zoom(view).m_nZoomMul * 2, Zoom(view).m_nZoomDiv);
    EXPECT_TRUE(m_host.options.m_bDisplayGrid);
}

// Where a paste lands: the pointer's snapped point, or the centre of what is visible.
TEST_F(EditTest, PastePointFollowsThePointerWithinTheSheet) {
    CSize size{640, 400};
    m_doc.SetSheetSize(255, &size);
    CQarnView& view = MakeView(800, 500);  // the whole sheet is visible: centre (320, 200)
    AddWire({100, 100}, {200, 100});
    Select({150, 100});
    view.OnCommand(57634);
    view.OnCommand(ID_TOOL_SELECT);
    struct Case {
        CPoint pointer;
        CPoint at;
    } const cases[] = {
        {{303, 248}, {300, 250}},  // over the sheet: snapped
        {{2, 3}, {10, 10}},        // raised to 10 before snapping
        {{625, 100}, {320, 200}},  // 15 units from the right edge: the centre
        {{300, 385}, {320, 200}},  // 15 units from the bottom edge
        {{-1, 100}, {320, 200}},   // outside the view
        {{900, 100}, {320, 200}},
    };
    for (const Case& c : cases) {
        m_host.pointer = c.pointer;
        view.OnCommand(57637);
        EXPECT_EQ(m_doc.GetTmpOrigin(), c.at) << c.pointer.x << "," << c.pointer.y;
        view.OnCommand(32807);  // delete the pasted copy
    }
}

TEST_F(EditTest, PlainTextPastesAsTheChosenKindAndAnEarlyEndPastesNothing) {
    CQarnView& view = MakeView(400, 300);
    // An empty clipboard: nothing happens.
    view.OnCommand(57637);
    EXPECT_EQ(m_doc.GetTmpFlags(), 0);

    const std::string text = "AB\r\nCD\r\n";
    ASSERT_TRUE(Clipboard().SetData(platform::kClipFormatText, {text.begin(), text.end()}));
    // The kind dialog cancelled: nothing pasted.
    view.OnCommand(57637);
    EXPECT_EQ(m_host.kindPresets, std::vector<int>{6});
    EXPECT_EQ(m_doc.GetTmpFlags(), 0);

    // Comments, one per line, 20 units apart; the kind is kept for the next text paste.
    m_host.pointer = {100, 100};
    m_host.kindAnswers = {6};
    Tool(view).m_nTextPasteKind = 4;
    view.OnCommand(57637);
    EXPECT_EQ(m_host.kindPresets.back(), 4);
    EXPECT_EQ(Tool(view).m_nTextPasteKind, 6);
    view.OnCommand(ID_TOOL_SELECT);
    const std::vector<CQarnObj*> comments = Live(QARN_COMMENT);
    ASSERT_EQ(comments.size(), 2u);
    EXPECT_EQ(comments[0]->GetP1(), (CPoint{100, 100}));
    EXPECT_EQ(comments[1]->GetP1(), (CPoint{100, 120}));
    const std::string* stored = static_cast<CQarnComment*>(comments[1])->GetText();
    EXPECT_EQ(stored->substr(0, stored->find("&!:")), "CD");
}

TEST_F(EditTest, RotateAndMirrorSwitchTheEntryToolsSlant) {
    CQarnView& view = MakeView(400, 300);
    view.OnCommand(ID_TOOL_BUSENTRY);
    Tool(view).m_ptMarker = {100, 100};
    struct Step {
        int command;
        int tool;
        int markerX;
    } const steps[] = {
        {32806, ID_TOOL_BUSENTRY2, 110},
        {32806, ID_TOOL_BUSENTRY, 100},
        {32805, ID_TOOL_BUSENTRY2, 110},
        {32805, ID_TOOL_BUSENTRY, 100},
    };
    for (const Step& s : steps) {
        view.OnCommand(s.command);
        EXPECT_EQ(Tool(view).m_nTool, s.tool);
        EXPECT_EQ(Tool(view).m_ptMarker, (CPoint{s.markerX, 100}));
        EXPECT_TRUE(Overlay(view).m_bLinePreviewShown);
    }
    view.OnCommand(ID_TOOL_WIREENTRY);
    Tool(view).m_ptMarker = {100, 100};
    view.OnCommand(32806);
    EXPECT_EQ(Tool(view).m_nTool, ID_TOOL_WIREENTRY2);
    EXPECT_EQ(Tool(view).m_ptMarker, (CPoint{110, 100}));
}

// Several objects mirror as a whole about the middle of their area: the shorter wire, which
// started with the longer one on the left, ends with it on the right.
TEST_F(EditTest, MirrorOfASelectionTurnsItAsAWhole) {
    CQarnView& view = MakeView(400, 300);
    AddWire({100, 100}, {200, 100});
    AddWire({100, 150}, {150, 150});
    ASSERT_GT(m_doc.SetSel(CRect{90, 90, 210, 160}), 1);
    ASSERT_TRUE(Enabled(32805));
    EXPECT_FALSE(Enabled(32806));  // several objects do not rotate
    view.OnCommand(32805);
    EXPECT_NE(Overlay(view).m_pBmpTmpCache, nullptr);  // the cached image is made again
    view.OnCommand(ID_TOOL_SELECT);
    const std::vector<CQarnObj*> wires = Live(QARN_WIRE);
    ASSERT_EQ(wires.size(), 2u);
    auto minX = [](CQarnObj* w) { return std::min(w->GetP1().x, w->GetP2().x); };
    auto maxX = [](CQarnObj* w) { return std::max(w->GetP1().x, w->GetP2().x); };
    CQarnObj* longer = maxX(wires[0]) - minX(wires[0]) == 100 ? wires[0] : wires[1];
    CQarnObj* shorter = longer == wires[0] ? wires[1] : wires[0];
    EXPECT_EQ(maxX(shorter), maxX(longer));
    EXPECT_EQ(minX(shorter), minX(longer) + 50);
}

TEST_F(EditTest, MoveToAPageFixesTheSelectionThere) {
    CQarnView& view = MakeView(400, 300);
    AddWire({100, 100}, {200, 100});
    Select({150, 100});
    ASSERT_TRUE(view.OnCommand(ID_EDIT_LAYER0 + 3));
    EXPECT_EQ(m_doc.GetTmpFlags(), 0);
    ASSERT_EQ(Live(QARN_WIRE).size(), 1u);
    EXPECT_EQ(Live(QARN_WIRE)[0]->GetLayer(), 3);
    EXPECT_FALSE(Options(view).m_bLayerMoving);
}

TEST_F(EditTest, AttributeDeleteAndInversionActOnTheFloatingObject) {
    CQarnView& view = MakeView(400, 300);
    m_services.dialogs = &m_host.dialogs;
    auto label = std::make_unique<CQarnLabel>();
    label->SetP1({100, 100});
    label->SetText("A");
    ASSERT_TRUE(m_doc.AddData(std::move(label)));
    {
        CQarnView::CClientDC dc(view);
        view.DrawTmp(dc, &m_doc, DRAW_XOR, true);
        view.DrawSelectFrame(dc, &m_doc, true);
    }
    // Cancelled: nothing changes, the frame comes back.
    view.OnCommand(32793);
    EXPECT_EQ(*static_cast<CQarnLabel*>(m_doc.GetTmpObj())->GetText(), "A");
    EXPECT_TRUE(Overlay(view).m_bSelectFrameShown);
    // A longer name: the floating area grows with it.
    m_host.dialogs.labels = {{true, "CLOCK"}};
    view.OnCommand(32793);
    EXPECT_EQ(*static_cast<CQarnLabel*>(m_doc.GetTmpObj())->GetText(), "CLOCK");
    EXPECT_EQ(m_doc.GetTmpArea(), m_doc.GetTmpObj()->GetArea());
    EXPECT_TRUE(Overlay(view).m_bTmpShown && Overlay(view).m_bSelectFrameShown);
    EXPECT_EQ(m_host.dialogs.presets, (std::vector<std::string>{"A", "A"}));
    m_services.dialogs = nullptr;

    // The tool bar's delete button deletes as the menu item does.
    view.OnCommand(ID_EDIT_DELETE_BUTTON);
    EXPECT_EQ(m_doc.GetTmpFlags(), 0);
    EXPECT_FALSE(Overlay(view).m_bTmpShown || Overlay(view).m_bSelectFrameShown);

    // Logic inversion binds the part to its inverted entry.
    auto part = std::make_unique<CQarnPart>();
    part->SetGeometryFromEntry(FindPart("74LS04"), 0, false);
    part->SetP1({200, 200});
    CQarnPart* floating = part.get();
    ASSERT_TRUE(m_doc.AddData(std::move(part)));
    ASSERT_TRUE(Enabled(32831));
    view.OnCommand(32831);
    EXPECT_EQ(floating->GetPartIndex(), FindPart("74LS04I"));
    EXPECT_TRUE(Overlay(view).m_bTmpShown);
}

// The comment's visible text names a file beside the drawing; only an existing regular file
// that is not a program goes to the desktop.
TEST_F(EditTest, CommentFileOpensOnlyExistingPlainFilesBesideTheDrawing) {
    CQarnView& view = MakeView(400, 300);
    const std::string folder = m_temp.Path() + "drw/";
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((folder + "dir").c_str(), 0755), 0);
    ASSERT_TRUE(platform::fs::WriteFile(folder + "notes.txt", "x"));
    ASSERT_TRUE(platform::fs::WriteFile(folder + "tool.sh", "#!/bin/sh\n"));
    ASSERT_EQ(::chmod((folder + "tool.sh").c_str(), 0755), 0);
    m_host.path = folder + "a.drw";
    struct Case {
        const char* text;
        bool opens;
    } const cases[] = {
        {"notes.txt", true},    {"notes.txt&!:12,400,0,128,49,Gothic", true},
        {"missing.txt", false}, {"tool.sh", false},
        {"dir", false},
    };
    for (const Case& c : cases) {
        m_host.opened.clear();
        m_host.messages.clear();
        auto comment = std::make_unique<CQarnComment>();
        comment->SetP1({100, 100});
        comment->SetText(c.text);
        ASSERT_TRUE(m_doc.AddData(std::move(comment)));
        ASSERT_TRUE(Enabled(32833));
        view.OnCommand(32833);
        if (c.opens) {
            EXPECT_EQ(m_host.opened, std::vector<std::string>{folder + "notes.txt"}) << c.text;
            EXPECT_TRUE(m_host.messages.empty()) << c.text;
        } else {
            EXPECT_TRUE(m_host.opened.empty()) << c.text;
            EXPECT_EQ(m_host.messages,
                      std::vector<std::string>{"ｺﾒﾝﾄ値の名前のﾌｧｲﾙのｵｰﾌﾟﾝに失敗しました"});
        }
        m_doc.DelTmpData();
    }
}

}  // namespace

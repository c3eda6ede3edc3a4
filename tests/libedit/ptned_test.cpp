// The pattern dialog and its small dialogs: the combo box, the pattern commands, the checks of
// names and sizes and their messages, the menu state and closing.
#include "libedit/ptned.h"

#include <gtest/gtest.h>

#include "drawing/qarnclip.h"
#include "libedit/ptndialogs.h"
#include "platform/raster/dib.h"
#include "tests/libedit/libedittest.h"

using libedit::Answer;
using libedit::EButton;
using libedit::test::CDlgFixture;
using libedit::test::CScriptHost;

namespace {

std::vector<std::string> Texts(const CPtnEd& d) {
    std::vector<std::string> out;
    for (const auto& item : d.Items()) out.push_back(item.text);
    return out;
}

class PtnEdTest : public CDlgFixture {
protected:
    // A pattern of the library, appended as a reader would.
    CPtnData* AddPattern(const std::string& name, int width, int height) {
        return &libedit::test::AddPattern(dlg.Library(), name, width, height);
    }
    // Runs the pattern dialog with `script`; true when it reported a change.
    void RunDialog(std::function<void(CPtnEd&)> script) {
        host.patternEditor = std::move(script);
        dlg.Library().m_bModified = 0;
        ASSERT_TRUE(dlg.OnCommand(ID_LIB_EDIT_PATTERN));
    }
};

TEST(PatternNames, RnPtnChecksChangedNames) {
    CScriptHost host;
    CDvoData library;
    library.m_Patterns.push_back(std::make_unique<CPtnData>());
    library.m_Patterns.back()->m_strName = "NEW_0";
    // An empty name opens as the first free "NEW_" name.
    CRnPtn fresh(library);
    fresh.OnInitDialog();
    EXPECT_EQ(fresh.m_strName, "NEW_1");
    EXPECT_EQ(fresh.Caption(), "パターン名");

    struct Case {
        const char* typed;
        const char* message;  // nullptr: accepted
    };
    const Case cases[] = {
        {"DIP", nullptr},
        {"A B", "A B は有効なパターン名ではありません"},
        {"ABCDEFGHI", "ABCDEFGHI は有効なパターン名ではありません"},
        {"{X}", "{X} は有効なパターン名ではありません"},
        {"NEW_0", "パターン名 NEW_0 は既に存在しています"},
        {"NEW_1", nullptr},  // the name it opened with, unchecked
    };
    for (const Case& c : cases) {
        host.messages.clear();
        fresh.m_strName = c.typed;
        EXPECT_EQ(fresh.OnOK(host), c.message == nullptr) << c.typed;
        EXPECT_EQ(host.messages,
                  c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    }
    // The edit takes eight bytes at most.
    EXPECT_TRUE(CRnPtn::EditText("", "ABCDEFGH"));
    EXPECT_FALSE(CRnPtn::EditText("ABCDEFGH", "ABCDEFGHI"));
}

TEST(PatternSizes, PtnSizeChecksAndSizes) {
    struct Case {
        const char* x;
        const char* y;
        const char* message;  // nullptr: accepted
        int width, height;    // after OK
    };
    // The pattern is 25 x 21 dots, shown as 2 x 2 grid steps.
    const Case cases[] = {
        {"2", "2", nullptr, 25, 21},  // unchanged: the pattern keeps its own size
        {"1", "3", nullptr, 11, 31},
        {"20", "15", nullptr, 201, 151},  // (208 / 8) x 151 = 3926 bytes
        {"0", "2", "パターンのサイズに0は指定できません", 25, 21},
        {"2", "", "パターンのサイズに0は指定できません", 25, 21},
        {"-1", "2", "パターンのサイズに負の値は指定できません", 25, 21},
        {"21", "2", "パターンのXサイズは20以下でなければなりません", 25, 21},
        {"20", "16", "パターンのサイズが大きすぎます", 25, 21},  // 26 x 161 = 4186
        // Rows count whole bytes, not 16-bit words: 5 x 57 is (58 / 8) x 571 = 3997 bytes.
        {"5", "57", nullptr, 51, 571},
        {"6", "50", "パターンのサイズが大きすぎます", 25, 21},  // 8 x 501 = 4008
        {"4", "67", "パターンのサイズが大きすぎます", 25, 21},  // 6 x 671 = 4026
    };
    for (const Case& c : cases) {
        CScriptHost host;
        CPtnSize size;
        size.m_nWidth = 25;
        size.m_nHeight = 21;
        size.OnInitDialog();
        EXPECT_EQ(size.m_strEditX, "2");
        EXPECT_EQ(size.m_strEditY, "2");
        size.m_strEditX = c.x;
        size.m_strEditY = c.y;
        EXPECT_EQ(size.OnOK(host), c.message == nullptr) << c.x << " " << c.y;
        EXPECT_EQ(host.messages,
                  c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        EXPECT_EQ(size.m_nWidth, c.width) << c.x << " " << c.y;
        EXPECT_EQ(size.m_nHeight, c.height) << c.x << " " << c.y;
    }
    // The edits take two characters: digits and a leading minus sign.
    EXPECT_TRUE(CPtnSize::EditText("", "-1"));
    EXPECT_TRUE(CPtnSize::EditText("", "20"));
    EXPECT_FALSE(CPtnSize::EditText("20", "201"));
    EXPECT_FALSE(CPtnSize::EditText("", "1-"));
    EXPECT_FALSE(CPtnSize::EditText("", "x"));
}

TEST_F(PtnEdTest, NewPatternsAreListedSortedAt21Dots) {
    OpenSmall();
    host.names = {"ZED", "DIP"};
    RunDialog([&](CPtnEd& d) {
        EXPECT_TRUE(d.Items().empty());
        EXPECT_EQ(d.Editor().GetPattern(), nullptr);
        ASSERT_TRUE(d.OnCommand(ID_PTN_NEW));
        ASSERT_TRUE(d.OnCommand(ID_PTN_NEW));
        EXPECT_EQ(Texts(d), (std::vector<std::string>{"2x2  DIP", "2x2  ZED"}));
        EXPECT_EQ(d.GetCurSel(), 0);
        const CPtnData* dip = d.Editor().GetPattern();
        ASSERT_TRUE(dip);
        EXPECT_EQ(dip->m_strName, "DIP");
        EXPECT_EQ(dip->m_nWidth, 21);
        EXPECT_EQ(dip->m_nHeight, 21);
        EXPECT_EQ(dip->m_Bitmap, std::vector<unsigned char>(84, 0));
    });
    EXPECT_EQ(host.captions, (std::vector<std::string>{"新しいパターン", "新しいパターン"}));
    ASSERT_EQ(dlg.Library().m_Patterns.size(), 2u);
    EXPECT_EQ(dlg.Library().m_Patterns[0]->m_strName, "ZED");  // the library's own order
    EXPECT_TRUE(dlg.Library().m_bModified);
}

TEST_F(PtnEdTest, OpensOnTheShownPartsPattern) {
    OpenSmall();
    AddPattern("AAA", 31, 21);
    CPtnData* dip = AddPattern("DIP", 31, 21);
    dlg.List().GetItemData(0)->m_pPattern = dip;  // IC1
    RunDialog([&](CPtnEd& d) {
        EXPECT_EQ(Texts(d), (std::vector<std::string>{"3x2  AAA", "3x2  DIP"}));
        EXPECT_EQ(d.GetCurSel(), 1);
        EXPECT_EQ(d.Editor().GetPattern(), dip);
        d.OnSelChange(0);
        EXPECT_EQ(d.Editor().GetPattern()->m_strName, "AAA");
    });
    // Nothing was changed.
    EXPECT_FALSE(dlg.Library().m_bModified);
}

TEST_F(PtnEdTest, RenameAndResize) {
    OpenSmall();
    CPtnData* p = AddPattern("BBB", 21, 21);
    AddPattern("CCC", 21, 21);
    for (auto [x, y] : {std::pair{0, 0}, {10, 10}, {12, 0}, {20, 20}}) p->SetDot(x, y, true);
    // Renamed to its own name: still a change.
    host.names = {"BBB"};
    RunDialog([&](CPtnEd& d) { ASSERT_TRUE(d.OnCommand(ID_PTN_RENAME)); });
    EXPECT_TRUE(dlg.Library().m_bModified);
    host.names = {"DDD"};
    host.sizes = {{"1", "3"}};
    RunDialog([&](CPtnEd& d) {
        ASSERT_TRUE(d.OnCommand(ID_PTN_RENAME));
        EXPECT_EQ(Texts(d), (std::vector<std::string>{"2x2  CCC", "2x2  DDD"}));
        EXPECT_EQ(d.GetCurSel(), 1);
        // A pen dot, then 2 x 2 -> 1 x 3 keeps the top-left 11 x 21 dots.
        d.OnCommand(ID_PTN_TOOL_PEN);
        d.Editor().OnSize(300, 300);
        d.Editor().OnButtonDown(EButton::Left, 22 + 5 * 5, 22);
        d.Editor().OnButtonUp(EButton::Left, 22 + 5 * 5, 22);
        ASSERT_TRUE(d.OnCommand(ID_PTN_RESIZE));
        EXPECT_EQ(Texts(d), (std::vector<std::string>{"1x3  DDD", "2x2  CCC"}));
        EXPECT_EQ(d.GetCurSel(), 0);
        EXPECT_FALSE(d.Editor().CanUndo());
    });
    EXPECT_EQ(p->m_strName, "DDD");
    EXPECT_EQ(p->m_nWidth, 11);
    EXPECT_EQ(p->m_nHeight, 31);
    ASSERT_EQ(p->m_Bitmap.size(), 31u * 2);
    std::string dots;
    for (int y = 0; y < 31; ++y)
        for (int x = 0; x < 11; ++x)
            if (p->GetDot(x, y)) dots += std::to_string(x) + "," + std::to_string(y) + " ";
    EXPECT_EQ(dots, "0,0 5,0 10,10 ");
    // Padding bits after the 11th dot stay clear.
    for (int y = 0; y < 31; ++y) EXPECT_EQ(p->m_Bitmap[2 * y + 1] & 0x1F, 0);

    // OK without a change keeps a 25-dot pattern as it is.
    p->m_nWidth = 25;
    p->m_nHeight = 21;
    p->Allocate();
    p->SetDot(24, 20, true);
    host.sizes = {{"2", "2"}};
    RunDialog([&](CPtnEd& d) {
        ASSERT_EQ(Texts(d), (std::vector<std::string>{"2x2  CCC", "2x2  DDD"}));
        d.OnSelChange(1);
        ASSERT_EQ(d.Editor().GetPattern(), p);
        ASSERT_TRUE(d.OnCommand(ID_PTN_RESIZE));
    });
    EXPECT_EQ(p->m_nWidth, 25);
    EXPECT_TRUE(p->GetDot(24, 20));
    EXPECT_FALSE(dlg.Library().m_bModified);
}

TEST_F(PtnEdTest, APatternInUseIsNotDeleted) {
    OpenSmall();
    CPtnData* used = AddPattern("USED", 31, 21);
    AddPattern("A", 21, 21);
    AddPattern("B", 21, 21);
    dlg.List().GetItemData(0)->m_pPattern = used;  // IC1, also named IC2
    RunDialog([&](CPtnEd& d) {
        ASSERT_EQ(Texts(d), (std::vector<std::string>{"2x2  A", "2x2  B", "3x2  USED"}));
        d.OnSelChange(2);
        ASSERT_TRUE(d.OnCommand(ID_PTN_DELETE));
        EXPECT_EQ(host.usedPatterns, (std::vector<std::vector<std::string>>{{"IC1", "IC2"}}));
        EXPECT_TRUE(host.messages.empty());
        EXPECT_EQ(d.Items().size(), 3u);
        // An unused pattern: asked; No keeps it.
        d.OnSelChange(1);
        host.answers = {Answer::No, Answer::Yes};
        ASSERT_TRUE(d.OnCommand(ID_PTN_DELETE));
        EXPECT_EQ(d.Items().size(), 3u);
        ASSERT_TRUE(d.OnCommand(ID_PTN_DELETE));
        EXPECT_EQ(host.messages, (std::vector<std::string>{"作業中のパターンを削除します",
                                                           "作業中のパターンを削除します"}));
        // The line at the same place is edited next.
        EXPECT_EQ(Texts(d), (std::vector<std::string>{"2x2  A", "3x2  USED"}));
        EXPECT_EQ(d.GetCurSel(), 1);
        EXPECT_EQ(d.Editor().GetPattern(), used);
    });
    EXPECT_EQ(dlg.Library().m_Patterns.size(), 2u);
    EXPECT_TRUE(dlg.Library().m_bModified);
}

TEST_F(PtnEdTest, DeletingTheLastPatternLeavesNothingToEdit) {
    OpenSmall();
    AddPattern("ONE", 21, 21);
    RunDialog([&](CPtnEd& d) {
        ASSERT_TRUE(d.OnCommand(ID_PTN_DELETE));
        EXPECT_TRUE(d.Items().empty());
        EXPECT_EQ(d.GetCurSel(), -1);
        EXPECT_EQ(d.Editor().GetPattern(), nullptr);
        // Without a pattern only a new pattern is offered.
        for (int id : {ID_PTN_RENAME, ID_PTN_RESIZE, ID_PTN_DELETE, ID_PTN_ZOOM_IN, ID_PTN_ZOOM_OUT,
                       ID_PTN_PASTE, ID_PTN_UNDO})
            EXPECT_FALSE(d.IsCommandEnabled(id)) << id;
        EXPECT_TRUE(d.IsCommandEnabled(ID_PTN_NEW));
    });
    EXPECT_TRUE(dlg.Library().m_Patterns.empty());
}

TEST_F(PtnEdTest, EditingCommandsAndTheirMenuState) {
    OpenSmall();
    CPtnData* p = AddPattern("P", 21, 21);
    RunDialog([&](CPtnEd& d) {
        CPEditor& ed = d.Editor();
        ed.OnSize(300, 300);
        EXPECT_EQ(d.PressedTool(), ID_PTN_TOOL_SELECT);
        EXPECT_FALSE(d.IsCommandEnabled(ID_PTN_UNDO));
        EXPECT_FALSE(d.IsCommandEnabled(ID_PTN_PASTE));  // no picture on the clipboard
        ASSERT_TRUE(d.OnCommand(ID_PTN_TOOL_LINE));
        EXPECT_EQ(d.PressedTool(), ID_PTN_TOOL_LINE);
        ed.OnButtonDown(EButton::Left, 22, 22);
        ed.OnMouseMove(22 + 5 * 4, 22);
        ed.OnButtonUp(EButton::Left, 22 + 5 * 4, 22);
        EXPECT_TRUE(d.IsCommandEnabled(ID_PTN_UNDO));
        // Cut, copy and delete need a floating selection and the select tool.
        EXPECT_FALSE(d.IsCommandEnabled(ID_PTN_COPY));
        ASSERT_TRUE(d.OnCommand(ID_PTN_TOOL_SELECT));
        ed.OnButtonDown(EButton::Left, 22, 22);
        ed.OnMouseMove(22 + 5 * 2, 22 + 5 * 2);
        ed.OnButtonUp(EButton::Left, 22 + 5 * 2, 22 + 5 * 2);
        for (int id : {ID_PTN_CUT, ID_PTN_COPY, ID_PTN_CLEAR})
            EXPECT_TRUE(d.IsCommandEnabled(id)) << id;
        ASSERT_TRUE(d.OnCommand(ID_PTN_CUT));
        EXPECT_FALSE(ed.HasFloating());
        EXPECT_TRUE(d.IsCommandEnabled(ID_PTN_PASTE));
        // The pasted dots float at the top left; the tool bar shows the select tool.
        ASSERT_TRUE(d.OnCommand(ID_PTN_TOOL_PEN));
        ASSERT_TRUE(d.OnCommand(ID_PTN_PASTE));
        EXPECT_EQ(d.PressedTool(), ID_PTN_TOOL_SELECT);
        ASSERT_TRUE(ed.HasFloating());
        // The guide and zoom.
        ASSERT_TRUE(d.OnCommand(ID_PTN_GUIDE));
        EXPECT_TRUE(ed.GetGuide());
        EXPECT_FALSE(ed.HasFloating());  // merged by the redraw
        ASSERT_TRUE(d.OnCommand(ID_PTN_ZOOM_OUT));
        EXPECT_EQ(ed.GetZoom(), 1);
        ASSERT_TRUE(d.OnCommand(ID_PTN_ZOOM_IN));
        EXPECT_EQ(ed.GetZoom(), 5);
        // Undo goes back to before the paste: the cut dots are gone, the rest of the line
        // stays.
        ASSERT_TRUE(d.OnCommand(ID_PTN_UNDO));
    });
    std::string row;
    for (int x = 0; x < 6; ++x) row += p->GetDot(x, 0) ? '#' : '.';
    EXPECT_EQ(row, "...##.");
    EXPECT_TRUE(dlg.Library().m_bModified);
}

}  // namespace

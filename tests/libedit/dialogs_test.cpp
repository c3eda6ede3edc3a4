// The name rules, the name dialogs and the attribute dialog: what OK accepts and refuses, and
// how the attribute dialog lists and chooses patterns.
#include <gtest/gtest.h>

#include <string>

#include "libedit/dvoattb.h"
#include "libedit/namerules.h"
#include "libedit/rename.h"
#include "libstore/dvodata.h"
#include "platform/text/cp932.h"
#include "tests/libedit/libedittest.h"

using libedit::test::CScriptHost;
using platform::text::Sjis;

namespace {

// Each case pairs one name with what the part check and the pattern check must return. Read
// together, the cases show that a part name may reach 50 characters and a pattern name only 8.
// Spaces, tabs, braces and the Shift JIS name fail both checks, while punctuation such as "!~"
// passes both.
TEST(NameRules, PartAndPatternNames) {
    struct Case {
        std::string name;
        bool part;
        bool pattern;
    };
    const Case cases[] = {
        {"74HC00", true, true},
        {"A", true, true},
        {std::string(8, 'P'), true, true},
        {std::string(9, 'P'), true, false},
        {std::string(50, 'N'), true, false},
        {std::string(51, 'N'), false, false},
        {"", false, false},
        {"A B", false, false},
        {"A{", false, false},
        {"}", false, false},
        {"!~", true, true},
        {"A\t", false, false},
        {Sjis("抵抗"), false, false},
    };
    for (const Case& c : cases) {
        // The name is streamed into each failure so the failing case can be identified.
        EXPECT_EQ(IsValidPartName(c.name), c.part) << c.name;
        EXPECT_EQ(IsValidPatternName(c.name), c.pattern) << c.name;
    }
}

// New names fill the lowest gap in the numbering rather than counting on from the highest name in
// use.
TEST(NameRules, NewNamesTakeTheFirstFreeNumber) {
    CScriptHost host;
    CColList list(host, nullptr);
    // An empty list gives number 0.
    EXPECT_EQ(MakeNewPartName(list), "NEWNAME0");
    list.InsertItem(-1, "NEWNAME0", nullptr);
    list.InsertItem(-1, "NEWNAME2", nullptr);
    // With NEWNAME0 and NEWNAME2 taken, the gap at 1 is chosen, not 3.
    EXPECT_EQ(MakeNewPartName(list), "NEWNAME1");
    EXPECT_FALSE(IsPartNameFree(list, "NEWNAME2"));
    EXPECT_TRUE(IsPartNameFree(list, "newname2"));  // compared exactly

    CDvoData library;
    for (const char* n : {"NEW_0", "NEW_2"}) {
        library.m_Patterns.push_back(std::make_unique<CPtnData>());
        library.m_Patterns.back()->m_strName = n;
    }
    // NEW_0 and NEW_2 are taken, so NEW_1 is given out, the same rule as for part names.
    EXPECT_EQ(MakeNewPatternName(library), "NEW_1");
    EXPECT_FALSE(IsPatternNameFree(library, "NEW_2"));
    // When the first thousand are taken, the count goes on: no name in use is given out.
    for (int n = 1; n < 1000; ++n) {
        // NEW_2 is already present, so it is skipped to keep the names unique.
        if (n == 2) continue;
        library.m_Patterns.push_back(std::make_unique<CPtnData>());
        library.m_Patterns.back()->m_strName = "NEW_" + std::to_string(n);
    }
    // All 1000 numbers from 0 to 999 are in use, so the count passes three digits.
    EXPECT_EQ(MakeNewPatternName(library), "NEW_1000");
}

TEST(NameDialogs, OkChecksTheNameAgainstTheRulesAndTheList) {
    CScriptHost host;
    CColList list(host, nullptr);
    list.InsertItem(-1, "R1", nullptr);
    list.InsertItem(-1, "R2", nullptr);
    // The dialog checks names against this list, which holds R1 and R2.
    CRename1 dialog(&list);
    dialog.m_strName = "R1";
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.Caption(), "部品名");
    EXPECT_TRUE(dialog.OnOK(host));  // its own name: no duplicate check
    dialog.m_strName = "R2";
    // R2 belongs to another entry, so OK refuses it and reports it as a duplicate.
    EXPECT_FALSE(dialog.OnOK(host));
    dialog.m_strName = "R 3";
    // The space breaks the name rules, which gives the second message.
    EXPECT_FALSE(dialog.OnOK(host));
    dialog.m_strName = "R3";
    EXPECT_TRUE(dialog.OnOK(host));
    // Only the two refusals add messages, in call order; accepted names add none.
    EXPECT_EQ(host.messages, (std::vector<std::string>{"部品名 R2 は既に存在しています",
                                                       "R 3 は有効な部品名ではありません"}));
    // The edit turns letters to upper case and holds at most 50 bytes.
    EXPECT_EQ(CNameDialog::EditText("", "ic-7a"), "IC-7A");
    // At 51 bytes the filter returns nullopt, and the edit keeps its old text.
    EXPECT_EQ(CNameDialog::EditText("", std::string(51, 'a')), std::nullopt);
    // CRename takes its caption from m_strCaption, while CRename1 sets its own in OnInitDialog.
    CRename named(&list);
    named.m_strCaption = "新しい部品";
    EXPECT_EQ(named.Caption(), "新しい部品");
}

// Four patterns with dot sizes 31 x 21, 41 x 41, 31 x 21 and 35 x 25; the dialog lists them as
// 3x2, 4x4, 3x2 and 3x2.
class AttbTest : public ::testing::Test {
protected:
    AttbTest() : dialog(host) {
        for (auto [name, w, h] : std::vector<std::tuple<const char*, int, int>>{
                 {"NAND", 31, 21}, {"BIG", 41, 41}, {"AND", 31, 21}, {"and2", 35, 25}}) {
            patterns.push_back(std::make_unique<CPtnData>());
            patterns.back()->m_strName = name;
            patterns.back()->m_nWidth = w;
            patterns.back()->m_nHeight = h;
            patterns.back()->Allocate();
        }
        // The dialog only points at this vector, which lives in the fixture.
        dialog.m_pPatterns = &patterns;
        dialog.m_strPrefix = "IC";
    }
    CScriptHost host;
    std::vector<std::unique_ptr<CPtnData>> patterns;
    // Members are declared in this order so host and patterns are built before dialog, which takes
    // host in its initialiser, and are destroyed after it.
    CDvoAttb dialog;
};

TEST_F(AttbTest, PatternLinesAndTheUsePatternBox) {
    dialog.m_nX = 3;
    dialog.m_nY = 2;
    dialog.m_pPattern = patterns[0].get();  // NAND
    // OnInitDialog builds m_Lines from the patterns and selects the line of the current pattern.
    dialog.OnInitDialog();
    std::vector<std::string> lines;
    for (const auto& l : dialog.m_Lines) lines.push_back(l.text);
    // Sorted by their text without regard to case.
    EXPECT_EQ(lines, (std::vector<std::string>{"3x2  AND", "3x2  and2", "3x2  NAND", "4x4  BIG"}));
    EXPECT_TRUE(dialog.m_bUsePattern);
    // NAND sorts third, after AND and and2, so its line is index 2.
    EXPECT_EQ(dialog.m_nSelLine, 2);
    EXPECT_EQ(dialog.m_Preview.GetPattern(), patterns[0].get());
    // Ticking the box on a 3 x 2 part picks the first 3 x 2 line: AND.
    dialog.OnUsePattern(false);
    // Unticking the box clears both the selected line and the preview.
    EXPECT_EQ(dialog.m_nSelLine, -1);
    EXPECT_EQ(dialog.m_Preview.GetPattern(), nullptr);
    dialog.OnUsePattern(true);
    EXPECT_EQ(dialog.m_nSelLine, 0);
    EXPECT_EQ(dialog.m_Preview.GetPattern(), patterns[2].get());
    // No line of the typed size: nothing selected, the preview stays.
    dialog.m_strEditX = "7";
    dialog.OnUsePattern(true);
    EXPECT_EQ(dialog.m_nSelLine, -1);
    EXPECT_EQ(dialog.m_Preview.GetPattern(), patterns[2].get());
    dialog.OnPatternSelChange(3);
    ASSERT_TRUE(dialog.OnOK(host));
    EXPECT_EQ(dialog.m_pPattern, patterns[1].get());
    EXPECT_EQ(dialog.m_nX, 7);
}

// The cases put several fields wrong at once to show the order of the checks: X, then Y, then
// blocks, then the prefix. Only the first wrong field is reported.
TEST_F(AttbTest, OkReportsTheFirstWrongField) {
    struct Case {
        const char* x;
        const char* y;
        const char* blocks;
        std::string prefix;
        const char* message;  // nullptr: accepted
    };
    const Case cases[] = {
        {"0", "2", "1", "U", "Xサイズは1～255でなければなりません"},
        {"256", "2", "1", "U", "Xサイズは1～255でなければなりません"},
        {"", "2", "1", "U", "Xサイズは1～255でなければなりません"},
        {"99999999999", "0", "0", "", "Xサイズは1～255でなければなりません"},
        {"255", "0", "0", "", "Yサイズは1～255でなければなりません"},
        {"255", "255", "256", "", "ブロック数は1～255でなければなりません"},
        {"1", "1", "1", "", "参照名記号が入っていません。"},
        {"1", "1", "1", "I C", "参照名記号にｽﾍﾟｰｽは使えません。"},
        {"1", "1", "1", "R:", "参照名記号に「:」と「,」は使えません。"},
        {"1", "1", "1", "R,1", "参照名記号に「:」と「,」は使えません。"},
        {"255", "1", "255", Sjis("抵抗"), nullptr},
    };
    for (const Case& c : cases) {
        // Messages are cleared so each case compares only its own messages.
        host.messages.clear();
        // Each case starts from a fresh OnInitDialog before its edits are typed.
        dialog.OnInitDialog();
        dialog.m_strEditX = c.x;
        dialog.m_strEditY = c.y;
        dialog.m_strEditBlocks = c.blocks;
        dialog.m_strEditPrefix = c.prefix;
        const bool ok = dialog.OnOK(host);
        EXPECT_EQ(ok, c.message == nullptr) << c.x << " " << c.y << " " << c.blocks;
        if (c.message) {
            EXPECT_EQ(host.messages, std::vector<std::string>{c.message});
        }
    }
    // Only the last case is accepted, so these values come from it.
    EXPECT_EQ(dialog.m_nX, 255);
    EXPECT_EQ(dialog.m_nBlocks, 255);
    EXPECT_EQ(dialog.m_strPrefix, Sjis("抵抗"));
    // No pattern is set or chosen in this test, so OK leaves the part without one.
    EXPECT_EQ(dialog.m_pPattern, nullptr);
}

TEST(AttbEdits, PrefixCountsShiftJisBytes) {
    EXPECT_EQ(CDvoAttb::PrefixText("", "ic"), "IC");
    // Eight two-byte Shift JIS characters make 16 bytes and are accepted; adding R reaches 17,
    // which is refused.
    EXPECT_EQ(CDvoAttb::PrefixText("", Sjis("抵抗器抵抗器抵抗") + "R"), std::nullopt);  // 17 bytes
    EXPECT_EQ(CDvoAttb::PrefixText("", Sjis("抵抗器抵抗器抵抗")), Sjis("抵抗器抵抗器抵抗"));
    EXPECT_EQ(CDvoAttb::DigitsText("", "12"), "12");
    // The digits filter refuses any text with a non-digit.
    EXPECT_EQ(CDvoAttb::DigitsText("", "1a"), std::nullopt);
}

}  // namespace

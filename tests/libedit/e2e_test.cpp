// End to end: a part made in the library editor, saved in both forms, reads the same in the
// schematic editor's library reader and in the net tools' loader.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "drawing/partlib.h"
#include "libedit/dvodlg.h"
#include "nettools/core/partlib.h"
#include "tests/libedit/libedittest.h"

using libedit::EKey;
using libedit::SFileChoice;
using libedit::test::CDlgFixture;
using libedit::test::CEditorFolder;
using libedit::test::CScriptHost;
using libedit::test::Fixture;
using libedit::test::ListText;

namespace {

// One line per name: name, size, blocks, then each pin as side letter and position, marks
// (C clock, N negation, S short), its name with "~" before an overlined character, and its
// numbers ("+" shown, "-" hidden, "." none).
std::string Line(const std::string& name, int x, int y, int blocks) {
    return name + " " + std::to_string(x) + "x" + std::to_string(y) + " b" + std::to_string(blocks);
}

std::string Pin(std::uint32_t status, const std::string& pinName,
                const std::vector<const std::string*>& numbers) {
    std::string out = " [";
    out += "LTRB"[(status >> 16) & 3];
    out += std::to_string(status & 0xFF);
    if (status & 0x40000000u) out += 'C';
    if (status & 0x80000000u) out += 'N';
    if (status & 0x10000000u) out += 'S';
    out += ' ';
    for (char c : pinName) {
        if (static_cast<unsigned char>(c) & 0x80) out += '~';
        out += static_cast<char>(c & 0x7F);
    }
    for (const std::string* n : numbers) out += ' ' + (n ? *n : std::string("."));
    return out + "]";
}

std::string DrawingDump(const std::string& path) {
    CPartLib lib;
    if (lib.ReadLibraryName(path, true) != 1) return "<unreadable>";
    std::string out;
    for (int i = 0; i < lib.GetCount(); ++i) {
        const CPartIndex* e = lib.GetPartIndex(i);
        out += Line(e->GetName(), e->GetSize().cx, e->GetSize().cy, e->GetBlock());
        for (int p = 0; p < e->GetPinCount(); ++p) {
            std::vector<const std::string*> numbers;
            for (int b = 0; b < e->GetBlock(); ++b) numbers.push_back(e->GetPinNum(p, b));
            out += Pin(e->GetPinStatus(p), *e->GetPinName(p), numbers);
        }
        out += '\n';
    }
    return out;
}

std::string NetToolsDump(const std::string& path) {
    nettools::CPartLib lib;
    if (!lib.ReadLibraryName(path, nettools::ECodeGeneration::B)) return "<unreadable>";
    std::string out;
    for (int i = 0; i < lib.GetCount(); ++i) {
        const nettools::CPartIndex* e = lib.GetPartIndex(i);
        const int blocks = e->GetBody()->m_blocks;
        out += Line(e->GetName(), e->GetSizeX(), e->GetSizeY(), blocks);
        for (int p = 0; p < e->GetPinCount(); ++p) {
            std::vector<const std::string*> numbers;
            for (int b = 0; b < blocks; ++b) numbers.push_back(e->GetPinNum(p, b));
            out += Pin(e->GetPinStatus(p), *e->GetPinName(p), numbers);
        }
        out += '\n';
    }
    return out;
}

class EndToEnd : public CDlgFixture {
protected:
    // Puts a pin at the cursor: shape, name on block 1, then each block's number.
    void PutPin(int shape, const std::string& name, bool hide, std::vector<std::string> numbers) {
        dlg.OnShape(shape);
        dlg.SetPinNameField(name);
        dlg.SetHideField(hide);
        for (std::size_t b = 0; b < numbers.size(); ++b) {
            dlg.OnBlockSpin(static_cast<int>(b) + 1);
            dlg.SetPinNumberField(numbers[b]);
        }
        ASSERT_TRUE(dlg.OnCommand(ID_LIB_UPDATE_PIN));
        dlg.OnBlockSpin(1);
    }
    void Key(EKey key, int times = 1) {
        for (int i = 0; i < times; ++i) dlg.View().OnKeyDown(key);
    }
};

TEST_F(EndToEnd, TwoBlockPartReadsTheSameEverywhere) {
    const std::string lb3 = folder / "LIB/small.LB3";
    ASSERT_TRUE(platform::fs::CopyFile(Fixture("small.LB3"), lb3));
    ASSERT_TRUE(dlg.OpenLibrary(lb3));

    // DUAL: 4 x 3, two blocks, prefix IC.
    host.names = {"DUAL"};
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_NEW_PART));
    host.attributes = [](CDvoAttb& d) {
        d.m_strEditX = "4";
        d.m_strEditY = "3";
        d.m_strEditBlocks = "2";
        d.m_strEditPrefix = "IC";
    };
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_ATTRIBUTES));
    // Left 0: D, 1 and 11. Left 1: a clock pin CLK with hidden numbers 2 and 12.
    PutPin(CDvoDlg::kShapeNormal, "D", false, {"1", "11"});
    Key(EKey::Down);
    PutPin(CDvoDlg::kShapeClock, "CLK", true, {"2", "12"});
    // Top 1: a negation pin with its whole name overlined. Right 2: Q.
    Key(EKey::Up, 2);
    Key(EKey::Right);
    PutPin(CDvoDlg::kShapeNegation, "\\C\\L\\R", false, {"3", "13"});
    Key(EKey::Right, 4);  // along the top and round the corner to right 0
    Key(EKey::Down, 2);
    PutPin(CDvoDlg::kShapeNormal, "Q", false, {"4", "14"});
    // An alias, made above DUAL and dragged to the end of the list.
    host.names = {"DUAL2"};
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_NEW_ALIAS));
    ASSERT_EQ(ListText(dlg.List()), "DUAL2 DUAL= IC1 IC2= R");
    const int lh = dlg.List().GetLineHeight();
    dlg.List().OnLButtonDown(5, 2);
    dlg.List().OnMouseMove(5, 5 * lh + 2);
    dlg.List().OnLButtonUp(5, 5 * lh + 2);
    ASSERT_EQ(ListText(dlg.List()), "DUAL IC1 IC2= R DUAL2");
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_FILE_SAVE));

    // Reopened, the editor shows what was made.
    ASSERT_TRUE(dlg.OpenLibrary(lb3));
    EXPECT_EQ(ListText(dlg.List()), "DUAL IC1 IC2= R DUAL2");
    EXPECT_EQ(dlg.List().GetItemData(0), dlg.List().GetItemData(4));
    EXPECT_EQ(dlg.Panel().name, "D");
    EXPECT_EQ(dlg.Panel().blockMax, 2);
    host.paths = {SFileChoice{folder / "LIB/small", libedit::kTypeLib}};
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_FILE_SAVE_AS));
    const std::string lib = folder / "LIB/small.LIB";
    ASSERT_TRUE(platform::fs::Exists(lib));

    const std::string dual = Line("DUAL", 4, 3, 2) + " [L0 D +1 +11] [L1C CLK -2 -12]" +
                             " [T1N ~C~L~R +3 +13] [R2 Q +4 +14]\n";
    const std::string expected =
        dual + Line("IC1", 3, 2, 3) + " [L0 A +1 +11 +21] [L1 B +2 +12 +22]" +
        " [R1N Y +3 +13 +23]\n" + Line("IC2", 3, 2, 3) + " [L0 A +1 +11 +21] [L1 B +2 +12 +22]" +
        " [R1N Y +3 +13 +23]\n" + Line("R", 1, 1, 1) + "\n" + "DUAL2" + dual.substr(4);
    EXPECT_EQ(DrawingDump(lb3), expected);
    EXPECT_EQ(DrawingDump(lib), expected);
    EXPECT_EQ(NetToolsDump(lb3), expected);
    EXPECT_EQ(NetToolsDump(lib), expected);
}

}  // namespace

// The library clipboard: the bytes of a copied part, the checks of a pasted block, and copy, cut
// and paste in one editor and between two.
#include "libedit/partclip.h"

#include <gtest/gtest.h>

#include <functional>

#include "drawing/qarnclip.h"
#include "tests/libedit/libedittest.h"

using libedit::Answer;
using libedit::DecodePartBlock;
using libedit::EncodePartBlock;
using libedit::test::AddPattern;
using libedit::test::CDlgFixture;
using libedit::test::CScriptHost;
using libedit::test::ListText;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends v as four bytes, lowest first. Negative values keep their two's complement low 32 bits,
// so -4 becomes FC FF FF FF, as the damage cases need.
void Le32(Bytes& out, std::int64_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}

// AB: 2 x 3 grid steps, prefix U, two blocks, half pitch; one pin Q, negated, on the right at
// 1, numbers D1 and H12; pattern P of 3 x 2 dots with the rows A0 00 and 40 00.
struct STwoBlockPart {
    // The pattern is declared before the part because part.m_pPattern points at it. Members are
    // destroyed in reverse order, so the part goes first.
    CPtnData pattern;
    CPartInfo part;
    STwoBlockPart() {
        pattern.m_strName = "P";
        pattern.m_nWidth = 3;
        pattern.m_nHeight = 2;
        // Each row is (3 + 15) / 16 x 2 = 2 bytes. The first byte of each row holds the dots,
        // highest bit first.
        pattern.m_Bitmap = {0xA0, 0x00, 0x40, 0x00};
        part.m_strPrefix = "U";
        part.m_nX = 2;
        part.m_nY = 3;
        part.m_nBlocks = 2;
        part.m_nHalfPitch = 1;
        part.m_pPattern = &pattern;
        auto pin = std::make_unique<CPinInfo>();
        pin->m_strName = "Q";
        pin->m_nFlags = CPinInfo::kNegation;
        pin->m_nLTRB = CPinInfo::kRight;
        pin->m_nPos = 1;
        pin->m_Numbers = {"D1", "H12"};
        part.m_Pins.push_back(std::move(pin));
    }
};

// Worked out by hand: one pin record of 16 + 4 x 2 = 24 bytes, so the pattern record is at
// 32 + 24 = 56 and its rows ((3 + 15) / 16 x 2 = 2 bytes, 2 rows) end at 56 + 12 + 4 = 72,
// where the pool starts: "AB" 72, "U" 75, "Q" 77, "D1" 79, "H12" 82, "P" 86; 88 bytes in all.
Bytes ExpectedBlock() {
    Bytes b;
    // The header fields, in order: name offset, prefix offset, X, Y, blocks, pin count (offset
    // 20), pattern record offset (offset 24) and half pitch. The damage cases below write at these
    // offsets.
    for (int v : {72, 75, 2, 3, 2, 1, 56, 1}) Le32(b, v);  // header
    // The pin record at 32: name offset, flags (8 is kNegation), side (2 is kRight), position,
    // then one number offset per block.
    for (int v : {77, 8, 2, 1, 79, 82}) Le32(b, v);        // pin Q
    // The pattern record at 56: name offset, width and height. The four row bytes follow at 68.
    for (int v : {86, 3, 2}) Le32(b, v);                   // pattern P
    for (int v : {0xA0, 0x00, 0x40, 0x00}) b.push_back(static_cast<std::uint8_t>(v));
    // The pool: each string ends with a zero byte, so the length 16 must be given to keep the
    // inner zeros.
    for (char c : std::string("AB\0U\0Q\0D1\0H12\0P\0", 16))
        b.push_back(static_cast<std::uint8_t>(c));
    return b;
}

// Overwrites four bytes at `at` in the same order as Le32. The caller keeps at + 4 within the
// buffer.
void Put(Bytes& b, std::size_t at, std::int64_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF);
}

TEST(PartBlock, TwoBlockPartBytes) {
    STwoBlockPart p;
    const auto block = EncodePartBlock("AB", p.part);
    ASSERT_TRUE(block);
    EXPECT_EQ(*block, ExpectedBlock());

    // Decoding the encoded bytes must give back every field and the same row bytes.
    const auto back = DecodePartBlock(*block);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, "AB");
    const CPartInfo& part = *back->part;
    EXPECT_EQ(part.m_strPrefix, "U");
    EXPECT_EQ((std::vector<int>{part.m_nX, part.m_nY, part.m_nBlocks, part.m_nHalfPitch}),
              (std::vector<int>{2, 3, 2, 1}));
    ASSERT_EQ(part.m_Pins.size(), 1u);
    const CPinInfo& pin = *part.m_Pins[0];
    EXPECT_EQ(pin.m_strName, "Q");
    EXPECT_EQ((std::vector<int>{pin.m_nFlags, pin.m_nLTRB, pin.m_nPos}),
              (std::vector<int>{8, 2, 1}));
    EXPECT_EQ(pin.m_Numbers, (std::vector<std::string>{"D1", "H12"}));
    ASSERT_TRUE(back->pattern);
    EXPECT_EQ(back->pattern->m_strName, "P");
    EXPECT_EQ(back->pattern->m_Bitmap, p.pattern.m_Bitmap);

    // Without pins and pattern: the header and the two strings, pattern offset 0.
    CPartInfo bare;
    const auto small = EncodePartBlock("R", bare);
    ASSERT_TRUE(small);
    Bytes expected;
    // Name "R" sits at 32 and "U" at 34, straight after the header. So a default CPartInfo encodes
    // prefix U, 2 x 2 grid steps, one block, no pins, pattern offset 0 and no half pitch.
    for (int v : {32, 34, 2, 2, 1, 0, 0, 0}) Le32(expected, v);
    for (char c : std::string("R\0U\0", 4)) expected.push_back(static_cast<std::uint8_t>(c));
    EXPECT_EQ(*small, expected);
}

TEST(PartBlock, StringsBeyond64KiB) {
    // 300 pins of 256 blocks: more than 300 x 256 x 5 bytes of number strings.
    CPartInfo part;
    // 256 blocks is accepted here; the damage case with 257 is refused.
    part.m_nBlocks = 256;
    for (int i = 0; i < 300; ++i) {
        auto pin = std::make_unique<CPinInfo>();
        pin->m_strName = "PIN" + std::to_string(i);
        pin->m_nLTRB = i % 4;
        pin->m_nPos = i % 256;
        // "D100" to "D355" are 4 characters and a zero each, 5 bytes. That makes 384000 bytes of
        // numbers, so the offsets must go past 65535.
        for (int b = 0; b < 256; ++b) pin->m_Numbers.push_back("D" + std::to_string(b + 100));
        part.m_Pins.push_back(std::move(pin));
    }
    const auto block = EncodePartBlock("BIG", part);
    ASSERT_TRUE(block);
    // 32 + 312000 + 384000 bytes is a floor. The pin names and the name "BIG" add more on top.
    EXPECT_GT(block->size(), 32u + 300u * (16 + 4 * 256) + 300u * 256 * 5);
    const auto back = DecodePartBlock(*block);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->part->m_Pins.size(), 300u);
    EXPECT_EQ(back->part->m_Pins[299]->m_strName, "PIN299");
    EXPECT_EQ(back->part->m_Pins[299]->m_Numbers[255], "D355");
}

TEST(PartBlock, DamagedBlocksAreRefused) {
    const Bytes good = ExpectedBlock();
    ASSERT_TRUE(DecodePartBlock(good));
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
    };
    // Each case damages one copy of the good 88-byte block: an offset outside the pool or into the
    // records, a count or size out of range, an unterminated string.
    const Case cases[] = {
        {"shorter than the header", [](Bytes& b) { b.resize(31); }},
        {"cut inside the pool", [](Bytes& b) { b.resize(71); }},
        {"last string without its zero", [](Bytes& b) { b.back() = 'X'; }},
        {"name offset outside", [](Bytes& b) { Put(b, 0, 500); }},
        {"name offset negative", [](Bytes& b) { Put(b, 0, -4); }},
        {"name offset into the records", [](Bytes& b) { Put(b, 0, 40); }},
        {"empty name", [](Bytes& b) { b[72] = 0; }},
        {"pin count huge", [](Bytes& b) { Put(b, 20, 0x7FFFFFFF); }},
        {"pin count negative", [](Bytes& b) { Put(b, 20, -1); }},
        {"block count too large", [](Bytes& b) { Put(b, 16, 257); }},
        {"block count negative", [](Bytes& b) { Put(b, 16, -2); }},
        {"size negative", [](Bytes& b) { Put(b, 8, -1); }},
        {"pattern record elsewhere", [](Bytes& b) { Put(b, 24, 60); }},
        {"pattern width 0", [](Bytes& b) { Put(b, 60, 0); }},
        {"pattern height huge", [](Bytes& b) { Put(b, 64, 0x7FFFFFFF); }},
        {"pin side 4", [](Bytes& b) { Put(b, 40, 4); }},
        {"pin position 256", [](Bytes& b) { Put(b, 44, 256); }},
        {"number offset outside", [](Bytes& b) { Put(b, 52, 88); }},
    };
    for (const Case& c : cases) {
        Bytes b = good;
        c.damage(b);
        // The case text is printed with any failure, so a message names the check that let the
        // block through.
        EXPECT_FALSE(DecodePartBlock(b)) << c.what;
    }
}

// --- In the dialog -------------------------------------------------------------------------------

class ClipTest : public CDlgFixture {
protected:
    // Gives IC1 (and its alias IC2) a 3 x 2 pattern DIP.
    CPtnData* GivePattern(CDvoDlg& d, const std::string& name, unsigned char firstRow) {
        // The pattern is 31 x 21 dots, with rows of (31 + 15) / 16 x 2 = 4 bytes. IC2 shares IC1's
        // part, so it gets the pattern as well.
        CPtnData& p = AddPattern(d.Library(), name, 31, 21);
        p.m_Bitmap[0] = firstRow;
        d.List().GetItemData(0)->m_pPattern = &p;
        return &p;
    }
    // Giving the list the focus after the selection makes the edit commands below act on the list.
    void Select(int index) {
        dlg.List().SetCurSel(index);
        dlg.List().OnSetFocus();
    }
};

TEST_F(ClipTest, PasteIntoTheSameLibraryRenames) {
    OpenSmall();
    CPtnData* dip = GivePattern(dlg, "DIP", 0xF0);
    Select(0);
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_EDIT_COPY));
    EXPECT_TRUE(dlg.IsCommandEnabled(ID_LIB_EDIT_PASTE));
    // Pasted above R; the equal pattern is taken when the user wants it.
    Select(2);
    // The first answer closes the notice of the new name. The Yes takes the library's own equal
    // pattern instead of adding one.
    host.answers = {Answer::Ok, Answer::Yes};
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_EDIT_PASTE));
    EXPECT_EQ(host.messages,
              (std::vector<std::string>{
                  "同名の部品が存在するため\r\n  IC1を\r\n  NEWNAME0 に\r\n変更して貼り付けます",
                  "貼り付けようとしたものと同じ内容のパターンが存在します\r\n既存のパターンを使いま"
                  "すか?"}));
    EXPECT_EQ(ListText(dlg.List()), "IC1 IC2= NEWNAME0 R");
    // The paste goes in at the selection, before R, and the pasted name becomes the selection.
    EXPECT_EQ(dlg.List().GetCurSel(), 2);
    EXPECT_EQ(dlg.NameField(), "NEWNAME0");
    CPartInfo* copy = dlg.List().GetItemData(2);
    EXPECT_NE(copy, dlg.List().GetItemData(0));
    EXPECT_EQ(dlg.View().GetPartInfo(), copy);
    EXPECT_EQ(copy->m_pPattern, dip);
    EXPECT_EQ(copy->m_Pins.size(), 3u);
    EXPECT_EQ(copy->m_Pins[2]->m_Numbers, (std::vector<std::string>{"D3", "D13", "D23"}));
    EXPECT_TRUE(dlg.Library().m_bModified);

    // No: the pattern comes along under the first free "NEW_" name.
    host.messages.clear();
    // This time the selection is NEWNAME0, so the new copy lands before it. No refuses the equal
    // pattern, and the last Ok closes the notice of its new name.
    host.answers = {Answer::Ok, Answer::No, Answer::Ok};
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_EDIT_PASTE));
    EXPECT_EQ(host.messages.size(), 3u);
    EXPECT_EQ(host.messages[2],
              "同名のパターンが存在するため\r\n  DIP を\r\n  NEW_0 に\r\n変更して貼り付けます");
    ASSERT_EQ(dlg.Library().m_Patterns.size(), 2u);
    CPtnData* added = dlg.Library().m_Patterns[1].get();
    EXPECT_EQ(added->m_strName, "NEW_0");
    EXPECT_EQ(IsSamePattern(*added, *dip), 0);
    EXPECT_EQ(dlg.List().GetItemData(2)->m_pPattern, added);
    EXPECT_EQ(ListText(dlg.List()), "IC1 IC2= NEWNAME1 NEWNAME0 R");
}

TEST_F(ClipTest, CutMovesAnAliasAsAPartOfItsOwn) {
    OpenSmall();
    // IC2 names the same part as IC1. Cutting it removes only the name, so the part count stays 2.
    Select(1);  // IC2, an alias of IC1
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_EDIT_CUT));
    EXPECT_EQ(ListText(dlg.List()), "IC1 R");
    EXPECT_EQ(dlg.Library().m_Parts.size(), 2u);  // IC1 keeps its part
    // With no selection the paste is appended at the end. The name IC2 is free again, so no rename
    // notice is shown.
    Select(-1);
    dlg.List().OnSetFocus();
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_EDIT_PASTE));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(ListText(dlg.List()), "IC1 R IC2");
    EXPECT_EQ(dlg.List().GetCurSel(), 2);
    EXPECT_NE(dlg.List().GetItemData(2), dlg.List().GetItemData(0));
    EXPECT_EQ(dlg.List().GetItemData(2)->m_nBlocks, 3);
}

// A clipboard that takes nothing.
class CRefusingClipboard : public platform::CMemoryClipboard {
public:
    // Every SetData fails, so the copy step of a cut fails.
    bool SetData(unsigned, std::vector<std::uint8_t>) override { return false; }
};

TEST_F(ClipTest, CutKeepsTheNameWhenTheCopyFails) {
    OpenSmall();
    CRefusingClipboard refusing;
    // From here every copy goes through `refusing`. The name must stay and the library must stay
    // unmodified.
    SetQarnClipboard(&refusing);
    Select(2);
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_EDIT_CUT));
    EXPECT_EQ(host.messages,
              std::vector<std::string>{"部品をクリップボードにコピーできませんでした。"});
    EXPECT_EQ(ListText(dlg.List()), "IC1 IC2= R");
    EXPECT_FALSE(dlg.Library().m_bModified);
    // The fixture's clipboard is set back before `refusing` goes out of scope at the end of the
    // test.
    SetQarnClipboard(&clipboard);
}

TEST_F(ClipTest, ADamagedBlockChangesNothing) {
    OpenSmall();
    Bytes damaged = ExpectedBlock();
    // A count of 1000 pins needs far more than the 88 bytes present.
    Put(damaged, 20, 1000);  // more pins than the block holds
    // The damaged block is put straight into the clipboard under the part format, without a copy
    // command.
    clipboard.SetData(clipboard.RegisterFormat(kDvoClipboardFormatName), damaged);
    Select(0);
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_EDIT_PASTE));
    EXPECT_EQ(host.messages, std::vector<std::string>{
                                 "クリップボードの部品データが壊れているため貼り付けできません。"});
    EXPECT_EQ(ListText(dlg.List()), "IC1 IC2= R");
    EXPECT_EQ(dlg.Library().m_Parts.size(), 2u);
    EXPECT_FALSE(dlg.Library().m_bModified);
}

TEST_F(ClipTest, TwoEditorsInOneProcess) {
    OpenSmall();
    GivePattern(dlg, "DIP", 0xF0);
    // The second editor's library has a part X with another pattern named DIP (3 x 1 dots).
    CScriptHost otherHost;
    // The second editor has its own host and records, but shares the clipboard set by the fixture.
    // A copy in one editor can therefore be pasted in the other.
    CDvoDlg other(otherHost);
    otherHost.dlg = &other;
    other.OnInitDialog();
    ASSERT_TRUE(platform::fs::WriteFile(folder / "LIB/other.LB3",
                                        "+QARN3_LIB_V.1.0\r\n+PTN,N:DIP,X:3,Y:1\r\n+BMP\r\nD@\r\n"
                                        "-BMP\r\n-PTN\r\n+COMP,N:X\r\nD:0,X:1,Y:1,B:1\r\nR:U\r\n"
                                        "P:DIP\r\n-COMP\r\n-QARN3_LIB_V.1.0\r\n"));
    ASSERT_TRUE(other.OpenLibrary(folder / "LIB/other.LB3"));

    Select(0);
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_EDIT_COPY));
    other.List().OnSetFocus();
    ASSERT_TRUE(other.IsCommandEnabled(ID_LIB_EDIT_PASTE));
    // IC1 is a new name here, but this library's DIP has other dots. The only box is the pattern
    // rename, with no question about an equal pattern.
    ASSERT_TRUE(other.OnCommand(ID_LIB_EDIT_PASTE));
    EXPECT_EQ(
        otherHost.messages,
        std::vector<std::string>{
            "同名のパターンが存在するため\r\n  DIP を\r\n  NEW_0 に\r\n変更して貼り付けます"});
    EXPECT_EQ(ListText(other.List()), "IC1 X");
    ASSERT_EQ(other.Library().m_Patterns.size(), 2u);
    EXPECT_EQ(other.List().GetItemData(0)->m_pPattern, other.Library().m_Patterns[1].get());
    // The pasted pattern keeps the first row byte given by GivePattern.
    EXPECT_EQ(other.Library().m_Patterns[1]->m_Bitmap[0], 0xF0);

    // And back: the first editor finds its own pattern equal.
    other.List().SetCurSel(0);
    ASSERT_TRUE(other.OnCommand(ID_LIB_EDIT_COPY));
    // IC1 exists in this library, so it is renamed. Its pattern matches this library's DIP and Yes
    // reuses it, leaving one pattern.
    host.answers = {Answer::Ok, Answer::Yes};
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_EDIT_PASTE));
    EXPECT_EQ(host.messages.size(), 2u);
    // The selection is still 0, so the paste goes in at the top.
    EXPECT_EQ(ListText(dlg.List()), "NEWNAME0 IC1 IC2= R");
    EXPECT_EQ(dlg.Library().m_Patterns.size(), 1u);
}

TEST_F(ClipTest, PatternsEqualButForPaddingBitsAreEqual) {
    OpenSmall();
    CPtnData* dip = GivePattern(dlg, "DIP", 0xF0);
    Select(0);
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_EDIT_COPY));
    // Dots past the width (31: the low bit of the fourth byte) do not count.
    dip->m_Bitmap[3] = 0x01;
    host.answers = {Answer::Ok, Answer::Yes};
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_EDIT_PASTE));
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(dlg.List().GetItemData(0)->m_pPattern, dip);
}

}  // namespace

// Records of labels, tags and comments in the drawing stream, byte for byte.
#include <gtest/gtest.h>

#include "drawing/editorglobals.h"
#include "drawing/qarncmnt.h"
#include "drawing/qarnfile.h"
#include "drawing/qarnlbl.h"
#include "drawing/qarntag.h"
#include "platform/text/cp932.h"
#include "texttest_util.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Joins the parts in the order given, so a golden record reads as head bytes, then text, then zero
// padding.
Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
// Copies the characters only, with no terminating zero; padding is always added explicitly with
// Zeros.
Bytes Text(std::string_view s) {
    return Bytes(s.begin(), s.end());
}
Bytes Zeros(std::size_t n) {
    return Bytes(n, 0);
}

// Writes one object into a fresh file under the given side pass and returns whatever landed in it.
// WriteQX2 must report success even when it writes nothing, as it does for a label without text or
// during a side pass.
template <class T>
Bytes Written(T& obj, const CPoint* origin = nullptr,
              CQarnFile::SidePass pass = CQarnFile::SidePass::None) {
    CQarnFile file;
    file.SetSidePass(pass);
    EXPECT_TRUE(obj.WriteQX2(file, origin));
    return file.Bytes();
}

// Reads one record whose type byte the stream has consumed, as the document does.
template <class T>
bool ReadBack(const Bytes& record, T& obj, bool newLayout = true, const CPoint* origin = nullptr,
              std::size_t* consumed = nullptr) {
    // The caller's buffer starts with the type byte, so consumed counts it too. For a new-layout
    // label that is 1 type + 2 word + 4 coordinates + 1 length + 31 text = 39.
    CQarnFile file(record);
    file.SetNewLayout(newLayout);
    std::uint8_t type = 0;
    if (!file.ReadByte(type)) return false;
    const bool ok = obj.ReadQX2(file, type, origin);
    if (consumed) *consumed = file.Position();
    return ok;
}

class TextRecords : public ::testing::Test {};

// Reads the next record of the stream into the object.
bool ReadNext(CQarnFile& file, CQarnObj& obj) {
    // If the type byte cannot be read, ReadQX2 is never called.
    std::uint8_t type = 0;
    return file.ReadByte(type) && obj.ReadQX2(file, type, nullptr);
}

// --- Label and tag
// --------------------------------------------------------------------------------

TEST_F(TextRecords, LabelNewLayout) {
    CQarnLabel l;
    l.SetP1({100, -20});
    l.SetStyle(1);
    l.SetLayer(3);
    l.SetText("VCC");
    // Word: bit 3 vertical, page 3 in bits 4..11 -> 0x0038.
    const Bytes golden =
        Concat({{0x05, 0x38, 0x00, 0x64, 0x00, 0xEC, 0xFF, 0x03}, Text("VCC"), Zeros(28)});
    // Coordinates are little-endian 16-bit: 100 gives 64 00 and -20 gives EC FF. The text field is
    // a fixed 31 bytes, so "VCC" is followed by 28 zeros.
    EXPECT_EQ(Written(l), golden);
    // A clipboard stream is relative to its origin.
    const CPoint origin{40, 10};
    // The origin is subtracted before writing: 100-40=60 (0x3C) and -20-10=-30 (0xFFE2).
    EXPECT_EQ(Written(l, &origin),
              Concat({{0x05, 0x38, 0x00, 0x3C, 0x00, 0xE2, 0xFF, 0x03}, Text("VCC"), Zeros(28)}));

    CQarnLabel back;
    // A nonzero status is set first to show that reading clears it to 0.
    back.SetStatus(0x40000);
    std::size_t consumed = 0;
    ASSERT_TRUE(ReadBack(golden, back, true, nullptr, &consumed));
    EXPECT_EQ(consumed, 39u);
    EXPECT_EQ(back.GetStyle(), 1);
    EXPECT_EQ(back.GetStatus(), 0);
    EXPECT_EQ(back.GetLayer(), 3);
    EXPECT_EQ(back.GetP1(), (CPoint{100, -20}));
    EXPECT_EQ(*back.GetText(), "VCC");
    // Reading adds the origin back: 100+40=140 and -20+10=-10.
    ASSERT_TRUE(ReadBack(golden, back, true, &origin));
    EXPECT_EQ(back.GetP1(), (CPoint{140, -10}));
    // Only style 1 is stored as vertical.
    l.SetStyle(5);
    // Style 5 leaves bit 3 clear, so only page 3 remains: 0x30.
    EXPECT_EQ(Written(l)[1], 0x30);
}

TEST_F(TextRecords, LabelWithoutTextIsNotWrittenAndLongTextsAreCut) {
    CQarnLabel l;
    EXPECT_TRUE(Bytes(Written(l)).empty());
    l.SetText("");
    EXPECT_TRUE(Bytes(Written(l)).empty());
    // 32 characters are cut to 30, the length byte says 30, and one zero fills the 31-byte field.
    l.SetText(std::string(32, 'X'));
    EXPECT_EQ(Written(l),
              Concat({{0x05, 0, 0, 0, 0, 0, 0, 30}, Text(std::string(30, 'X')), Zeros(1)}));
    // A double-byte character across the limit is left out whole.
    const std::string kanji = platform::text::Sjis("信");
    // The two-byte character would take bytes 29 and 30, past the 30-byte limit. It is dropped, so
    // the length is 29 with two zeros.
    l.SetText(std::string(29, 'X') + kanji);
    EXPECT_EQ(Written(l),
              Concat({{0x05, 0, 0, 0, 0, 0, 0, 29}, Text(std::string(29, 'X')), Zeros(2)}));
}

TEST_F(TextRecords, TagNewLayoutKeepsATagWithoutText) {
    CQarnTag t;
    t.SetP1({300, 200});
    t.SetStyle(2);
    t.SetLayer(1);
    // Word 0x12 is page 1 in bits 4..7 plus style 2. 300 is 2C 01 and 200 is C8 00. A tag with no
    // text is still written, with length 0 and 31 zero bytes, unlike a label.
    const Bytes golden = Concat({{0x06, 0x12, 0x00, 0x2C, 0x01, 0xC8, 0x00, 0x00}, Zeros(31)});
    EXPECT_EQ(Written(t), golden);
    t.SetStyle(7);  // the low two bits
    // 7 & 3 = 3, so the word becomes 0x13.
    EXPECT_EQ(Written(t)[1], 0x13);

    CQarnTag back;
    ASSERT_TRUE(ReadBack(golden, back));
    EXPECT_EQ(back.GetStyle(), 2);
    EXPECT_EQ(back.GetLayer(), 1);
    EXPECT_EQ(back.GetP1(), (CPoint{300, 200}));
    ASSERT_NE(back.GetText(), nullptr);  // always a text, here empty
    EXPECT_EQ(*back.GetText(), "");
}

TEST_F(TextRecords, OldLayoutLabelsAndTags) {
    // Byte 1: bit 3 vertical, page in bits 4..7; length 15 gives at most 10 bytes.
    const Bytes label = Concat({{0x05, 0x38, 0x64, 0x00, 0xEC, 0xFF, 15}, Text("ABCDEFGHIJK")});
    // 7 head bytes (type, byte 1, four coordinate bytes, length) plus 11 text bytes.
    ASSERT_EQ(label.size(), 18u);
    CQarnLabel l;
    std::size_t consumed = 0;
    ASSERT_TRUE(ReadBack(label, l, false, nullptr, &consumed));
    // The whole 18-byte buffer is consumed even though only the first 10 text bytes are kept.
    EXPECT_EQ(consumed, 18u);
    EXPECT_EQ(*l.GetText(), "ABCDEFGHIJ");
    EXPECT_EQ(l.GetStyle(), 1);
    EXPECT_EQ(l.GetLayer(), 3);
    EXPECT_EQ(l.GetP1(), (CPoint{100, -20}));
    // The limit never splits a double-byte character: one starting at byte 9 goes whole.
    const std::string kanji = platform::text::Sjis("信");
    // 9 letters plus the 2-byte character make 11 bytes. The character at bytes 9..10 would cross
    // the 10-byte limit.
    const Bytes cut = Concat({{0x05, 0x00, 0, 0, 0, 0, 11}, Text("ABCDEFGHI" + kanji)});
    ASSERT_TRUE(ReadBack(cut, l, false));
    EXPECT_EQ(*l.GetText(), "ABCDEFGHI");
    // Tag: kind in bits 0..1.
    const Bytes tag = Concat({{0x06, 0x21, 0x0A, 0x00, 0x14, 0x00, 2}, Text("IN"), Zeros(9)});
    CQarnTag t;
    ASSERT_TRUE(ReadBack(tag, t, false));
    EXPECT_EQ(t.GetStyle(), 1);
    EXPECT_EQ(t.GetLayer(), 2);
    EXPECT_EQ(t.GetP1(), (CPoint{10, 20}));
    EXPECT_EQ(*t.GetText(), "IN");
}

TEST_F(TextRecords, NameTextEndsAtItsLengthOrFirstZeroByte) {
    CQarnLabel l;
    // The length says 5, but the zero at byte 2 ends the text at "AB".
    ASSERT_TRUE(ReadBack(
        Concat({{0x05, 0, 0, 0, 0, 0, 0, 5}, Text("AB"), Zeros(1), Text("CD"), Zeros(26)}), l));
    EXPECT_EQ(*l.GetText(), "AB");
    // A length of 255 is clamped to 30 of the 31 bytes present.
    ASSERT_TRUE(ReadBack(Concat({{0x05, 0, 0, 0, 0, 0, 0, 255}, Text(std::string(31, 'Z'))}), l));
    EXPECT_EQ(*l.GetText(), std::string(30, 'Z'));
}

// --- Comment
// ---------------------------------------------------------------------------------------

TEST_F(TextRecords, CommentNewLayout) {
    // The six font values set here appear in this order in the suffix that SetText appends after
    // "&!:".
    texttest::CommentFontScope font(16, 700, 0, 128, 49, "System");
    CQarnComment c;
    c.SetP1({10, 20});
    c.SetStyle(1);
    c.SetLayer(2);
    c.SetText("R1");  // stored: "R1&!:16:700:0:128:49:System", 27 bytes
    const Bytes golden =
        Concat({{0x10, 0x20, 0x00, 0x0A, 0x00, 0x14, 0x00, 0, 0, 0, 0, 0x2A, 0x00, 0x01, 0x1B},
                Text("R1&!:16:700:0:128:49:System")});
    // Head: type 0x10, word 0x0020 (page 2), x 10, y 20, four zero bytes, then length word 0x2A =
    // 42 = 15 + 27, style byte 1, and text length 0x1B = 27.
    EXPECT_EQ(Written(c), golden);
    c.SetStyle(2);  // bit 0 only
    // Byte 13 holds style bit 0, so style 2 is written as 0.
    EXPECT_EQ(Written(c)[13], 0x00);

    CQarnComment back;
    std::size_t consumed = 0;
    ASSERT_TRUE(ReadBack(golden, back, true, nullptr, &consumed));
    // The length word covers the whole record including the type byte, so all 42 bytes are
    // consumed.
    EXPECT_EQ(consumed, golden.size());
    EXPECT_EQ(*back.GetText(), "R1&!:16:700:0:128:49:System");
    EXPECT_EQ(back.GetStyle(), 1);
    EXPECT_EQ(back.GetLayer(), 2);
    EXPECT_EQ(back.GetP1(), (CPoint{10, 20}));
    // Reading leaves the extent invalid, so it must be computed again before use.
    EXPECT_FALSE(back.IsExtentValid());
}

TEST_F(TextRecords, CommentOfSeventyBytesKeepsItsFirstSixtyThree) {
    texttest::CommentFontScope font(16, 400, 0, 128, 0, "System");  // 24-byte suffix
    CQarnComment c;
    c.SetText(std::string(46, 'C'));
    // 46 characters plus the 24-byte suffix give 70.
    ASSERT_EQ(c.GetText()->size(), 70u);
    const Bytes rec = Written(c);
    ASSERT_EQ(rec.size(), 78u);
    // The record is 15 + 63 = 78 bytes. Bytes 11..12 hold 78 little-endian, and byte 14 holds the
    // text length capped at 63.
    EXPECT_EQ(rec[11], 78);
    EXPECT_EQ(rec[12], 0);
    EXPECT_EQ(rec[14], 63);
    EXPECT_EQ(Bytes(rec.begin() + 15, rec.end()), Text(c.GetText()->substr(0, 63)));
    CQarnComment empty;
    EXPECT_TRUE(Bytes(Written(empty)).empty());
    // An empty text still carries the font suffix, so the record is not empty.
    empty.SetText("");  // the stored form holds the suffix: it is written
    EXPECT_FALSE(Bytes(Written(empty)).empty());
}

TEST_F(TextRecords, CommentOldLayoutAndTextLengthWithinTheRecord) {
    // Old layout: page byte, length 14 + n at offset 10, style at 12, L at 13.
    const Bytes old =
        Concat({{0x10, 0x20, 0x0A, 0x00, 0x14, 0x00, 9, 9, 9, 9, 18, 0, 1, 4}, Text("NOTE")});
    CQarnComment c;
    std::size_t consumed = 0;
    ASSERT_TRUE(ReadBack(old, c, false, nullptr, &consumed));
    // The old head is 14 bytes, with one page byte and no high byte, so 14 + 4 = 18. Byte 10 is
    // the length, 12 the style and 13 the text length.
    EXPECT_EQ(consumed, 18u);
    EXPECT_EQ(*c.GetText(), "NOTE");  // an old text without suffix stays as it is
    EXPECT_EQ(c.GetLayer(), 2);
    EXPECT_EQ(c.GetStyle(), 1);
    // L below n: the first L bytes of the n read.
    const Bytes shortL = Concat({{0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 19, 0, 0, 2}, Text("NOTE")});
    ASSERT_TRUE(ReadBack(shortL, c, true, nullptr, &consumed));
    EXPECT_EQ(consumed, 19u);
    EXPECT_EQ(*c.GetText(), "NO");
    EXPECT_EQ(c.GetStyle(), 0);
}

TEST_F(TextRecords, DamagedCommentRecordsFail) {
    struct Case {
        const char* what;
        Bytes record;
    };
    // Worked values: 17 gives n=2 < L=3; 14 is below the 15-byte head; 0xFFF0 is negative; 0x010F
    // = 271 gives n=256, more than one length byte holds; 25 claims 10 text bytes but 2 follow;
    // word 0x01E0 is page 30.
    const Case cases[] = {
        {"L beyond n", Concat({{0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 17, 0, 0, 3}, Text("AB")})},
        {"length below the head", Concat({{0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 14, 0, 0, 0}})},
        {"negative length", Concat({{0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0xFF, 0, 0}})},
        {"more text than a length byte can say",
         Concat(
             {{0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0F, 0x01, 0, 4}, Text("ABCD"), Zeros(252)})},
        {"text runs past the end",
         Concat({{0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 25, 0, 0, 10}, Text("AB")})},
        {"short head", Bytes{0x10, 0, 0, 0, 0}},
        {"page 30", Concat({{0x10, 0xE0, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 17, 0, 0, 2}, Text("AB")})},
    };
    for (const Case& c : cases) {
        CQarnComment obj;
        EXPECT_FALSE(ReadBack(c.record, obj)) << c.what;
    }
}

TEST_F(TextRecords, ACutFontSuffixFallsBackToTheCurrentFont) {
    texttest::CommentFontScope font(20, 400, 0, 128, 0, "Face");
    // The suffix the fixture font would produce, used wherever a cut suffix is replaced.
    const std::string current = "&!:20:400:0:128:0:Face";
    struct Case {
        std::string stored;  // as the file holds it
        std::string expected;
    };
    // Every stored text that gains the current suffix below is exactly 63 bytes, the write cap
    // seen earlier. The 59-byte and 6-byte texts are kept as stored, even "V&!:16".
    const std::string v60(60, 'V');
    const Case cases[] = {
        // Cut inside the fields.
        {v60 + "&!:", v60 + current},
        {std::string(50, 'V') + "&!:16:400:0:1", std::string(50, 'V') + current},
        // Cut inside the marker, or before it.
        {std::string(61, 'V') + "&!", std::string(61, 'V') + current},
        {std::string(62, 'V') + "&", std::string(62, 'V') + current},
        {std::string(63, 'V'), std::string(63, 'V') + current},
        // Cut after the last field: the face name is gone.
        {std::string(45, 'V') + "&!:16:400:0:128:0:", std::string(45, 'V') + current},
        // A complete suffix at the limit, and short texts, stay as they are.
        {std::string(35, 'V') + "&!:16:400:0:128:0:System",
         std::string(35, 'V') + "&!:16:400:0:128:0:System"},
        {"V&!:16", "V&!:16"},
    };
    for (const Case& c : cases) {
        // The record length is 15 + n, the style is 1, and L equals n, so the stored text is read
        // whole.
        const Bytes rec = Concat(
            {{0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, static_cast<std::uint8_t>(15 + c.stored.size()),
              0, 1, static_cast<std::uint8_t>(c.stored.size())},
             Text(c.stored)});
        CQarnComment obj;
        ASSERT_TRUE(ReadBack(rec, obj)) << c.stored;
        EXPECT_EQ(*obj.GetText(), c.expected) << c.stored;
    }
}

// --- Shared rules
// -------------------------------------------------------------------------------------

TEST_F(TextRecords, ReadersCheckTypeLengthAndPageAndNoteThePagesUsed) {
    CQarnLabel l;
    CQarnTag t;
    CQarnComment c;
    CQarnFile file(Bytes(38, 0));
    // Each reader checks the type byte before the body: a label refuses 6, and a tag and a comment
    // refuse 5.
    EXPECT_FALSE(l.ReadQX2(file, 6, nullptr));
    EXPECT_FALSE(t.ReadQX2(file, 5, nullptr));
    EXPECT_FALSE(c.ReadQX2(file, 5, nullptr));
    // Short records.
    EXPECT_FALSE(ReadBack(Bytes(38, 0x05), l));
    EXPECT_FALSE(ReadBack(Bytes(17, 0x06), t, false));
    // Page 30 and above are damage (new layout word 0x01E0).
    CQarnFile damaged(Concat({{0x05, 0xE0, 0x01}, Zeros(36)}));
    EXPECT_FALSE(ReadNext(damaged, l));
    EXPECT_EQ(damaged.GetLayersUsed().size(), 0u);
    // Pages read are listed once each, in the order met.
    Bytes records;
    // The page is split into its word: 29 << 4 = 0x1D0 gives D0 01. Each record is 3 + 36 = 39
    // bytes.
    for (int page : {3, 3, 5, 29}) {
        records = Concat(
            {records,
             {0x06, static_cast<std::uint8_t>(page << 4), static_cast<std::uint8_t>(page >> 4)},
             Zeros(36)});
    }
    CQarnFile pages(records);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(ReadNext(pages, t));
    const std::span<const int> used = pages.GetLayersUsed();
    EXPECT_EQ(used.size(), 3u);
    EXPECT_EQ(used[0], 3);
    EXPECT_EQ(used[1], 5);
    EXPECT_EQ(used[2], 29);
}

TEST_F(TextRecords, NothingIsWrittenDuringSideFilePasses) {
    CQarnLabel l;
    l.SetText("A");
    CQarnTag t;
    CQarnComment c;
    c.SetText("A");
    // During the three side passes nothing is written, not even the textless tag that an ordinary
    // pass keeps.
    for (auto pass :
         {CQarnFile::SidePass::Pto, CQarnFile::SidePass::Por, CQarnFile::SidePass::Lib}) {
        EXPECT_TRUE(Written(l, nullptr, pass).empty());
        EXPECT_TRUE(Written(t, nullptr, pass).empty());
        EXPECT_TRUE(Written(c, nullptr, pass).empty());
    }
}

TEST_F(TextRecords, WriteReadWriteGivesTheSameBytes) {
    // Two double-byte characters and one single-byte kana check that a round trip keeps Shift-JIS
    // bytes intact.
    const std::string sjis = platform::text::Sjis("信号ｱ");
    CQarnLabel l;
    l.SetP1({-300, 4000});
    l.SetLayer(29);
    l.SetText(sjis);
    CQarnTag t;
    t.SetP1({7, 8});
    t.SetStyle(3);
    t.SetText("DATA" + sjis);
    CQarnComment c;
    c.SetP1({1, 2});
    c.SetText(sjis + "R");
    for (CQarnObj* obj : std::initializer_list<CQarnObj*>{&l, &t, &c}) {
        CQarnFile first;
        ASSERT_TRUE(obj->WriteQX2(first, nullptr));
        CQarnFile in(first.Bytes());
        std::uint8_t type = 0;
        ASSERT_TRUE(in.ReadByte(type));
        // Duplicate gives an object of the same kind, so ReadQX2 accepts the type byte and
        // overwrites its fields.
        auto again = obj->Duplicate();
        ASSERT_TRUE(again->ReadQX2(in, type, nullptr));
        // The reader must consume exactly the bytes the writer produced.
        EXPECT_TRUE(in.AtEnd());
        CQarnFile second;
        ASSERT_TRUE(again->WriteQX2(second, nullptr));
        EXPECT_EQ(second.Bytes(), first.Bytes()) << obj->GetType();
    }
}

}  // namespace

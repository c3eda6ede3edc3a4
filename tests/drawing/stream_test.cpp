// The drawing stream: record bodies of the junction, entry and line kinds in both layouts, the
// header, the version bytes read and written, sections, and the hand-over file of 30 sections.
#include <functional>

#include "streamtest.h"

namespace {

using namespace streamtest;

// The 59 header bytes of a drawing file on standard sheet 1 with layer mask 0x00FF and edit
// layer 0.
const char kStdHeader[] = R"(20 "QX DATA FILE $0001" 1A 00 00*12  01  00*8  FF 00  00 00  00*13)";

// --- Records ------------------------------------------------------------------------------------

struct RecordCase {
    const char* name;
    std::function<std::unique_ptr<CQarnObj>()> make;
    const char* bytes;        // the record written (new layout)
    const char* description;  // the object read back from it
};

TEST_F(StreamTest, EachKindWritesItsNewLayoutRecordAndReadsItBack) {
    const RecordCase cases[] = {
        {"junction",
         [] {
             return At<CQarnJunc>({120, 30}, 0);
         },
         "00 00 00 78 00 1E 00", "kind 1 style 0 layer 0 (120,30)"},
        {"junction at negative x",
         [] {
             return At<CQarnJunc>({-5, 40}, 3);
         },
         "00 30 00 FB FF 28 00", "kind 1 style 0 layer 3 (-5,40)"},
        {"entry",
         [] {
             return At<CQarnEntry>({200, 100}, 1, 3);
         },
         "01 13 00 C8 00 64 00", "kind 2 style 3 layer 1 (200,100)"},
        {"wire",
         [] {
             return Line<CQarnWire>({20, 30}, {120, 30}, 2);
         },
         "03 20 00 14 00 1E 00 78 00 1E 00", "kind 3 style 0 layer 2 (20,30)-(120,30)"},
        {"bus",
         [] {
             return Line<CQarnBus>({500, 10}, {500, 300}, 29);
         },
         "02 D0 01 F4 01 0A 00 F4 01 2C 01", "kind 8 style 0 layer 29 (500,10)-(500,300)"},
        {"dashed line",
         [] {
             return Line<CQarnDash>({30, 40}, {70, 80}, 0);
         },
         "04 00 00 1E 00 28 00 46 00 50 00", "kind 9 style 0 layer 0 (30,40)-(70,80)"},
        {"solid line",
         [] {
             return Line<CQarnDash2>({100, 200}, {300, 200}, 15);
         },
         "2C F0 00 64 00 C8 00 2C 01 C8 00", "kind 9 style 0 layer 15 (100,200)-(300,200) solid"},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto obj = c.make();
        CQarnFile out;
        ASSERT_TRUE(obj->WriteQX2(out, nullptr));
        EXPECT_EQ(Dump(out.Bytes()), Dump(Hex(c.bytes)));

        CQarnFile in(Hex(c.bytes));
        std::uint8_t type = 0;
        ASSERT_TRUE(in.ReadByte(type));
        auto back = c.make();
        back->SetStyle(0);
        back->SetP1({0, 0});
        ASSERT_TRUE(back->ReadQX2(in, type, nullptr));
        EXPECT_EQ(Describe(*back), c.description);
        EXPECT_TRUE(in.AtEnd());
        // Another record type is refused.
        CQarnFile again(Hex(c.bytes));
        EXPECT_FALSE(c.make()->ReadQX2(again, type == 0 ? 1 : 0, nullptr));
    }
}

TEST_F(StreamTest, OldLayoutRecordsCarryThePageInOneByte) {
    const RecordCase cases[] = {
        {"junction", [] { return std::make_unique<CQarnJunc>(); }, "00 30 78 00 1E 00",
         "kind 1 style 0 layer 3 (120,30)"},
        {"entry", [] { return std::make_unique<CQarnEntry>(); }, "01 F2 C8 00 64 00",
         "kind 2 style 2 layer 15 (200,100)"},
        {"wire given right to left", [] { return std::make_unique<CQarnWire>(); },
         "03 20 78 00 1E 00 14 00 1E 00", "kind 3 style 0 layer 2 (20,30)-(120,30)"},
        {"bus given bottom to top", [] { return std::make_unique<CQarnBus>(); },
         "02 90 F4 01 2C 01 F4 01 0A 00", "kind 8 style 0 layer 9 (500,10)-(500,300)"},
        {"diagonal dashed line keeps its order", [] { return std::make_unique<CQarnDash>(); },
         "04 00 46 00 50 00 1E 00 28 00", "kind 9 style 0 layer 0 (70,80)-(30,40)"},
        {"solid line", [] { return std::make_unique<CQarnDash2>(); },
         "2C 10 64 00 C8 00 2C 01 C8 00", "kind 9 style 0 layer 1 (100,200)-(300,200) solid"},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        CQarnFile in(Hex(c.bytes));
        in.SetNewLayout(false);
        std::uint8_t type = 0;
        ASSERT_TRUE(in.ReadByte(type));
        auto obj = c.make();
        ASSERT_TRUE(obj->ReadQX2(in, type, nullptr));
        EXPECT_EQ(Describe(*obj), c.description);
        EXPECT_TRUE(in.AtEnd());
    }
}

TEST_F(StreamTest, ClipboardRecordsAreRelativeToTheOrigin) {
    const CPoint origin{100, 50};
    auto wire = Line<CQarnWire>({130, 70}, {230, 70}, 1);
    CQarnFile out;
    ASSERT_TRUE(wire->WriteQX2(out, &origin));
    EXPECT_EQ(Dump(out.Bytes()), Dump(Hex("03 10 00 1E 00 14 00 82 00 14 00")));

    CQarnFile in(out.Bytes());
    std::uint8_t type = 0;
    in.ReadByte(type);
    const CPoint paste{200, 0};
    CQarnWire back;
    ASSERT_TRUE(back.ReadQX2(in, type, &paste));
    EXPECT_EQ(Describe(back), "kind 3 style 0 layer 1 (230,20)-(330,20)");
}

// A page outside 0..29 would overrun the page-usage table: the record is damage. A record cut
// short fails without reading past the data.
TEST_F(StreamTest, DamagedRecordsFail) {
    struct Case {
        const char* name;
        const char* bytes;
        std::function<std::unique_ptr<CQarnObj>()> make;
    };
    const Case cases[] = {
        {"junction on page 30", "00 E0 01 78 00 1E 00",
         [] { return std::make_unique<CQarnJunc>(); }},
        {"entry on page 255", "01 F3 0F 78 00 1E 00",
         [] { return std::make_unique<CQarnEntry>(); }},
        {"wire on page 30", "03 E0 01 14 00 1E 00 78 00 1E 00",
         [] { return std::make_unique<CQarnWire>(); }},
        {"wire cut short", "03 20 00 14 00 1E 00 78 00 1E",
         [] { return std::make_unique<CQarnWire>(); }},
        {"junction without body", "00", [] { return std::make_unique<CQarnJunc>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQarnFile in(Hex(c.bytes));
        std::uint8_t type = 0;
        in.ReadByte(type);
        EXPECT_FALSE(c.make()->ReadQX2(in, type, nullptr));
        EXPECT_TRUE(in.GetLayersUsed().empty());
    }
}

TEST_F(StreamTest, NothingIsWrittenInTheSideFilePasses) {
    for (auto pass :
         {CQarnFile::SidePass::Pto, CQarnFile::SidePass::Por, CQarnFile::SidePass::Lib}) {
        CQarnFile out;
        out.SetSidePass(pass);
        EXPECT_TRUE(At<CQarnJunc>({10, 10}, 0)->WriteQX2(out, nullptr));
        EXPECT_TRUE(Line<CQarnWire>({10, 10}, {20, 10}, 0)->WriteQX2(out, nullptr));
        EXPECT_EQ(out.GetLength(), 0u);
    }
}

// --- Drawing files ------------------------------------------------------------------------------

void FillAllKinds(CQarnDoc& doc) {
    CQarnObjList& g = *doc.GetDataList(0);
    g.push_back(Line<CQarnWire>({20, 30}, {120, 30}, 2));
    g.push_back(At<CQarnJunc>({120, 30}, 0));
    g.push_back(At<CQarnEntry>({200, 100}, 1, 3));
    g.push_back(Line<CQarnBus>({500, 10}, {500, 300}, 29));
    g.push_back(Line<CQarnDash>({30, 40}, {70, 80}, 0));
    g.push_back(Line<CQarnDash2>({100, 200}, {300, 200}, 15));
    g.push_back(Line<CQarnWire>({0, 0}, {5, 5}, 0));  // outside the sheet less its border
    auto label = At<CQarnLabel>({50, 50}, 0, 1);
    label->SetText("VCC");
    g.push_back(std::move(label));
    auto tag = At<CQarnTag>({300, 300}, 4, 2);
    tag->SetText("IN1");
    g.push_back(std::move(tag));
    auto comment = At<CQarnComment>({400, 500}, 0, 0);
    comment->SetText("Hi");
    g.push_back(std::move(comment));
}

TEST_F(StreamTest, NewDrawingIsWrittenByteForByteAndReadBackInOrder) {
    CQarnDoc doc(m_services);
    FillAllKinds(doc);
    const Bytes bytes = Written(doc);
    EXPECT_EQ(Dump(bytes), Dump(Fixture("kinds_h.hex")));
    EXPECT_EQ(doc.GetDataVersion(), 30);

    CQarnDoc back(m_services);
    CQarnFile file(bytes);
    ASSERT_TRUE(back.ReadQX2(file, nullptr));
    std::vector<std::string> expected = Drawing(doc);
    expected.erase(expected.begin() + 6);  // the wire outside the sheet
    EXPECT_EQ(Drawing(back), expected);
    // The pages met, each once, in the order met.
    const std::span<const int> used = file.GetLayersUsed();
    EXPECT_EQ(std::vector<int>(used.begin(), used.end()), (std::vector<int>{2, 0, 1, 29, 15, 4}));
    EXPECT_EQ(Dump(Written(back)), Dump(bytes));
}

TEST_F(StreamTest, UserSheetSizeAndPagesGoIntoTheHeader) {
    CQarnDoc doc(m_services);
    CSize size{1200, 800};
    doc.SetSheetSize(255, &size);
    doc.m_wLayerMask = 0x3F;
    doc.m_nEditLayer = 5;
    const Bytes expected = Hex(R"(68  20 "QX DATA FILE $0001" 1A 00 00*12
        FF  00 00 00 00  B0 04 20 03  3F 00  05 00  00*13)");
    EXPECT_EQ(Dump(Written(doc)), Dump(expected));

    CQarnDoc back(m_services);
    ASSERT_TRUE(Load(back, expected));
    CSize sheet;
    EXPECT_EQ(back.GetSheetSize(&sheet), 255);
    EXPECT_EQ(sheet.cx, 1200);
    EXPECT_EQ(sheet.cy, 800);
    EXPECT_EQ(back.m_wLayerMask, 0x3F);
    EXPECT_EQ(back.m_nEditLayer, 5);
}

// The edit layer of a header must name a page; the test used to let 30 through.
TEST_F(StreamTest, AnEditLayerOfThirtyOrMoreIsReset) {
    struct Case {
        const char* word;
        int layer;
        int mask;
    };
    for (const Case& c :
         {Case{"1D 00", 29, 0x3F}, Case{"1E 00", 0, 0xFF}, Case{"00 01", 0, 0xFF}}) {
        SCOPED_TRACE(c.word);
        CQarnDoc doc(m_services);
        ASSERT_TRUE(
            Load(doc, Hex(std::string(R"(68 20 "QX DATA FILE $0001" 1A 00 00*12 01 00*8 3F 01 )") +
                          c.word + " 00*13")));
        EXPECT_EQ(doc.m_nEditLayer, c.layer);
        EXPECT_EQ(doc.m_wLayerMask, c.mask);
    }
}

// --- Version bytes ------------------------------------------------------------------------------

// A stream of one section holding a junction (120,30) on page 3 and a wire (20,30)-(120,30) on
// page 2 in the given layout.
Bytes OneSection(std::uint8_t version, bool newLayout) {
    const Bytes records = newLayout ? Hex("00 30 00 78 00 1E 00  03 20 00 14 00 1E 00 78 00 1E 00")
                                    : Hex("00 30 78 00 1E 00  03 20 14 00 1E 00 78 00 1E 00");
    return Cat({{version}, Hex(kStdHeader), records});
}

TEST_F(StreamTest, EveryVersionByteIsReadInItsLayoutAndDecidesTheNextSave) {
    struct Case {
        std::uint8_t byte;
        bool newLayout;
        int kept;             // version code the document keeps
        std::uint8_t writes;  // its next save's version byte
    };
    const Case cases[] = {
        {0x09, false, 0, 'h'},   {0x60, false, 233, 'j'}, {'a', false, 1, 'h'},
        {'b', false, 1, 'h'},    {'c', false, 23, 'j'},   {'d', true, 29, 'h'},
        {'e', true, 23329, 'j'}, {'f', true, 299, 'h'},   {'g', true, 29, 'h'},
        {'h', true, 30, 'h'},    {'j', true, 30, 'h'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("version byte ") + static_cast<char>(c.byte));
        CQarnDoc doc(m_services);
        ASSERT_TRUE(Load(doc, OneSection(c.byte, c.newLayout)));
        EXPECT_EQ(Drawing(doc),
                  (std::vector<std::string>{"kind 1 style 0 layer 3 (120,30)",
                                            "kind 3 style 0 layer 2 (20,30)-(120,30)"}));
        EXPECT_EQ(doc.GetDataVersion(), c.kept);
        EXPECT_EQ(Written(doc).at(0), c.writes);
    }
}

// The hand-over and clipboard streams are always in the new layout, whatever their byte says.
TEST_F(StreamTest, UnderTheHandOverFlagEveryStreamIsInTheNewLayout) {
    for (std::uint8_t byte : {std::uint8_t{0x09}, std::uint8_t{'c'}, std::uint8_t{'f'}}) {
        SCOPED_TRACE(byte);
        CQarnDoc doc(m_services);
        doc.SetDataVersion(233);
        ASSERT_TRUE(LoadHandOver(doc, OneSection(byte, true)));
        EXPECT_EQ(Drawing(doc).size(), 2u);
        // 0x09 gives back the version the document had.
        EXPECT_EQ(doc.GetDataVersion(), byte == 0x09 ? 233 : byte == 'c' ? 23 : 299);
    }
}

// The version code belongs to each document: loading another drawing in between does not
// change the byte this one is saved under.
TEST_F(StreamTest, TheVersionIsKeptPerDocument) {
    CQarnDoc old(m_services);
    ASSERT_TRUE(Load(old, OneSection('c', false)));
    CQarnDoc fresh(m_services);
    ASSERT_TRUE(Load(fresh, OneSection('h', true)));
    EXPECT_EQ(Written(old).at(0), 'j');
    EXPECT_EQ(Written(fresh).at(0), 'h');
}

// A drawing of version 23 was written under "e", which reads back as 23329 and so expects the
// 139-byte part bodies; it is written under "j" now, and after that as "h".
TEST_F(StreamTest, AnOldDrawingIsSavedUnderTheByteThatReadsBackAsWritten) {
    CQarnDoc doc(m_services);
    ASSERT_TRUE(Load(doc, Fixture("kinds_c.hex")));
    EXPECT_EQ(
        Drawing(doc),
        (std::vector<std::string>{
            "kind 3 style 0 layer 2 (20,30)-(120,30)", "kind 1 style 0 layer 0 (120,30)",
            "kind 2 style 3 layer 1 (200,100)", "kind 8 style 0 layer 9 (500,10)-(500,300)",
            "kind 9 style 0 layer 0 (30,40)-(70,80)",
            "kind 9 style 0 layer 15 (100,200)-(300,200) solid",
            "kind 4 style 1 layer 0 (50,50) \"VCC\"", "kind 5 style 2 layer 4 (300,300) \"IN1\"",
            "kind 6 style 0 layer 0 (400,500) \"Hi\""}));
    CSize sheet;
    EXPECT_EQ(doc.GetSheetSize(&sheet), 2);
    EXPECT_EQ(sheet.cx, 1600);
    const Bytes saved = Written(doc);
    EXPECT_EQ(Dump(saved), Dump(Fixture("kinds_c_saved.hex")));

    CQarnDoc reread(m_services);
    ASSERT_TRUE(Load(reread, saved));
    EXPECT_EQ(Drawing(reread), Drawing(doc));
    EXPECT_EQ(reread.GetDataVersion(), 30);
    EXPECT_EQ(Written(reread).at(0), 'h');
}

TEST_F(StreamTest, SectionBytesInsideAStream) {
    // A "c" section switches to the old layout.
    const Bytes twoLayouts = Cat({OneSection('h', true),
                                  {'c'},
                                  Hex(kStdHeader),
                                  Hex("00 50 0A 00 0A 00"),
                                  {0xFF},
                                  Hex(R"("garbage after the end byte")")});
    CQarnDoc doc(m_services);
    ASSERT_TRUE(Load(doc, twoLayouts));
    ASSERT_EQ(Drawing(doc).size(), 3u);
    EXPECT_EQ(Drawing(doc)[2], "kind 1 style 0 layer 5 (10,10)");
    EXPECT_EQ(doc.GetDataVersion(), 23);

    // "h" and "a" only start a stream: inside one they are unsupported types. What was read
    // before stays.
    for (std::uint8_t byte : {std::uint8_t{'h'}, std::uint8_t{'a'}}) {
        CQarnDoc bad(m_services);
        EXPECT_FALSE(Load(bad, Cat({OneSection('h', true), {byte}, Hex(kStdHeader)})));
        EXPECT_EQ(Drawing(bad).size(), 2u);
        EXPECT_EQ(bad.GetReadBytes(), 60u + 7 + 11);
    }
    // A section header cut short.
    CQarnDoc cut(m_services);
    EXPECT_FALSE(Load(cut, Cat({OneSection('h', true), Hex("66 20 51 58")})));
    EXPECT_EQ(Drawing(cut).size(), 2u);
}

TEST_F(StreamTest, StreamsThatAreNoDrawingAreRefused) {
    const Bytes good = OneSection('h', true);
    struct Case {
        const char* name;
        Bytes bytes;
    };
    Bytes badMagic = good;
    badMagic[5] = 'x';
    Bytes badEof = good;
    badEof[20] = 0x1B;
    const Case cases[] = {
        {"empty", {}},
        {"unknown version byte", Cat({{'i'}, Bytes(good.begin() + 1, good.end())})},
        {"version byte zero", Cat({{0x00}, Bytes(good.begin() + 1, good.end())})},
        {"header cut short", Bytes(good.begin(), good.begin() + 40)},
        {"magic text", badMagic},
        {"byte after the magic", badEof},
        {"record type 7", Cat({good, {0x07}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQarnDoc doc(m_services);
        EXPECT_FALSE(Load(doc, c.bytes));
    }
    // Byte 0 of the header is not looked at.
    Bytes anyFirst = good;
    anyFirst[1] = 0x00;
    CQarnDoc doc(m_services);
    EXPECT_TRUE(Load(doc, anyFirst));
}

TEST_F(StreamTest, ReadingNeedsAnEmptyDocument) {
    CQarnDoc doc(m_services);
    ASSERT_TRUE(Load(doc, OneSection('h', true)));
    EXPECT_FALSE(Load(doc, OneSection('h', true)));
    EXPECT_EQ(Drawing(doc).size(), 2u);
}

// --- Hand-over file
// -------------------------------------------------------------------------------

// "tmp.drw" for the other programs: version byte "f", one section per page 0..29, each with
// the same header and only the objects of its page; no side-file passes.
TEST_F(StreamTest, TheHandOverFileHasThirtySectionsOnePerPage) {
    CQarnDoc doc(m_services);
    CQarnObjList& g = *doc.GetDataList(0);
    g.push_back(Line<CQarnWire>({20, 30}, {120, 30}, 2));
    g.push_back(At<CQarnJunc>({120, 30}, 0));
    g.push_back(At<CQarnEntry>({200, 100}, 2, 1));
    g.push_back(Line<CQarnBus>({500, 10}, {500, 300}, 29));

    Bytes expected;
    for (int page = 0; page < 30; ++page) {
        expected = Cat({expected, {'f'}, Hex(kStdHeader)});
        if (page == 0) expected = Cat({expected, Hex("00 00 00 78 00 1E 00")});
        if (page == 2)
            expected =
                Cat({expected, Hex("03 20 00 14 00 1E 00 78 00 1E 00  01 21 00 C8 00 64 00")});
        if (page == 29) expected = Cat({expected, Hex("02 D0 01 F4 01 0A 00 F4 01 2C 01")});
    }
    const Bytes written = WrittenHandOver(doc, true);
    EXPECT_EQ(written.size(), 30u * 60 + 7 + 11 + 7 + 11);
    EXPECT_EQ(Dump(written), Dump(expected));

    // Read back (as the save does) it holds every object once, page by page, and the next
    // ordinary save is an "h" drawing.
    CQarnDoc back(m_services);
    ASSERT_TRUE(LoadHandOver(back, written));
    EXPECT_EQ(
        Drawing(back),
        (std::vector<std::string>{
            "kind 1 style 0 layer 0 (120,30)", "kind 3 style 0 layer 2 (20,30)-(120,30)",
            "kind 2 style 1 layer 2 (200,100)", "kind 8 style 0 layer 29 (500,10)-(500,300)"}));
    EXPECT_EQ(Written(back).at(0), 'h');
}

}  // namespace

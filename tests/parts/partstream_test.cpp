// Parts in the drawing stream: every version code read from hand-made streams, a drawing with
// parts and side files saved and opened again, the clipboard form, and the damage cases.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "drawing/editorglobals.h"
#include "drawing/missingparts.h"
#include "drawing/qarndoc.h"
#include "drawing/qarnfile.h"
#include "drawing/qarnwire.h"
#include "partfolder.h"
#include "parts/qarnpart.h"
#include "parts/refnumbertables.h"
#include "platform/text/cp932.h"
#include "streambytes.h"

namespace {

class PartStreamTest : public PartFolderTest {
protected:
    void SetUp() override {
        PartFolderTest::SetUp();
        g_szEmbeddedLib.clear();
        ASSERT_TRUE(platform::fs::MakeFolders(m_folder + "DRW"));
    }
    // Opens the bytes as the drawing DRW/<name>, as the load cycle does (as printing's reload
    // with printJob).
    bool Open(CQarnDoc& doc, const Bytes& bytes, const std::string& name = "T.drw",
              bool printJob = false) {
        CQarnFile file(bytes, m_folder + "DRW/" + name);
        file.SetPrintJob(printJob);
        return doc.Serialize(file, false);
    }
    static std::vector<CQarnPart*> Parts(CQarnDoc& doc) {
        std::vector<CQarnPart*> parts;
        for (auto& obj : *doc.GetDataList(0)) {
            auto* part = dynamic_cast<CQarnPart*>(obj.get());
            EXPECT_NE(part, nullptr);
            EXPECT_TRUE(part && part->IsValid());
            parts.push_back(part);
        }
        return parts;
    }
    Bytes ReadBytes(const std::string& name) {
        std::string s = Read(name);
        return Bytes(s.begin(), s.end());
    }
};

// The part every version carries: page 2 at (300, 400), turned once and mirrored, block 1,
// name "NAME" at (3, 21), reference "U1" at (4, 11), library part HALF (4 x 3), both vertical
// flags set where the layout has them.
Bytes Part147() {
    return Layout(148, {{0, {0x08}},
                        {1, U16(2 << 4)},
                        {3, U16(300)},
                        {5, U16(400)},
                        {11, {0x05}},
                        {12, U32(1)},
                        {16, U32(1)},
                        {20, {0x01}},
                        {21, {0x04}},
                        {22, Text("NAME")},
                        {72, U16(3)},
                        {74, U16(21)},
                        {76, {0x02}},
                        {77, Text("U1")},
                        {93, U16(4)},
                        {95, U16(11)},
                        {97, Text("HALF")}});
}
Bytes Part139() {
    return Layout(140, {{0, {0x08}},
                        {1, U16(2 << 4)},
                        {3, U16(300)},
                        {5, U16(400)},
                        {11, {0x05}},
                        {12, {0x01}},
                        {13, {0x04}},
                        {14, Text("NAME")},
                        {64, U16(3)},
                        {66, U16(21)},
                        {68, {0x02}},
                        {69, Text("U1")},
                        {85, U16(4)},
                        {87, U16(11)},
                        {89, Text("HALF")}});
}
Bytes Part59(std::size_t size = 60) {
    return Layout(size, {{0, {0x08}},
                         {1, {2 << 4}},
                         {2, U16(300)},
                         {4, U16(400)},
                         {10, {0x05}},
                         {11, {0x01}},
                         {12, {0x04}},
                         {13, Text("NAME")},
                         {28, U16(3)},
                         {30, U16(21)},
                         {32, {0x02}},
                         {33, Text("U1")},
                         {40, U16(4)},
                         {42, U16(11)},
                         {44, Text("HALF")}});
}

void ExpectExamplePart(CQarnPart* p, int vertical) {
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetPartIndex(), FindPart("HALF"));
    EXPECT_EQ(p->GetP1(), (CPoint{300, 400}));
    EXPECT_EQ(p->GetLayer(), 2);
    EXPECT_EQ(p->GetDirection(), 1);
    EXPECT_EQ(p->IsMirrored(), 1);
    EXPECT_EQ(p->GetBodySize(), (CSize{31, 41}));  // 41 x 31 turned a quarter
    EXPECT_EQ(p->GetPinSides(), 11);  // left, top, right: turned top, right, bottom; mirrored
    EXPECT_EQ(p->GetBlock(), 1);
    EXPECT_EQ(*p->GetName(), "NAME");
    EXPECT_EQ(p->GetNameOffset(), (CPoint{3, 21}));
    EXPECT_EQ(*p->GetRef(), "U1");
    EXPECT_EQ(p->GetRefOffset(), (CPoint{4, 11}));
    EXPECT_EQ(p->GetNameVertical(), vertical);
    EXPECT_EQ(p->GetRefVertical(), vertical);
    EXPECT_EQ(p->GetStatus(), 0);
    EXPECT_EQ(p->GetStyle(), 0);
}

TEST_F(PartStreamTest, EveryVersionCodeIsRead) {
    enum Body { B147, B139, B59 };
    struct Case {
        std::uint8_t version;
        const Form* form;  // side-file records in front of the parts; null: none
        Body body;
        int vertical;   // the vertical flags as read
        bool pinTable;  // the PTO record restores the drawing's pin-number table
    } cases[] = {
        {0x09, nullptr, B59, 0, false}, {0x60, &k300400, B59, 0, false},
        {'a', &k95400, B59, 0, true},   {'b', &k95400, B59, 0, true},
        {'d', &k95480, B139, 0, true},  {'e', &k300480, B139, 0, true},
        {'f', nullptr, B147, 1, false}, {'g', &k95480, B139, 0, true},
        {'h', &k95480, B147, 1, true},  {'j', &k300480, B147, 0, true},
    };
    // The table of the last hand-over, which no drawing read changes.
    Put("tmp.pto99", "H1 1 2\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("version byte ") + std::to_string(c.version));
        Bytes stream = Header(c.version);
        if (c.form) {
            Append(stream, SideRecord(*c.form, "PTO", "U1 1 2\r\n"));
            Append(stream, SideRecord(*c.form, "LIBEND", ""));
        }
        const Bytes part = c.body == B147 ? Part147() : c.body == B139 ? Part139() : Part59();
        Append(stream, part);
        Append(stream, part);

        CQarnDoc doc(m_services);
        ASSERT_TRUE(Open(doc, stream));
        std::vector<CQarnPart*> parts = Parts(doc);
        ASSERT_EQ(parts.size(), 2u);  // the side-file records left no objects behind
        ExpectExamplePart(parts[0], c.vertical);
        const CPinNumberTable& table = PartNumbering(doc).m_PinTable;
        EXPECT_EQ(table.Exists() ? table.Text() : "<none>", c.pinTable ? "U1 1 2\r\n" : "<none>");
        EXPECT_EQ(Read("tmp.pto99"), "H1 1 2\r\n");
    }
}

// Version 23: every type-8 record is a 300400-byte block; its tag tells side files from parts.
TEST_F(PartStreamTest, Version23BlocksAreSideFilesOrParts) {
    auto rows25 = [](std::initializer_list<std::string> rows) {
        std::string out;
        for (const std::string& r : rows) out += r + std::string(25 - r.size(), '\0');
        return out;
    };
    Bytes stream = Header('c');
    Append(stream, SideRecord(k300400, "POR",
                              rows25({"HALF:4,1,+*@,U", "endendend99:", "U:5", "endendend99M:"})));
    // Side-file tags that this version does not use are no parts either.
    Append(stream, SideRecord(k300400, "PTO", "U1 1 2\r\n"));
    Append(stream, SideRecord(k300400, "LIB", "", "HALF.lb3"));
    Append(stream, SideRecord(k300400, "LIBEND", ""));
    Append(stream, Part59(300400));  // no tag: a part
    g_szEmbeddedLib = "unchanged";

    CQarnDoc doc(m_services);
    ASSERT_TRUE(Open(doc, stream, "old.drw"));
    std::vector<CQarnPart*> parts = Parts(doc);
    ASSERT_EQ(parts.size(), 1u);
    ExpectExamplePart(parts[0], 0);
    const CPartNumbering& numbering = PartNumbering(doc);
    EXPECT_EQ(numbering.m_Tables.m_PartRows, std::vector<std::string>{"HALF:4,1,+*@,U"});
    EXPECT_EQ(numbering.m_Tables.m_PrefixRows, std::vector<std::string>{"U:5"});
    EXPECT_EQ(numbering.m_State.m_strFloatingPartName, "HALF");
    EXPECT_TRUE(Exists("old.por"));
    EXPECT_EQ(Read("tmp.pto99"), "<missing>");
    EXPECT_EQ(g_szEmbeddedLib, "unchanged");

    // Saved, it takes the byte "j" and the 300 KB records that "j" announces, and reads back
    // as written.
    g_szEmbeddedLib.clear();
    ASSERT_TRUE(doc.OnSaveDocument(m_folder + "DRW/old.drw"));
    const Bytes saved = ReadBytes("DRW/old.drw");
    ASSERT_EQ(saved.size(), 60 + 2 * 300480 + 148u);
    EXPECT_EQ(saved[0], 'j');
    EXPECT_EQ(Bytes(saved.begin() + 60 + 300480, saved.begin() + 60 + 2 * 300480),
              SideRecord(k300480, "LIBEND", ""));
    EXPECT_EQ(saved[60 + 2 * 300480 + 12], 0);  // no vertical flags in this family
    parts = Parts(doc);
    ASSERT_EQ(parts.size(), 1u);
    ExpectExamplePart(parts[0], 0);
}

// Drawings of version 1 carry their numbering tables in 25-byte rows. A table cut off before
// its end row leaves both tables empty and no ".por" file behind.
TEST_F(PartStreamTest, OldNumberingRowsOf25Bytes) {
    auto rows25 = [](std::initializer_list<std::string> rows) {
        std::string out;
        for (const std::string& r : rows) out += r + std::string(25 - r.size(), '\0');
        return out;
    };
    auto open = [&](const std::string& por) {
        Bytes stream = Header('a');
        Append(stream, SideRecord(k95400, "POR", por));
        Append(stream, SideRecord(k95400, "LIBEND", ""));
        Append(stream, Part59());
        auto doc = std::make_unique<CQarnDoc>(m_services);
        EXPECT_TRUE(Open(*doc, stream, "Old.drw"));
        EXPECT_EQ(Parts(*doc).size(), 1u);
        return doc;
    };

    const std::string whole =
        rows25({"LEFT:3,0,+*@,R", "HALF:2,0,+*@,U", "endendend99:", "R:4", "endendend99M:"});
    auto doc = open(whole);
    EXPECT_EQ(Read("Old.por"), whole);
    const CPartNumbering* numbering = &PartNumbering(*doc);
    EXPECT_EQ(numbering->m_Tables.m_PartRows,
              (std::vector<std::string>{"LEFT:3,0,+*@,R", "HALF:2,0,+*@,U"}));
    EXPECT_EQ(numbering->m_Tables.m_PrefixRows, std::vector<std::string>{"R:4"});
    EXPECT_EQ(numbering->m_State.m_strFloatingPartName, "HALF");

    doc = open(rows25({"LEFT:3,0,+*@,R"}));
    numbering = &PartNumbering(*doc);
    EXPECT_TRUE(numbering->m_Tables.m_PartRows.empty());
    EXPECT_TRUE(numbering->m_Tables.m_PrefixRows.empty());
    EXPECT_EQ(numbering->m_State.m_strFloatingPartName, "");
    EXPECT_FALSE(Exists("Old.por"));
    EXPECT_TRUE(numbering->m_State.m_bInitialised);
}

// A clipboard copy at origin (100, 50) of a part at (130, 70) stores (30, 20); pasting it at
// offset (200, 0) places it at (230, 20).
TEST_F(PartStreamTest, ClipboardOrigin) {
    auto part = MakePart("HALF", {130, 70});
    CQarnFile out;
    out.SetClipStream(true);
    out.SetDataVersion(30);
    const CPoint origin{100, 50};
    ASSERT_TRUE(part->WriteQX2(out, &origin));
    const Bytes& bytes = out.Bytes();
    ASSERT_EQ(bytes.size(), 148u);
    EXPECT_EQ(Bytes(bytes.begin() + 3, bytes.begin() + 7), (Bytes{30, 0, 20, 0}));

    CQarnFile in(bytes);
    in.SetClipStream(true);
    std::uint8_t type = 0;
    ASSERT_TRUE(in.ReadByte(type));
    CQarnPart pasted;
    const CPoint offset{200, 0};
    ASSERT_TRUE(pasted.ReadQX2(in, type, &offset));
    EXPECT_EQ(pasted.GetP1(), (CPoint{230, 20}));
}

// 100-byte ".por" rows, zero-filled.
std::string Rows100(std::initializer_list<std::string> rows) {
    std::string out;
    for (const std::string& r : rows) out += r + std::string(100 - r.size(), '\0');
    return out;
}

// One part, no pin-number table, numbering tables of one row each, no embedded library: the POR
// and LIBEND records stand in front of the part record; the drawing has an empty table from
// now on, and no "tmp.pto99" is made for it.
TEST_F(PartStreamTest, SavedDrawingByteForByte) {
    CQarnDoc doc(m_services);
    auto part = MakePart("LEFT", {100, 200});
    part->SetName("LEFT");
    part->SetRef("R1");
    doc.GetDataList(0)->push_back(std::move(part));
    PartNumbering(doc).m_Tables.m_PartRows = {"LEFT:2,0,+*@,R"};
    PartNumbering(doc).m_Tables.m_PrefixRows = {"R:2"};
    ASSERT_TRUE(doc.OnSaveDocument(m_folder + "DRW/A.drw"));

    Bytes expected = Header('h');
    Append(expected,
           SideRecord(k95480, "POR",
                      Rows100({"LEFT:2,0,+*@,R", "endendend99:", "R:2", "endendend99M:"})));
    Append(expected, SideRecord(k95480, "LIBEND", ""));
    Append(expected, Layout(148, {{0, {0x08}},
                                  {3, U16(100)},
                                  {5, U16(200)},
                                  {21, {0x04}},
                                  {22, Text("LEFT")},
                                  {72, U16(2)},
                                  {74, U16(20)},
                                  {76, {0x02}},
                                  {77, Text("R1")},
                                  {93, U16(2)},
                                  {95, U16(10)},
                                  {97, Text("LEFT")}}));
    EXPECT_EQ(ReadBytes("DRW/A.drw"), expected);
    EXPECT_TRUE(PartNumbering(doc).m_PinTable.Exists());
    EXPECT_EQ(PartNumbering(doc).m_PinTable.Text(), "");
    EXPECT_EQ(Read("tmp.pto99"), "<missing>");
    ASSERT_EQ(Parts(doc).size(), 1u);  // the reload after the save

    // A drawing without parts carries no side-file records.
    CQarnDoc empty(m_services);
    ASSERT_TRUE(empty.OnSaveDocument(m_folder + "DRW/E.drw"));
    EXPECT_EQ(ReadBytes("DRW/E.drw"), Header('h'));
}

// Objects in front of the first part are written before the side-file records; the records
// come once, right before the first part record, and the reader takes the drawing back whole.
TEST_F(PartStreamTest, SideFileRecordsStandBeforeTheFirstPart) {
    CQarnDoc doc(m_services);
    auto wire = std::make_unique<CQarnWire>();
    wire->SetP1({50, 50});
    wire->SetP2({150, 50});
    doc.GetDataList(0)->push_back(std::move(wire));
    doc.GetDataList(0)->push_back(MakePart("LEFT", {100, 200}));
    doc.GetDataList(0)->push_back(MakePart("HALF", {300, 200}));
    ASSERT_TRUE(doc.OnSaveDocument(m_folder + "DRW/W.drw"));

    Bytes expected = Header('h');
    // Wire: type 3, page word 0, (50, 50) to (150, 50).
    Append(expected, {0x03, 0x00, 0x00, 0x32, 0x00, 0x32, 0x00, 0x96, 0x00, 0x32, 0x00});
    Append(expected, SideRecord(k95480, "POR", Rows100({"endendend99:", "endendend99M:"})));
    Append(expected, SideRecord(k95480, "LIBEND", ""));
    auto part = [](int x, std::string_view lib) {
        return Layout(148, {{0, {0x08}},
                            {3, U16(x)},
                            {5, U16(200)},
                            {72, U16(2)},
                            {74, U16(20)},
                            {93, U16(2)},
                            {95, U16(10)},
                            {97, Text(lib)}});
    };
    Append(expected, part(100, "LEFT"));
    Append(expected, part(300, "HALF"));
    EXPECT_EQ(ReadBytes("DRW/W.drw"), expected);

    // The reload after the save: the wire and both parts, nothing for the side-file records.
    ASSERT_EQ(doc.GetDataList(0)->size(), 3u);
    EXPECT_EQ(doc.GetDataList(0)->front()->GetType(), QARN_WIRE);
}

TEST_F(PartStreamTest, SaveAndOpenRestoreEveryByteAndSideFile) {
    const std::string pinTable = "R1 1 3\r\nU2 14 9999\r\n";
    const RefNumberTables tables{{"LEFT:2,0,+*@,R", "74LS04:2,3,+*@,U"}, {"R:2", "U:3"}};
    g_szEmbeddedLib = platform::text::Sjis(m_folder + "LIB/test.LB3");

    CQarnDoc doc(m_services);
    PartNumbering(doc).m_PinTable.Set(pinTable);
    PartNumbering(doc).m_Tables = tables;
    auto a = MakePart("LEFT", {100, 200});
    a->SetName("LEFT");
    a->SetRef("R1");
    auto b = MakePart("74LS04", {500, 300}, 3, true);
    b->SetName("74LS04");
    b->SetRef("U2");
    b->SetBlock(3);
    b->SetLayer(5);
    b->SetNameVertical(1);
    b->SetRefOffset({-30, 4});
    doc.GetDataList(0)->push_back(std::move(a));
    doc.GetDataList(0)->push_back(std::move(b));
    const std::string path = m_folder + "DRW/A.drw";
    ASSERT_TRUE(doc.OnSaveDocument(path));
    const Bytes saved = ReadBytes("DRW/A.drw");

    // PTO, POR and LIBEND records, then the two part records.
    ASSERT_EQ(saved.size(), 60 + 3 * 95480 + 2 * 148u);
    const std::string library = Read("LIB/test.LB3");
    EXPECT_EQ(Bytes(saved.begin() + 60, saved.begin() + 60 + 95480),
              SideRecord(k95480, "PTO", pinTable));
    EXPECT_EQ(Bytes(saved.begin() + 60 + 2 * 95480, saved.begin() + 60 + 3 * 95480),
              SideRecord(k95480, "LIBEND", library, "TEST.lb3"));

    // Opened again: the side files come back from the drawing (the pin table into the drawing
    // only: "tmp.pto99" is the last hand-over's).
    CQarnDoc reopened(m_services);
    ASSERT_TRUE(reopened.OnOpenDocument(path));
    EXPECT_EQ(Read("tmp.pto99"), "<missing>");
    EXPECT_EQ(Read("A.por"), Rows100({"LEFT:2,0,+*@,R", "74LS04:2,3,+*@,U", "endendend99:", "R:2",
                                      "U:3", "endendend99M:"}));
    const CPartNumbering& numbering = PartNumbering(reopened);
    EXPECT_EQ(numbering.m_PinTable.Text(), pinTable);
    EXPECT_EQ(numbering.m_Tables, tables);
    EXPECT_EQ(numbering.m_State.m_strFloatingPartName, "74LS04");
    EXPECT_TRUE(numbering.m_State.m_bInitialised);
    EXPECT_TRUE(numbering.m_State.m_bRowPending);
    EXPECT_FALSE(numbering.HasUndoSnapshots());

    std::vector<CQarnPart*> parts = Parts(reopened);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[1]->GetPartIndex(), FindPart("74LS04"));
    EXPECT_EQ(parts[1]->GetLayer(), 5);
    EXPECT_EQ(parts[1]->GetDirection(), 3);
    EXPECT_EQ(parts[1]->IsMirrored(), 1);
    EXPECT_EQ(parts[1]->GetBlock(), 3);
    EXPECT_EQ(parts[1]->GetNameVertical(), 1);
    EXPECT_EQ(parts[1]->GetRefOffset(), (CPoint{-30, 4}));

    // Written again, the drawing is the same file byte for byte.
    ASSERT_TRUE(reopened.OnSaveDocument(path));
    EXPECT_EQ(ReadBytes("DRW/A.drw"), saved);
}

TEST_F(PartStreamTest, MissingPartsAreReportedAndASaveThatLosesThemIsAsked) {
    auto missing = [](std::string_view lib) {
        Bytes r = Part147();
        std::fill(r.begin() + 97, r.end(), 0);
        for (std::size_t i = 0; i < lib.size(); ++i) r[97 + i] = lib[i];
        return r;
    };
    Bytes stream = Header('h');
    Append(stream, SideRecord(k95480, "LIBEND", ""));
    Append(stream, missing("GONE"));
    Append(stream, Part147());
    Append(stream, missing("GONE"));
    const std::string path = Put("DRW/M.drw", std::string(stream.begin(), stream.end()));

    CQarnDoc doc(m_services);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_EQ(Read("abc.txt"), platform::text::Sjis("部品がありません。\r\n") + "GONE\r\n");
    EXPECT_GT(doc.GetMissingPartCount(), 0);
    EXPECT_EQ(Parts(doc).size(), 1u);
    EXPECT_EQ(doc.GetMissingPartCount(), 2);

    // Answered No: nothing is written.
    m_services.answer = false;
    EXPECT_FALSE(doc.OnSaveDocument(path));
    ASSERT_EQ(m_services.questions.size(), 1u);
    EXPECT_NE(m_services.questions[0].find(" 2 "), std::string::npos);
    EXPECT_EQ(ReadBytes("DRW/M.drw"), stream);
    // Without the editor's box the default answer is No as well.
    CStandardDocServices withoutWindows(PlacedPartKind());
    CQarnDoc plain(withoutWindows);
    CQarnFile file(stream, path);
    ASSERT_TRUE(plain.ReadQX2(file, nullptr));
    ASSERT_EQ(plain.GetMissingPartCount(), 2);
    EXPECT_FALSE(plain.OnSaveDocument(path));

    // An automatic backup is a copy: it goes ahead without asking and the count stays.
    CQarnFile backup(m_folder + "DRW/backup.drw");
    backup.SetAutoBackup(true);
    EXPECT_TRUE(doc.OnSaveDocument(backup));
    EXPECT_EQ(m_services.questions.size(), 1u);
    EXPECT_EQ(doc.GetMissingPartCount(), 2);

    // Answered Yes: saved without them, and not asked again.
    m_services.answer = true;
    EXPECT_TRUE(doc.OnSaveDocument(path));
    EXPECT_EQ(m_services.questions.size(), 2u);
    EXPECT_EQ(doc.GetMissingPartCount(), 0);
    EXPECT_TRUE(doc.OnSaveDocument(path));
    EXPECT_EQ(m_services.questions.size(), 2u);
    // The backup left an empty pin table behind, which is carried now.
    EXPECT_EQ(ReadBytes("DRW/M.drw").size(), 60 + 3 * 95480 + 148u);
}

TEST_F(PartStreamTest, SideFileLargerThanItsRecordRefusesTheSave) {
    CQarnDoc doc(m_services);
    doc.GetDataList(0)->push_back(MakePart("LEFT", {100, 200}));
    const std::string path = Put("DRW/B.drw", "old contents");

    PartNumbering(doc).m_PinTable.Set(std::string(95001, 'x'));
    EXPECT_FALSE(doc.OnSaveDocument(path));
    EXPECT_EQ(Read("DRW/B.drw"), "old contents");
    ASSERT_FALSE(m_services.messages.empty());
    EXPECT_NE(m_services.messages[0].find("tmp.pto99"), std::string::npos);
    EXPECT_NE(m_services.messages[0].find("95001"), std::string::npos);
    EXPECT_EQ(Parts(doc).size(), 1u);  // the drawing is kept

    // Exactly the payload size fits.
    PartNumbering(doc).m_PinTable.Set(std::string(95000, 'x'));
    EXPECT_TRUE(doc.OnSaveDocument(path));
}

// Length fields that claim more than the payload holds are clamped to it.
TEST_F(PartStreamTest, LengthFieldsAreClampedToThePayload) {
    Bytes stream = Header('h');
    Append(stream, SideRecord(k95480, "PTO", "A 1 2\r\n", "", 0xFFFFFFF0u));
    Append(stream,
           SideRecord(k95480, "POR", Rows100({"endendend99:", "endendend99M:"}), "", 1000000));
    Append(stream, SideRecord(k95480, "LIBEND", ""));
    Append(stream, Part147());
    CQarnDoc doc(m_services);
    ASSERT_TRUE(Open(doc, stream, "C.drw"));
    const std::string pto = PartNumbering(doc).m_PinTable.Text();
    EXPECT_EQ(pto.size(), 95000u);
    EXPECT_EQ(pto.substr(0, 7), "A 1 2\r\n");
    EXPECT_EQ(Read("C.por").size(), 95000u);
    EXPECT_TRUE(PartNumbering(doc).m_Tables.m_PartRows.empty());
    EXPECT_EQ(Parts(doc).size(), 1u);
}

TEST_F(PartStreamTest, LibraryRecordFindsItsLibraryOrNone) {
    auto open = [&](std::string_view nameField) {
        Bytes stream = Header('d');  // version 29 reads library records
        Append(stream, SideRecord(k95480, "LIB", "", nameField));
        Append(stream, SideRecord(k95480, "LIBEND", ""));
        Append(stream, Part139());
        CQarnDoc doc(m_services);
        EXPECT_TRUE(Open(doc, stream));
    };
    open("TEST.lb3");
    EXPECT_EQ(g_szEmbeddedLib, m_folder + "LIB/test.LB3");
    // No listed library has that name: nothing is embedded by the next save.
    open("OTHER.lb3");
    EXPECT_EQ(g_szEmbeddedLib, "");
}

TEST_F(PartStreamTest, PageOutsideTheDrawingIsDamage) {
    for (int layer : {29, 30, 255}) {
        Bytes stream = Header('f');
        Bytes part = Part147();
        part[1] = static_cast<std::uint8_t>((layer << 4) & 0xFF);
        part[2] = static_cast<std::uint8_t>(layer >> 4);
        Append(stream, part);
        CQarnDoc doc(m_services);
        EXPECT_EQ(Open(doc, stream), layer == 29) << layer;
        EXPECT_EQ(doc.GetDataList(0)->size(), layer == 29 ? 1u : 0u) << layer;
    }
}

// A pending back annotation: the change list, longer than 4999 bytes, becomes the head of the pin
// table (carried twice), the drawing's earlier swaps follow under the new references unless a
// new swap gives the same pin, and the part renamed in it is saved under its new reference.
TEST_F(PartStreamTest, BackAnnotationRenamesAndRewritesThePinTable) {
    std::string changes;
    std::string table;
    while (changes.size() < 6000) {
        changes += "X9 1 X9 1\r\n";
        table += "X9 1 1\r\n";
    }
    changes += "U5 7 U6 8\r\n";
    table += "U6 7 8\r\n";
    // The earlier table: U5's swap of pin 2 goes on under U6, X9's pin 1 gives way to the new one.
    table += "U6 2 4\r\n";
    const std::string changeList = Put("tmp.bac", changes);

    CQarnDoc doc(m_services);
    PartNumbering(doc).m_PinTable.Set("U5 2 4\r\nX9 1 3\r\n");
    auto part = MakePart("LEFT", {100, 200});
    part->SetRef("U5");
    CQarnPart* before = part.get();
    doc.GetDataList(0)->push_back(std::move(part));
    CQarnFile file(m_folder + "DRW/ba.drw");
    file.SetBackAnnoFile(changeList);
    ASSERT_TRUE(doc.WriteQX2(file, nullptr, nullptr));
    EXPECT_EQ(*before->GetRef(), "U6");  // renamed in memory as well

    EXPECT_EQ(PartNumbering(doc).m_PinTable.Text(), table);
    EXPECT_EQ(Read("tmp.pto99"), "<missing>");
    const Bytes& bytes = file.Bytes();
    ASSERT_EQ(bytes.size(), 60 + 4 * 95480 + 148u);
    const Bytes pto = SideRecord(k95480, "PTO", table);
    EXPECT_EQ(Bytes(bytes.begin() + 60, bytes.begin() + 60 + 95480), pto);
    EXPECT_EQ(Bytes(bytes.begin() + 60 + 95480, bytes.begin() + 60 + 2 * 95480), pto);
    EXPECT_EQ(Bytes(bytes.end() - 148 + 77, bytes.end() - 148 + 79), Text("U6"));
}

// While printing saves and reloads its hand-over drawing the numbering tables are neither
// carried nor loaded; the ".por" file is still written on reading.
TEST_F(PartStreamTest, PrintJobLeavesTheNumberingTablesAlone) {
    CQarnDoc doc(m_services);
    PartNumbering(doc).m_Tables.m_PartRows = {"LEFT:2,0,+*@,R"};
    doc.GetDataList(0)->push_back(MakePart("LEFT", {100, 200}));
    CQarnFile out(m_folder + "DRW/P.drw");
    out.SetPrintJob(true);
    ASSERT_TRUE(doc.WriteQX2(out, nullptr, nullptr));
    EXPECT_EQ(out.Bytes().size(), 60 + 95480 + 148u);  // LIBEND only
    EXPECT_FALSE(Exists("P.por"));

    Bytes stream = Header('h');
    Append(stream, SideRecord(k95480, "POR", Rows100({"X:1,0,+*@,U", "endendend99:"})));
    Append(stream, SideRecord(k95480, "LIBEND", ""));
    // Printing reads its hand-over drawing back into the same document.
    doc.DeleteContents();
    ASSERT_TRUE(Open(doc, stream, "P.drw", true));
    EXPECT_EQ(PartNumbering(doc).m_Tables.m_PartRows, std::vector<std::string>{"LEFT:2,0,+*@,R"});
    EXPECT_TRUE(Exists("P.por"));
}

// A copy of the drawing (an automatic backup, the data check's copy) carries the side files of
// the drawing copied, not those of another open drawing.
TEST_F(PartStreamTest, ACopyCarriesTheCopiedDrawingsSideFiles) {
    const std::string pinTable = "R1 1 3\r\n";
    const RefNumberTables tables{{"LEFT:2,0,+*@,R"}, {"R:2"}};
    CQarnDoc doc(m_services);
    CQarnDoc other(m_services);
    for (CQarnDoc* d : {&doc, &other}) d->GetDataList(0)->push_back(MakePart("LEFT", {100, 200}));
    PartNumbering(doc).m_PinTable.Set(pinTable);
    PartNumbering(doc).m_Tables = tables;
    PartNumbering(other).m_PinTable.Set("R1 2 4\r\n");
    PartNumbering(other).m_Tables = RefNumberTables{{"LEFT:5,0,+*@,R"}, {"R:5"}};

    const std::string copy = m_folder + "DRW/C.drw";
    ASSERT_TRUE(doc.WriteCopy(copy, CQarnDoc::ECopyForm::Drawing));
    CQarnDoc reopened(m_services);
    ASSERT_TRUE(reopened.OnOpenDocument(copy));
    EXPECT_EQ(PartNumbering(reopened).m_PinTable.Text(), pinTable);
    EXPECT_EQ(PartNumbering(reopened).m_Tables, tables);
}

// "tmp.pto99" beside the program belongs to the last hand-over (the editor shell writes it with
// "tmp.drw"): no stream of a drawing, written or read, changes it, so that a net program never
// reads one drawing with another's pin swaps.
TEST_F(PartStreamTest, NoStreamOfADrawingTouchesTheHandOversPinTable) {
    CQarnDoc a(m_services);
    a.GetDataList(0)->push_back(MakePart("LEFT", {100, 200}));
    PartNumbering(a).m_PinTable.Set("R1 1 3\r\n");
    for (const char* before : {"H1 1 2\r\n", static_cast<const char*>(nullptr)}) {
        if (before)
            Put("tmp.pto99", before);
        else
            platform::fs::RemoveFile(m_folder + "tmp.pto99");
        const std::string expected = before ? before : "<missing>";
        CQarnFile handOver(m_folder + "tmp.drw");
        handOver.SetClipStream(true);
        EXPECT_TRUE(a.Serialize(handOver, true));
        for (auto form : {CQarnDoc::ECopyForm::Drawing, CQarnDoc::ECopyForm::HandOver,
                          CQarnDoc::ECopyForm::HandOverPages})
            EXPECT_TRUE(a.WriteCopy(m_folder + "DRW/copy.drw", form));
        EXPECT_TRUE(a.OnSaveDocument(m_folder + "DRW/A.drw"));
        CQarnDoc reopened(m_services);
        EXPECT_TRUE(reopened.OnOpenDocument(m_folder + "DRW/A.drw"));
        EXPECT_EQ(PartNumbering(reopened).m_PinTable.Text(), "R1 1 3\r\n");
        EXPECT_EQ(Read("tmp.pto99"), expected);
    }
}

// A library too large for its record is left out of it with a warning; the save goes on.
TEST_F(PartStreamTest, LibraryTooLargeIsLeftOutWithAWarning) {
    Put("LIB/big.LB3", std::string(95001, 'x'));
    g_szEmbeddedLib = m_folder + "LIB/big.LB3";
    CQarnDoc doc(m_services);
    doc.GetDataList(0)->push_back(MakePart("LEFT", {100, 200}));
    CQarnFile out(m_folder + "DRW/L.drw");
    ASSERT_TRUE(doc.WriteQX2(out, nullptr, nullptr));
    const Bytes& bytes = out.Bytes();
    const std::size_t libend = bytes.size() - 148 - 95480;
    EXPECT_EQ(Bytes(bytes.begin() + libend, bytes.end() - 148),
              SideRecord(k95480, "LIBEND", "", "BIG.lb3"));
    ASSERT_EQ(m_services.messages.size(), 1u);
    EXPECT_NE(m_services.messages[0].find("big.LB3"), std::string::npos);
}

}  // namespace

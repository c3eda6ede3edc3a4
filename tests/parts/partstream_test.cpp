// Parts in the drawing stream: every version code read from hand-made streams, a drawing with
// parts and side files saved and opened again, the clipboard form, and the damage cases.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "drawing/editorglobals.h"
#include "drawing/missingparts.h"
#include "drawing/qarndoc.h"
#include "drawing/qarnfile.h"
#include "parts/qarnpart.h"
#include "parts/refnumbertables.h"
#include "partfolder.h"
#include "streambytes.h"

namespace {

class PartStreamTest : public PartFolderTest {
protected:
    void SetUp() override {
        PartFolderTest::SetUp();
        g_bClipStream = false;
        g_bLayerSections = false;
        g_bPrintJob = false;
        g_bBackAnnoPending = false;
        g_bKeepPinTable = false;
        g_bAutoBackup = false;
        g_szEmbeddedLib.clear();
        ASSERT_TRUE(platform::fs::MakeFolders(m_folder + "DRW"));
    }
    // Opens the bytes as the drawing DRW/<name>, as the load cycle does.
    bool Open(CQarnDoc& doc, const Bytes& bytes, const std::string& name = "T.drw") {
        CQarnFile file(bytes, m_folder + "DRW/" + name);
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
        int vertical;       // the vertical flags as read
        bool pinTable;      // the PTO record restores "tmp.pto99"
    } cases[] = {
        {0x09, nullptr, B59, 0, false},   {0x60, &k300400, B59, 0, false},
        {'a', &k95400, B59, 0, true},     {'b', &k95400, B59, 0, true},
        {'d', &k95480, B139, 0, true},    {'e', &k300480, B139, 0, true},
        {'f', nullptr, B147, 1, false},   {'g', &k95480, B139, 0, true},
        {'h', &k95480, B147, 1, true},    {'j', &k300480, B147, 0, true},
    };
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

        CQarnDoc doc;
        ASSERT_TRUE(Open(doc, stream));
        std::vector<CQarnPart*> parts = Parts(doc);
        ASSERT_EQ(parts.size(), 2u);  // the side-file records left no objects behind
        ExpectExamplePart(parts[0], c.vertical);
        EXPECT_EQ(Read("tmp.pto99"), c.pinTable ? "U1 1 2\r\n" : "<missing>");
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

    CQarnDoc doc;
    ASSERT_TRUE(Open(doc, stream, "old.drw"));
    std::vector<CQarnPart*> parts = Parts(doc);
    ASSERT_EQ(parts.size(), 1u);
    ExpectExamplePart(parts[0], 0);
    EXPECT_EQ(g_RefTables.m_PartRows, std::vector<std::string>{"HALF:4,1,+*@,U"});
    EXPECT_EQ(g_RefTables.m_PrefixRows, std::vector<std::string>{"U:5"});
    EXPECT_EQ(g_RefState.m_strFloatingPartName, "HALF");
    EXPECT_TRUE(Exists("old.por"));
    EXPECT_EQ(Read("tmp.pto99"), "<missing>");
    EXPECT_EQ(g_szEmbeddedLib, "unchanged");
}

// A clipboard copy at origin (100, 50) of a part at (130, 70) stores (30, 20); pasting it at
// offset (200, 0) places it at (230, 20).
TEST_F(PartStreamTest, ClipboardOrigin) {
    auto part = MakePart("HALF", {130, 70});
    g_bClipStream = true;
    CQarnFile out;
    out.SetDataVersion(30);
    const CPoint origin{100, 50};
    ASSERT_TRUE(part->WriteQX2(out, &origin));
    const Bytes& bytes = out.Bytes();
    ASSERT_EQ(bytes.size(), 148u);
    EXPECT_EQ(Bytes(bytes.begin() + 3, bytes.begin() + 7), (Bytes{30, 0, 20, 0}));

    CQarnFile in(bytes);
    std::uint8_t type = 0;
    ASSERT_TRUE(in.ReadByte(type));
    CQarnPart pasted;
    const CPoint offset{200, 0};
    ASSERT_TRUE(pasted.ReadQX2(in, type, &offset));
    EXPECT_EQ(pasted.GetP1(), (CPoint{230, 20}));
    g_bClipStream = false;
}

}  // namespace

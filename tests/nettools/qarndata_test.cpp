/*
 * Tests CQarnData reading drawing bytes made by CDrwBuilder against a CLibraryTable loaded from
 * library texts. The checks cover its result codes, the order of line ends, page stacking, text
 * caps and the sorting of parts into power and other parts. Further tests check the geometry of
 * single CQarnTag, CQarnWire and CQarnPart objects, and the page helpers PageOf and PageY. The
 * fixture's data object is reused across the reads of a test.
 */
#include "nettools/core/qarndata.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "fifofeeder.h"
#include "testsupport.h"

namespace nettools::test {
namespace {

// SetUp loads kTestLibrary as "t.LB3" into a generation-A table that stops on library failure.
// Read passes bytes straight to ReadQX2Bytes and returns its result code.
class QarnDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(LoadTexts(libraries, folder, {{"t.LB3", kTestLibrary}}, host));
    }
    int Read(const std::string& bytes) { return data.ReadQX2Bytes(bytes, libraries); }

    CTempProgramFolder folder;
    CRecordingHost host;
    CLibraryTable libraries{ECodeGeneration::A, ELibraryFailure::Stop};
    CQarnData data;
};

// The writer of the fixtures, checked once against bytes worked out by hand from the record
// layouts: a section header and one wire stored right to left.
TEST_F(QarnDataTest, FixtureWriterMatchesHandWrittenBytes) {
    std::string expected;
    expected += "\x66";                              // version byte "f"
    expected += " QX DATA FILE $0001";               // header bytes 0-18
    expected += '\x1A';                              // header byte 19
    expected += std::string(39, '\0');               // header bytes 20-58
    expected += std::string("\x03\x00\x00", 3);      // wire, flags 0
    expected += std::string("\x32\x00\x00\x00", 4);  // x1 = 50, y1 = 0
    expected += std::string("\x0A\x00\xFB\xFF", 4);  // x2 = 10, y2 = -5
    EXPECT_EQ(CDrwBuilder().Page().Wire(50, 0, 10, -5).Bytes(), expected);
    // One version byte, a 59-byte header, then an 11-byte wire record. The record is the type
    // byte, two flag bytes and four 16-bit little-endian coordinates, so -5 is stored as 0xFB
    // 0xFF.
    EXPECT_EQ(expected.size(), 1u + 59u + 11u);

    // A part record: type 8 and its 147-byte body at the documented offsets.
    std::string part = CDrwBuilder()
                           .Part({.x = -2,
                                  .y = 300,
                                  .library = "R",
                                  .name = "10k",
                                  .ref = "R1",
                                  .block = 1,
                                  .rotation = 3,
                                  .mirrored = true})
                           .Bytes();
    // One type byte plus the 147-byte body.
    ASSERT_EQ(part.size(), 148u);
    EXPECT_EQ(part[0], '\x08');
    EXPECT_EQ(part.substr(3, 4), std::string("\xFE\xFF\x2C\x01", 4));  // x -2, y 300
    // Rotation 3 together with the mirror flag gives 7.
    EXPECT_EQ(part[11], '\x07');                                       // rotation 3, mirrored
    EXPECT_EQ(part[20], '\x01');                                       // block
    // Texts are stored as a length byte followed by the characters.
    EXPECT_EQ(part.substr(21, 4), std::string("\x03"
                                              "10k"));
    EXPECT_EQ(part.substr(76, 3), std::string("\x02"
                                              "R1"));
    EXPECT_EQ(part.substr(97, 2), std::string("R\0", 2));
}

// badTitle changes a byte inside the header's title, and otherVersion changes the leading version
// byte from 'f' to 'g'. Each is a complete header that differs from a good one in exactly one
// place.
TEST_F(QarnDataTest, ReadResults) {
    const std::string header = CDrwBuilder().Page().Bytes();
    std::string badTitle = header;
    badTitle[5] = 'x';
    std::string otherVersion = header;
    otherVersion[0] = 'g';
    struct Case {
        const char* what;
        std::string bytes;
        int result;
    } cases[] = {
        {"empty file", "", kReadBadData},
        {"ends inside the header", header.substr(0, 30), kReadBadData},
        {"header only", header, kReadOk},
        {"other version byte", otherVersion, kReadBadData},
        {"bad title", badTitle, kReadBadData},
        {"0xFF after the last record", CDrwBuilder(header).Junc(0, 0).Raw("\xFF").Bytes(),
         kReadBadData},
        {"short record", header + std::string("\x03\x00\x00\x01", 4), kReadBadData},
        {"unknown type", header + std::string(1, '\x07'), kReadBadData},
        {"second header cut short", header + "f" + std::string(20, '\0'), kReadBadData},
        {"comment read and dropped", CDrwBuilder(header).Comment(0, 0, "memo").Bytes(), kReadOk},
        {"comment text longer than its record",
         CDrwBuilder(header).Raw(std::string("\x10\0\0\0\0\0\0\0\0\0\0\x10\0\0\x05", 15)).Bytes(),
         kReadBadData},
        {"dashed lines dropped",
         CDrwBuilder(header)
             .Dash(0, 0, 9, 9)
             .Raw(std::string("\x2C\0\0\0\0\0\0\0\0\0\0", 11))
             .Bytes(),
         kReadOk},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Read(c.bytes), c.result) << c.what;
        // This check runs after every case, failing ones included. No read leaves wires, and only
        // the 0xFF case has a junction, so at most one is ever present. Comments and dashed lines
        // therefore never become lines.
        EXPECT_TRUE(data.m_wires.empty() && data.m_juncs.size() <= 1) << c.what;
    }
    // A missing file gives kReadCannotOpen, a result distinct from the bad-data code.
    EXPECT_EQ(data.ReadQX2(folder / "missing.drw", libraries), kReadCannotOpen);
    // A drawing that is no regular file is refused at once as unreadable, not waited on: a
    // FIFO (should the reader wait, it is fed a good drawing) and a folder.
    ASSERT_EQ(mkfifo((folder / "fifo.drw").c_str(), 0600), 0);
    {
        // The feeder writes a good header into the FIFO, so a reader that waited would see valid
        // data. The expected bad-data result therefore shows the FIFO was refused without waiting.
        CFifoFeeder feeder(folder / "fifo.drw", header);
        EXPECT_EQ(data.ReadQX2(folder / "fifo.drw", libraries), kReadBadData);
    }
    ASSERT_TRUE(platform::fs::MakeFolders(folder / "folder.drw"));
    EXPECT_EQ(data.ReadQX2(folder / "folder.drw", libraries), kReadBadData);

    // So many sections that the stacked pages would leave 32-bit y: damaged, not a crash.
    std::string sections;
    // This builds 429506 sections. The last one starts at 429505 × 5000 = 2147525000, which is
    // above 2147483647.
    for (int i = 0; i < 2147483647 / 5000 + 10; ++i) sections += header;
    EXPECT_EQ(Read(CDrwBuilder(sections).Junc(0, 0).Bytes()), kReadBadData);
}

TEST_F(QarnDataTest, LinesAreOrderedAndPagesStacked) {
    CDrwBuilder drw;
    // The horizontal wire is stored right to left and the vertical one top to bottom. The reader
    // puts the smaller end first, as does the bus (9,9)-(1,9).
    drw.Page().Wire(50, 0, 10, 0).Wire(0, 50, 0, 10).Wire(30, 30, 0, 0).Bus(9, 9, 1, 9);
    drw.Page().Junc(7, 100);
    // The junction ends up at y 145002 = 29 × 5000 + 2, on page 30. Each earlier page shifts y by
    // 5000, as with (7,100) becoming (7,5100) on page 2.
    drw.PadTo(30).Junc(1, 2);
    ASSERT_EQ(Read(drw.Bytes()), kReadOk);
    auto wire = data.m_wires.begin();
    EXPECT_EQ((*wire)->GetP1(), (CPoint{10, 0}));
    EXPECT_EQ((*wire)->GetP2(), (CPoint{50, 0}));
    ++wire;
    EXPECT_EQ((*wire)->GetP1(), (CPoint{0, 10}));
    EXPECT_EQ((*wire)->GetP2(), (CPoint{0, 50}));
    ++wire;  // slanted: kept as stored
    EXPECT_EQ((*wire)->GetP1(), (CPoint{30, 30}));
    EXPECT_EQ((*wire)->GetP2(), (CPoint{0, 0}));
    EXPECT_EQ(data.m_buses.front()->GetP1(), (CPoint{1, 9}));
    ASSERT_EQ(data.m_juncs.size(), 2u);
    EXPECT_EQ(data.m_juncs.front()->GetP1(), (CPoint{7, 5100}));
    EXPECT_EQ(data.m_juncs.back()->GetP1(), (CPoint{1, 145002}));
}

TEST_F(QarnDataTest, TextsAndPartsKeepTheirFieldsWithinTheirCaps) {
    CDrwBuilder drw;
    drw.Page()
        .LabelWithLength(1, 2, std::string(31, 'L'), 40)
        .Label(3, 4, "UP", true)
        .Tag(5, 6, "T");
    drw.Part({.x = 100,
              .y = 100,
              .library = "R",
              .name = std::string(50, 'n'),
              .ref = std::string(16, 'r'),
              .block = 2,
              .rotation = 1,
              .mirrored = true});
    std::string bytes = drw.Bytes();
    // The body starts at bytes.size() - 147. Body offsets 20 and 75 are the name and ref length
    // bytes (record offsets 21 and 76 above). Setting them above the field sizes shows the reader
    // clamps to 50 and 16 characters.
    bytes[bytes.size() - 147 + 20] = 60;  // stored lengths above the caps
    bytes[bytes.size() - 147 + 75] = 20;
    ASSERT_EQ(Read(bytes), kReadOk);
    // A label stored with length 40 keeps 30 characters, the label cap.
    EXPECT_EQ(data.m_labels.front()->GetText(), std::string(30, 'L'));
    EXPECT_FALSE(data.m_labels.front()->IsVertical());
    EXPECT_TRUE(data.m_labels.back()->IsVertical());
    EXPECT_EQ(data.m_tags.front()->GetText(), "T");
    const CQarnPart& part = *data.m_parts.front();
    EXPECT_EQ(part.GetName(), std::string(50, 'n'));
    EXPECT_EQ(part.GetRef(), std::string(16, 'r'));
    EXPECT_EQ(part.GetBlock(), 2);
    EXPECT_EQ(part.m_rotation, 1);
    EXPECT_TRUE(part.m_mirrored);
    // The unrotated 2 x 1 grid is 21 x 11 (10 units per cell plus 1); a quarter turn swaps width
    // and height.
    EXPECT_EQ(part.m_width, 11);  // 2 x 1 grid turned a quarter: 11 wide, 21 high
    EXPECT_EQ(part.m_height, 21);
}

// Texts are zero-terminated: a zero byte inside the stored length ends the text there.
TEST_F(QarnDataTest, TextsEndAtAZeroByte) {
    const std::string withZero("AB\0CD", 5);
    CDrwBuilder drw;
    drw.Page().Label(1, 2, withZero).Tag(3, 4, withZero);
    drw.Part(
        {.x = 100, .y = 100, .library = "R", .name = withZero, .ref = std::string("R1\0x", 4)});
    ASSERT_EQ(Read(drw.Bytes()), kReadOk);
    EXPECT_EQ(data.m_labels.front()->GetText(), "AB");
    EXPECT_EQ(data.m_tags.front()->GetText(), "AB");
    EXPECT_EQ(data.m_parts.front()->GetName(), "AB");
    // The ref bytes "R1\0x" read as "R1".
    EXPECT_EQ(data.m_parts.front()->GetRef(), "R1");
}

TEST_F(QarnDataTest, PartsAreSortedByTheirLibraryEntry) {
    CDrwBuilder drw;
    drw.Page().Part({.x = 10, .y = 10, .library = "VCC", .name = ""});
    drw.Part({.x = 50, .y = 10, .library = "R", .ref = "R1"});
    drw.Part({.x = 90, .y = 10, .library = "GND"});
    ASSERT_EQ(Read(drw.Bytes()), kReadOk);
    // The VCC and GND library parts go to m_powerParts, not m_parts.
    EXPECT_EQ(data.m_powerParts.size(), 2u);
    ASSERT_EQ(data.m_parts.size(), 1u);
    EXPECT_EQ(data.m_parts.front()->GetRef(), "R1");

    // One part whose library part is missing ends the read, whatever follows.
    drw.Part({.library = "NOSUCH"}).Part({.library = "R", .ref = "R2"});
    // drw still holds the three parts above. The missing library part is followed by a good one,
    // and the read still fails.
    EXPECT_EQ(Read(drw.Bytes()), kReadPartMissing);
}

// The library part name is a 51-byte field: a name that fills it ends at the field's end, not
// at the next zero byte further on in the file.
TEST_F(QarnDataTest, LibraryPartNameIsBoundToItsField) {
    const std::string longName(51, 'Q');
    std::string lib = std::string(kTestLibrary);
    lib.insert(lib.find("-QARN3"), "+COMP,N:" + longName + "\nX:1,Y:1,B:1\n-COMP\n");
    CLibraryTable table(ECodeGeneration::A, ELibraryFailure::Stop);
    ASSERT_TRUE(LoadTexts(table, folder, {{"long.LB3", lib}}, host));
    CDrwBuilder drw;
    // The wire right after the part gives non-zero bytes past the 51-byte name field. A reader
    // that looked for a zero byte would run on into them.
    drw.Page().Part({.library = longName}).Wire(0x5151, 0x5151, 0x5151, 0x5151);
    ASSERT_EQ(data.ReadQX2Bytes(drw.Bytes(), table), kReadOk);
    EXPECT_EQ(data.m_parts.front()->GetPartIndex()->GetName(), longName);
}

// Node 0 is at P1 and node 1 lies to its right by a width that grows with the text length, never
// below 20. Nodes from 2 up do not exist.
TEST(QarnObjTest, TagNodesGrowWithTheText) {
    struct Case {
        std::size_t length;
        int width;
    } cases[] = {{0, 20}, {1, 20}, {3, 40}, {8, 80}, {12, 120}, {13, 130}, {30, 260}};
    for (const Case& c : cases) {
        CQarnTag tag;
        tag.SetP1({100, 200});
        tag.m_text.assign(c.length, 'x');
        CPoint q;
        ASSERT_TRUE(tag.GetNode(1, q));
        EXPECT_EQ(q, (CPoint{100 + c.width, 200})) << c.length;
        EXPECT_TRUE(tag.GetNode(0, q));
        EXPECT_EQ(q, (CPoint{100, 200}));
        EXPECT_FALSE(tag.GetNode(2, q));
    }
}

// The second case only passes if SetEnds puts the ends in order, since the rest must run to
// (100,0). Splitting at an end, off the line, or on a slanted wire returns null.
TEST(QarnObjTest, DivideAtCutsOnlyStrictlyInside) {
    struct Case {
        CPoint a, b, q;
        bool divides;
        CPoint end;  // this wire's new second end, the new wire runs from q to the old one
    } cases[] = {
        {{0, 0}, {100, 0}, {40, 0}, true, {40, 0}}, {{100, 0}, {0, 0}, {40, 0}, true, {40, 0}},
        {{0, 0}, {100, 0}, {0, 0}, false, {}},      {{0, 0}, {100, 0}, {100, 0}, false, {}},
        {{0, 0}, {100, 0}, {40, 5}, false, {}},     {{5, 0}, {5, 80}, {5, 30}, true, {5, 30}},
        {{0, 0}, {50, 50}, {25, 25}, false, {}},
    };
    for (const Case& c : cases) {
        CQarnWire wire;
        wire.SetEnds(c.a, c.b);
        auto rest = wire.DivideAt(c.q);
        ASSERT_EQ(rest != nullptr, c.divides);
        if (!rest) continue;
        EXPECT_EQ(wire.GetP2(), c.end);
        EXPECT_EQ(rest->GetP1(), c.q);
        // The far end of the original wire is (x,80) for the vertical case and (100,0) for the
        // horizontal ones.
        EXPECT_EQ(rest->GetP2(), (c.a.x == c.b.x ? CPoint{c.a.x, 80} : CPoint{100, 0}));
        // The new piece carries no net names.
        EXPECT_TRUE(rest->m_names.empty());
    }
}

// An unrotated 2 x 1 part is 21 x 11. The left pin at position 1 ends 30 units left of p1, on side
// 0. Mirroring moves it to side 2 at x 110. Each quarter turn gives the next side.
TEST(QarnObjTest, PinEndsFollowRotationMirrorAndPitch) {
    CPartData body;
    body.m_sizeX = 2;
    body.m_sizeY = 1;
    body.m_blocks = 1;
    CPartIndex index("R", &body);
    // A 2 x 1 grid part at p1 = (100, 100); its left pin at position 1.
    const std::uint32_t left1 = 1;
    struct Case {
        int rotation;
        bool mirrored;
        CPoint end;
        int side;
    } cases[] = {
        {0, false, {70, 100}, 0},  {1, false, {90, 70}, 1},  {2, false, {110, 90}, 2},
        {3, false, {100, 110}, 3}, {0, true, {110, 100}, 2}, {1, true, {100, 70}, 1},
    };
    for (const Case& c : cases) {
        CQarnPart part;
        part.m_index = &index;
        part.SetP1({100, 100});
        part.m_rotation = c.rotation;
        part.m_mirrored = c.mirrored;
        // Width and height are set by hand here because no read computes them. Odd rotations swap
        // them.
        part.m_width = c.rotation % 2 ? 11 : 21;
        part.m_height = c.rotation % 2 ? 21 : 11;
        CPoint q;
        int side = -1;
        part.GetPinEnd(left1, q, &side);
        EXPECT_EQ(q, c.end) << c.rotation << c.mirrored;
        EXPECT_EQ(side, c.side) << c.rotation << c.mirrored;
    }
}

// Generation B places the pins of a half-pitch part every 5 units; generation A every 10.
TEST_F(QarnDataTest, HalfPitchPartsInGenerationB) {
    const std::string lib =
        "+QARN3_LIB_V.1.0\n+COMP,N:HP\nD:1,X:2,Y:4,B:1\n+PIN,N:A,L:L3,T:,M:1,-PIN\n-COMP\n";
    const std::string drw =
        CDrwBuilder().Page().Part({.x = 200, .y = 300, .library = "HP"}).Bytes();
    // Pin L3 is 3 positions down from the top edge: 3 × 5 = 15 in generation B and 3 × 10 = 30 in
    // generation A. Its end is 10 units left of the body's left edge.
    for (auto [generation, below] : {std::pair{ECodeGeneration::B, 15}, {ECodeGeneration::A, 30}}) {
        CLibraryTable table(generation, ELibraryFailure::Stop);
        ASSERT_TRUE(LoadTexts(table, folder, {{"hp.LB3", lib}}, host));
        ASSERT_EQ(data.ReadQX2Bytes(drw, table), kReadOk);
        CPoint q;
        ASSERT_TRUE(data.m_parts.front()->GetNode(0, q));
        // body: 21 x 41 units, top edge at 300 - 40, left edge at 200 - 20
        EXPECT_EQ(q, (CPoint{200 - 20 - 10, 300 - 40 + below}));
    }
}

// Pages are numbered from 1 and are 5000 units high; y up to 5000, negatives included, stays on
// page 1. For example, 12000 is on page 3 at 12000 - 10000 = 2000, and 150000 is on page 30 at
// 5000.
TEST(PageTest, PagesAreFiveThousandUnitsHigh) {
    struct Case {
        int y, page, pageY;
    } cases[] = {{-20, 1, -20}, {0, 1, 0},        {5000, 1, 5000},
                 {5001, 2, 1},  {12000, 3, 2000}, {150000, 30, 5000}};
    for (const Case& c : cases) {
        EXPECT_EQ(PageOf(c.y), c.page) << c.y;
        EXPECT_EQ(PageY(c.y), c.pageY) << c.y;
    }
}

}  // namespace
}  // namespace nettools::test

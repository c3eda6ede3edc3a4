// End to end: a part made in the library editor, saved in both forms, reads the same in the
// schematic editor's library reader and in the net tools' loader; a pattern drawn in the pattern
// editor is what the schematic editor draws for the part.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "drawing/partlib.h"
#include "libedit/dvodlg.h"
#include "libedit/ptned.h"
#include "libstore/pattern.h"
#include "nettools/core/partlib.h"
#include "platform/raster/devicecontext.h"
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
    if (lib.ReadLibraryName(path, nullptr) != 1) return "<unreadable>";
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

// The rows of BODY, 21 x 21 dots: a line along row 10 and the circle of radius 5 round dot
// (10, 10), its octant from the table for radius 5 (x = 5, 5, 5, 4 for y = 0 .. 3).
constexpr const char* kBody[21] = {
    ".....................", ".....................", ".....................",
    ".....................", ".....................", "........#####........",
    ".......#.....#.......", "......#.......#......", ".....#.........#.....",
    ".....#.........#.....", "#####################", ".....#.........#.....",
    ".....#.........#.....", "......#.......#......", ".......#.....#.......",
    "........#####........", ".....................", ".....................",
    ".....................", ".....................", "....................."};

std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<std::uint8_t> out;
    for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

TEST_F(EndToEnd, APatternDrawnForAPartIsWhatTheSchematicEditorDraws) {
    host.names = {"P1", "BODY"};
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_NEW_PART));
    host.patternEditor = [](CPtnEd& d) {
        ASSERT_TRUE(d.OnCommand(ID_PTN_NEW));
        CPEditor& ed = d.Editor();
        ed.OnSize(400, 400);
        // Dot (i, j) has its centre at (22 + 5i, 22 + 5j).
        auto drag = [&ed](int x1, int y1, int x2, int y2) {
            ed.OnButtonDown(libedit::EButton::Left, 22 + 5 * x1, 22 + 5 * y1);
            ed.OnMouseMove(22 + 5 * x2, 22 + 5 * y2);
            ed.OnButtonUp(libedit::EButton::Left, 22 + 5 * x2, 22 + 5 * y2);
        };
        ASSERT_TRUE(d.OnCommand(ID_PTN_TOOL_LINE));
        drag(0, 10, 20, 10);
        ASSERT_TRUE(d.OnCommand(ID_PTN_TOOL_CIRCLE));
        drag(5, 5, 15, 15);
    };
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_EDIT_PATTERN));
    ASSERT_EQ(dlg.Library().m_Patterns.size(), 1u);
    const CPtnData& body = *dlg.Library().m_Patterns[0];
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 21; ++x)
            ASSERT_EQ(body.GetDot(x, y), kBody[y][x] == '#') << x << "," << y;
    // The part takes it in its attributes (the first 2 x 2 pattern).
    host.attributes = [](CDvoAttb& d) { d.OnUsePattern(true); };
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_ATTRIBUTES));
    ASSERT_EQ(dlg.View().GetPartInfo()->m_pPattern, &body);

    host.paths = {SFileChoice{folder / "LIB/e2e", libedit::kTypeLb3},
                  SFileChoice{folder / "LIB/e2e", libedit::kTypeLib}};
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_FILE_SAVE_AS));
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_FILE_SAVE_AS));

    // ".LB3": each row's three bytes as six characters, a nibble n as the character 0x40 + n:
    // row 5 is 00 F8 00, row 6 01 04 00, row 7 02 02 00, rows 8, 9, 11, 12 04 01 00, row 10
    // FF FF F8 (dots 16 to 20 of the third byte), and back up.
    const std::string lb3 =
        "+QARN3_LIB_V.1.0\r\n+PTN,N:BODY,X:21,Y:21\r\n+BMP\r\n"
        "@@@@@@\r\n@@@@@@\r\n@@@@@@\r\n@@@@@@\r\n@@@@@@\r\n"
        "@@OH@@\r\n@A@D@@\r\n@B@B@@\r\n@D@A@@\r\n@D@A@@\r\n"
        "OOOOOH\r\n"
        "@D@A@@\r\n@D@A@@\r\n@B@B@@\r\n@A@D@@\r\n@@OH@@\r\n"
        "@@@@@@\r\n@@@@@@\r\n@@@@@@\r\n@@@@@@\r\n@@@@@@\r\n"
        "-BMP\r\n-PTN\r\n+COMP,N:P1\r\nD:0,X:2,Y:2,B:1\r\nR:U\r\nP:BODY\r\n-COMP\r\n"
        "-QARN3_LIB_V.1.0\r\n";
    EXPECT_EQ(folder.Read("LIB/e2e.LB3"), lb3);

    // ".LIB": one name, one part without pins, one pattern at three scales.
    std::vector<std::uint8_t> lib = Bytes({
        'L', 'I', 'B', ' ', 'F', 'O', 'R', ' ', 'Q', 'X', '0', '0', '0', 0x1A, 0, 0, 1,
        0,                                               // one name
        54, 0, 0, 0,                                     // name table
        58, 0, 0, 0,                                     // part-offset table: 54 + 4
        60, 0, 0, 0,                                     // part records: 54 + 6
        72, 0, 0, 0,                                     // pattern table: 60 + 12
        80, 0, 0, 0,                                     // pattern data: 72 + 8
        182, 0, 0, 0,                                    // string pool: 80 + 67 + 26 + 9
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0,  // "P1" in the
                                                         // pool
        0, 0,                                            // its part record
        2, 2, 1, 0, 0, 0,                                // X, Y, B
        5, 0,                                            // prefix "U"
        0, 0,                                            // pattern 0
        0, 0,                                            // no pins
        0, 0, 67, 0, 93, 0,                              // the three records of BODY
        0, 0,                                            // "BODY" in the pool
        21, 0, 21, 0,                                    // full scale: rows of 3 bytes
    });
    const int fullRows[21][3] = {{0, 0, 0},          {0, 0, 0},          {0, 0, 0},
                                 {0, 0, 0},          {0, 0, 0},          {0x00, 0xF8, 0x00},
                                 {0x01, 0x04, 0x00}, {0x02, 0x02, 0x00}, {0x04, 0x01, 0x00},
                                 {0x04, 0x01, 0x00}, {0xFF, 0xFF, 0xF8}, {0x04, 0x01, 0x00},
                                 {0x04, 0x01, 0x00}, {0x02, 0x02, 0x00}, {0x01, 0x04, 0x00},
                                 {0x00, 0xF8, 0x00}, {0, 0, 0},          {0, 0, 0},
                                 {0, 0, 0},          {0, 0, 0},          {0, 0, 0}};
    for (const auto& row : fullRows)
        for (int b : row) lib.push_back(static_cast<std::uint8_t>(b));
    // Half scale, 11 x 11, rows of 2 bytes: row i ORs rows 2i and 2i + 1, dot j dots 2j, 2j + 1.
    for (int v : {11, 0,    11,   0,    0, 0,    0, 0, 0x0E, 0, 0x13, 0, 0x21,
                  0,  0xFF, 0xE0, 0x31, 0, 0x1E, 0, 0, 0,    0, 0,    0, 0})
        lib.push_back(static_cast<std::uint8_t>(v));
    // Fifth scale, 5 x 5: rows 5 to 9 hold dots 5 to 15 (1 to 3), rows 10 to 14 the line,
    // rows 15 to 19 dots 8 to 12 (1, 2).
    for (int v : {5, 0, 5, 0, 0x00, 0x70, 0xF8, 0x60, 0x00})
        lib.push_back(static_cast<std::uint8_t>(v));
    for (char c : std::string("BODY\0U\0P1\0", 10)) lib.push_back(static_cast<std::uint8_t>(c));
    const std::string written = folder.Read("LIB/e2e.LIB");
    EXPECT_EQ(std::vector<std::uint8_t>(written.begin(), written.end()), lib);

    // The schematic editor reads both files and its renderer draws the same dots.
    for (const char* name : {"LIB/e2e.LB3", "LIB/e2e.LIB"}) {
        CPartLib library;
        ASSERT_EQ(library.ReadLibraryName(folder / name, nullptr), 1) << name;
        ASSERT_EQ(library.GetCount(), 1);
        const PatternBitmap* bitmap = library.GetPartIndex(0)->GetPattern();
        ASSERT_TRUE(bitmap) << name;
        platform::raster::PixelBuffer sheet(25, 25, platform::raster::kWhite);
        platform::raster::DeviceContext dc(sheet);
        CPattern pattern;
        pattern.PutPtn(
            dc, 2, 2,
            std::string_view(reinterpret_cast<const char*>(bitmap->data()), bitmap->size()),
            platform::raster::kBlack, CPattern::kModeErase, 0, false, 1, 1);
        for (int y = 0; y < 25; ++y)
            for (int x = 0; x < 25; ++x) {
                const bool ink = x >= 2 && y >= 2 && x < 23 && y < 23 && kBody[y - 2][x - 2] == '#';
                EXPECT_EQ(sheet.Pixel(x, y),
                          ink ? platform::raster::kBlack : platform::raster::kWhite)
                    << name << " " << x << "," << y;
            }
    }
}

}  // namespace

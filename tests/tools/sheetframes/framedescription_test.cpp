// The shipped sheet frames: written by the frame generator from their descriptions, readable
// by the drawing model, and laid out as the drawing stream's header and records say.
#include "tools/sheetframes/framedescription.h"

#include <gtest/gtest.h>

#include "drawing/qarncmnt.h"
#include "drawing/qarndash.h"
#include "drawing/qarndash2.h"
#include "drawing/qarndoc.h"
#include "drawing/qarnfile.h"
#include "platform/fs/files.h"
#include "platform/text/cp932.h"
#include "tests/common/fakedocservices.h"

namespace {

std::string Source(const std::string& name) {
    return platform::fs::ReadFile(std::string(TEBRIX_SOURCE) + name).value_or("<missing>");
}

std::string Build(const std::string& description) {
    std::string error;
    std::string bytes = BuildFrameDrawing(description, error);
    EXPECT_EQ(error, "");
    return bytes;
}

// The files in data/ are what the generator makes of the descriptions beside it.
TEST(SheetFrames, ShippedFilesAreTheGeneratorsOutput) {
    EXPECT_EQ(Build(Source("tools/sheetframes/a3frame.txt")), Source("data/図面枠/A3図面枠.drw"));
    EXPECT_EQ(Build(Source("tools/sheetframes/dummy.txt")), Source("data/図面枠/DUMMY.drw"));
}

// DUMMY.drw is a header alone: version "h" (a new drawing), the 59-byte header with the
// standard sheet index 1, no user size, all layers 0..7 visible (mask 0x00FF), edit layer 0.
TEST(SheetFrames, DummyIsAnEmptyDrawingOnTheStandardSheet) {
    std::string expected = "h";
    expected += std::string(" QX DATA FILE $0001\x1A", 20) + '\0';  // bytes 0..20
    expected += std::string(12, '\0');                              // 21..32 reserved
    expected += '\x01';                                             // 33 sheet index
    expected += std::string(8, '\0');                               // 34..41 x0 y0 x1 y1
    expected += std::string("\xFF\x00", 2);                         // 42..43 layer mask
    expected += std::string(2, '\0');                               // 44..45 edit layer
    expected += std::string(13, '\0');                              // 46..58 reserved
    ASSERT_EQ(expected.size(), 60u);
    EXPECT_EQ(Source("data/図面枠/DUMMY.drw"), expected);
}

TEST(SheetFrames, A3FrameHeaderAndFirstRecord) {
    const std::string bytes = Source("data/図面枠/A3図面枠.drw");
    ASSERT_GT(bytes.size(), 71u);
    EXPECT_EQ(bytes[0], 'h');
    // Byte 33 of the header: 0xFF, a user sheet; x1, y1 = 1600 (0x0640), 1130 (0x046A).
    EXPECT_EQ(bytes.substr(1 + 33, 9), std::string("\xFF\x00\x00\x00\x00\x40\x06\x6A\x04", 9));
    // The first record: a solid graphic line (type 44), page 0, from (800, 10) to (800, 40).
    EXPECT_EQ(bytes.substr(60, 11),
              std::string("\x2C\x00\x00\x20\x03\x0A\x00\x20\x03\x28\x00", 11));
}

// What the drawing model reads back: the sheet, the lines of both kinds and the title
// block's comments in their font.
TEST(SheetFrames, A3FrameReadsAsATitleBlockDrawing) {
    auto file = CQarnFile::ReadWholeFile(std::string(TEBRIX_SOURCE) + "data/図面枠/A3図面枠.drw");
    ASSERT_TRUE(file);
    CFakeDocServices services;
    CQarnDoc doc(services);
    ASSERT_TRUE(doc.ReadQX2(*file, nullptr));
    CSize size;
    EXPECT_EQ(doc.GetSheetSize(&size), 255);
    EXPECT_EQ(size, (CSize{1600, 1130}));
    int solid = 0, dashed = 0;
    std::vector<std::pair<CPoint, std::string>> texts;
    for (const auto& obj : *doc.GetDataList(0)) {
        if (dynamic_cast<CQarnDash2*>(obj.get())) ++solid;
        if (dynamic_cast<CQarnDash*>(obj.get())) ++dashed;
        if (auto* c = dynamic_cast<CQarnComment*>(obj.get())) {
            EXPECT_EQ(c->GetStyle(), 1);
            texts.emplace_back(c->GetP1(), *c->GetText());
        }
    }
    // 4 centring marks; the revision table's top, header row, sides and 3 columns (7); the
    // title block's top, 3 row lines, bottom and sides (7); the columns of rows 1 and 3 (6),
    // of row 2 (1) and of row 4 (7).
    EXPECT_EQ(solid, 4 + 7 + 7 + 6 + 1 + 7);
    EXPECT_EQ(dashed, 2);
    ASSERT_EQ(texts.size(), 13u);
    const std::string suffix = *platform::text::Utf8ToCp932("&!:14:400:0:128:49:ＭＳ ゴシック");
    EXPECT_EQ(texts[6].first, (CPoint{950, 1023}));
    EXPECT_EQ(texts[6].second, *platform::text::Utf8ToCp932("図名") + suffix);
}

TEST(SheetFrames, DescriptionErrorsNameTheirLine) {
    struct Case {
        const char* description;
        const char* error;
    } cases[] = {
        {"sheet 7\n", "line 1: sheet takes an index 0..4, or 255 with width and height"},
        {"# c\nsolid 1 2 3\n", "line 2: a line takes 4 numbers"},
        {"dash 1 2 3 40000\n", "line 1: a line takes 4 numbers"},
        {"text 1 2\n", "line 1: text takes x, y, text"},
        {"circle 1 2 3\n", "line 1: unknown statement circle"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(BuildFrameDrawing(c.description, error), "");
        EXPECT_EQ(error, c.error) << c.description;
    }
    std::string error;
    EXPECT_EQ(BuildFrameDrawing("text 1 2 " + std::string(60, 'x') + "\n", error), "");
    EXPECT_EQ(error, "line 1: text does not fit a comment");
}

}  // namespace

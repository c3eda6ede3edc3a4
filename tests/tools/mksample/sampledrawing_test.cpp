// The generator of the sample drawing: the shipped data/DRW/sample.drw is exactly what it writes
// from tools/mksample/sample.txt with the shipped libraries, and a description that would not
// give a sound drawing is refused with the place and the fault, and nothing written.
#include "tools/mksample/sampledrawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "tests/common/tempfolder.h"

namespace {

const std::string kSource = TEBRIX_SOURCE_DIR;
const std::string kLibraries = kSource + "/data/LIB";
const std::string kDescription = kSource + "/tools/mksample/sample.txt";

TEST(SampleDrawingFileTest, IsTheGeneratorsOutput) {
    CTempFolder temp("tebrix-sample");
    std::string error;
    ASSERT_TRUE(WriteSampleDrawing(kLibraries, kDescription, temp.Path() + "sample.drw", error))
        << error;
    EXPECT_TRUE(platform::fs::ReadFile(temp.Path() + "sample.drw") ==
                platform::fs::ReadFile(kSource + "/data/DRW/sample.drw"))
        << "data/DRW/sample.drw differs from what build/toolbin/mksample data/LIB "
           "tools/mksample/sample.txt writes";
}

// The checked-in description with one line changed (or one statement added at its end, on page
// 2): the generator refuses it, naming the line ("<line>" in a message is its number) or the
// page, and writes no drawing.
TEST(SampleDrawingFileTest, RefusesADescriptionThatWouldNotGiveASoundDrawing) {
    const struct {
        const char* line;  // the line to change; empty: `changed` is added at the end
        const char* changed;
        const char* error;
    } cases[] = {
        // What the description says.
        {"sheet 1", "sheet 5", "sample.txt:<line>: expected: sheet N"},
        {"page 2", "page 31", "sample.txt:<line>: expected: page N"},
        {"", "circle 900 500 10", "sample.txt:<line>: unknown statement \"circle\""},
        {"part R R1 410 270 rot 1 value 1k ref 4 -20 name 4 -10",
         "part RX R1 410 270 rot 1 value 1k ref 4 -20 name 4 -10",
         "sample.txt:<line>: no library part RX"},
        {"part R R1 410 270 rot 1 value 1k ref 4 -20 name 4 -10",
         "part R R1 410 270 rot 1 flip value 1k ref 4 -20 name 4 -10",
         "sample.txt:<line>: unknown part setting \"flip\""},
        {"part 74HC74 U3 300 300 block 1 ref -60 -74 name 4 22",
         "part 74HC74 U3 300 300 block 3 ref -60 -74 name 4 22",
         "sample.txt:<line>: no block 3 in 74HC74"},
        {"wire 130 200 200 200", "wire 130 200 200 210",
         "sample.txt:<line>: a wire runs across or is empty"},
        // A reference must be the one the numbering gives, unless the part is marked edited.
        {"part R R1 410 270 rot 1 value 1k ref 4 -20 name 4 -10",
         "part R R9 410 270 rot 1 value 1k ref 4 -20 name 4 -10",
         "sample.txt:<line>: R9 (R): the numbering gives R1 block 1, not marked edited"},
        {"part R R1 410 270 rot 1 value 1k ref 4 -20 name 4 -10",
         "part R R1 410 270 rot 1 edited value 1k ref 4 -20 name 4 -10",
         "sample.txt:<line>: R1 (R): the numbering gives R1 block 1, nothing to edit"},
        // The connections, as the drawing check would see them.
        {"wire 150 280 150 260", "", "page 2: TP1 (TP) pin 0 is not connected at (150, 260)"},
        {"wire 160 190 160 200", "wire 160 180 160 200",
         "page 1: - (+12V) pin 0 lies inside a wire at (160, 190)"},
        {"junction 160 200", "", "page 1: wire end (160, 200) meets a wire without a junction"},
        {"", "wire 900 500 950 500", "page 2: wire end (900, 500) is open"},
        // A junction on a wire that runs on through it, where nothing else meets.
        {"", "junction 200 280", "page 2: junction (200, 280) where fewer than three wires meet"},
        {"label 445 560 DISCH", "label 445 570 DISCH",
         "page 1: label DISCH not on a horizontal wire"},
    };
    const std::optional<std::string> sample = platform::fs::ReadFile(kDescription);
    ASSERT_TRUE(sample);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " -> " + c.changed);
        std::string text = *sample;
        std::size_t at = text.size();
        if (*c.line) {
            at = text.find(std::string("\n") + c.line + "\n");
            ASSERT_NE(at, std::string::npos);
            ASSERT_EQ(text.find(std::string("\n") + c.line + "\n", at + 1), std::string::npos);
            text.replace(++at, std::string(c.line).size(), c.changed);
        } else {
            text += std::string(c.changed) + "\n";
        }
        const std::string line =
            std::to_string(1 + std::count(text.begin(), text.begin() + at, '\n'));
        std::string expected = c.error;
        if (const std::size_t mark = expected.find("<line>"); mark != std::string::npos)
            expected.replace(mark, 6, line);

        CTempFolder temp("tebrix-sample");
        ASSERT_TRUE(platform::fs::WriteFile(temp.Path() + "sample.txt", text));
        std::string error;
        EXPECT_FALSE(WriteSampleDrawing(kLibraries, temp.Path() + "sample.txt",
                                        temp.Path() + "sample.drw", error));
        EXPECT_EQ(error, expected);
        EXPECT_FALSE(platform::fs::Exists(temp.Path() + "sample.drw"));
    }
}

}  // namespace

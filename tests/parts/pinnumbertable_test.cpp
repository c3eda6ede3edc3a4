// The pin-number table as the part drawing and the attribute command read and rewrite it.
#include "parts/pinnumbertable.h"

#include <gtest/gtest.h>

namespace {

TEST(PinNumberTable, LinesEndAtCrAndTheWalkStopsAtAnEmptyLine) {
    using Lines = std::vector<std::string_view>;
    EXPECT_EQ(WalkPinTableLines("U1 1 2\r\nU2 3 4\r\n"), (Lines{"U1 1 2", "U2 3 4"}));
    // A last line without line end is not read; nor is anything after an empty line.
    EXPECT_EQ(WalkPinTableLines("U1 1 2\r\nU2 3 4"), (Lines{"U1 1 2"}));
    EXPECT_EQ(WalkPinTableLines("U1 1 2\r\n\r\nU2 3 4\r\n"), (Lines{"U1 1 2"}));
    EXPECT_EQ(WalkPinTableLines(""), Lines{});
}

TEST(PinNumberTable, FindTakesTheFirstLineOfAReferenceAndPin) {
    CPinNumberTable table;
    EXPECT_EQ(table.Find("U1", "3"), nullptr);  // no table
    table.Set("  U1   3   7  \r\nU1 3 8\r\nU10 3 9999\r\n");
    ASSERT_NE(table.Find("U1", "3"), nullptr);
    EXPECT_EQ(*table.Find("U1", "3"), "7");
    EXPECT_EQ(*table.Find("U10", "3"), "9999");
    EXPECT_EQ(table.Find("U1", "4"), nullptr);
    // A new text is looked up anew.
    table.Set("U1 3 5\r\n");
    EXPECT_EQ(*table.Find("U1", "3"), "5");
}

TEST(PinNumberTable, RenameKeepsTheOldLinesAndAddsOneCopyEach) {
    CPinNumberTable table;
    table.Set("U1 1 2\r\nU1 3 4\r\nU2 5 6\r\n");
    EXPECT_TRUE(table.Rename("U1", "U7"));
    EXPECT_EQ(table.Text(), "U1 1 2\r\nU7 1 2\r\nU1 3 4\r\nU7 3 4\r\nU2 5 6\r\n");

    // The same reference again writes nothing (the lines used to double each time).
    EXPECT_FALSE(table.Rename("U7", "U7"));
    EXPECT_EQ(table.Text(), "U1 1 2\r\nU7 1 2\r\nU1 3 4\r\nU7 3 4\r\nU2 5 6\r\n");
    // Back and forth: no line is written twice, so the table does not grow.
    EXPECT_FALSE(table.Rename("U7", "U1"));
    EXPECT_EQ(table.Text(), "U1 1 2\r\nU7 1 2\r\nU1 3 4\r\nU7 3 4\r\nU2 5 6\r\n");

    // A drawing without table gets none.
    CPinNumberTable none;
    EXPECT_FALSE(none.Rename("U1", "U2"));
    EXPECT_FALSE(none.Exists());
}

}  // namespace

TEST(PinNumberTable, BackAnnotationPutsTheNewLinesFirstAndKeepsTheEarlierSwapsRenamed) {
    // U1 becomes U7 with a new swap of pins 3 and 5; R2 keeps its name.
    const std::string changes =
        "U1              9999 U7              9999\r\n"
        "U7 3 U7 5\r\n"
        "U7 5 U7 3\r\n";
    const std::string earlier =
        "U1 3 4\r\n"  // pin 3 of U1 (now U7) is swapped anew: dropped
        "U1 1 2\r\n"  // goes on as U7 1 2
        "R2 1 2\r\n"  // not renamed: stays
        "\r\n"        // the walk of the table ends here
        "R3 1 2\r\n";
    EXPECT_EQ(MergePinTableAfterBackAnnotation(changes, earlier),
              "U7 9999 9999\r\n"
              "U7 3 5\r\n"
              "U7 5 3\r\n"
              "U7 1 2\r\n"
              "R2 1 2\r\n");
    // Without an earlier table the change list alone.
    EXPECT_EQ(MergePinTableAfterBackAnnotation(changes, ""),
              "U7 9999 9999\r\nU7 3 5\r\nU7 5 3\r\n");
}

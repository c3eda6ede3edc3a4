/*
 * Checks the post-processing helpers directly, without starting programs. CPartsReport::Build
 * turns "name reference" lines into the report text after kPartsReportHeader, and NewNameLine and
 * SameNameLine lay out its two kinds of reference line. NetlistTarget and TelesisTarget map a
 * handed-over path to the file a viewer shows. DuplicateNameList lays out collected records, and
 * ListDuplicateNames appends one record per run to "dupnames.tmp".
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/cp932.h"
#include "smalltools/postproc/dupnames.h"
#include "smalltools/postproc/partsreport.h"
#include "smalltools/postproc/resultviewers.h"
#include "tests/common/diskfaults.h"
#include "tests/common/partsreport.h"
#include "tests/common/tempfolder.h"

namespace smalltools {
namespace {

using platform::text::Sjis;
using tests::Blanks;
using tests::kPartsReportHeader;

// One table row: a label printed with each failure, the input lines, and the expected body.
struct ReportCase {
    const char* what;
    std::vector<std::string> lines;
    std::string body;  // the report after its four header lines
};

TEST(PartsReport, GroupsAndLaysOutReferences) {
    // Column layout: a new name starts after three blanks and is padded so its reference starts at
    // column 19 (3 + 3 + 13 for "R1K"). A same-name line has 19 blanks and its reference padded to
    // 84, so 103 characters in all. A name of 16 or more characters moves the reference to 3 + 16
    // + 2 = 21, and lines under it are not padded.
    const ReportCase cases[] = {
        {"groups in order of first appearance, file order within a group",
         {"R1K R1", "C10U C1", "R1K R2"},
         "\r\n"
         "   R1K" +
             Blanks(13) + "R1\r\n" + Blanks(19) + "R2" + Blanks(82) +
             "\r\n"
             "\r\n"
             "   C10U" +
             Blanks(12) + "C1\r\n"},
        {"a reference already written leaves the second name its empty line only",
         {"R1K R1", "C10U R1"},
         "\r\n   R1K" + Blanks(13) + "R1\r\n\r\n"},
        {"two equal lines give one reference line",
         {"R1K R1", "R1K R1"},
         "\r\n   R1K" + Blanks(13) + "R1\r\n"},
        {"names compare exactly",
         {"r1k R1", "R1K R2"},
         "\r\n   r1k" + Blanks(13) + "R1\r\n\r\n   R1K" + Blanks(13) + "R2\r\n"},
        {"a 15-character name keeps the name field",
         {"ABCDEFGHIJKLMNO R1", "ABCDEFGHIJKLMNO R2"},
         "\r\n   ABCDEFGHIJKLMNO R1\r\n" + Blanks(19) + "R2" + Blanks(82) + "\r\n"},
        {"a 16-character name is followed by two blanks; same-name lines are not padded",
         {"ABCDEFGHIJKLMNOP R1", "ABCDEFGHIJKLMNOP R2"},
         "\r\n   ABCDEFGHIJKLMNOP  R1\r\n" + Blanks(21) + "R2\r\n"},
        {"blanks around the reference are trimmed; the key is the text before the first blank",
         {"C1U   C5  ", "C1U C6"},
         "\r\n   C1U" + Blanks(13) + "C5\r\n" + Blanks(19) + "C6" + Blanks(82) + "\r\n"},
        {"a double-byte character counts as one character of the name field",
         {Sjis("抵抗") + " R1"},
         "\r\n   " + Sjis("抵抗") + Blanks(14) + "R1\r\n"},
        {"no lines give the header alone", {}, ""},
    };
    for (const ReportCase& c : cases) {
        // Build yields something testable for truth, and dereferencing it gives the whole report
        // text.
        auto report = CPartsReport::Build(c.lines);
        ASSERT_TRUE(report) << c.what;
        EXPECT_EQ(*report, kPartsReportHeader + c.body) << c.what;
    }
}

TEST(PartsReport, LineWithoutBlankIsRefused) {
    // An empty line has no blank either, so it is refused like "R1K".
    EXPECT_FALSE(CPartsReport::Build({"R1K R1", "R1K"}));
    EXPECT_FALSE(CPartsReport::Build({"R1K R1", ""}));
}

TEST(PartsReport, ReferenceCuts) {
    // New-name line: the reference is cut at the name's length + 34 characters.
    EXPECT_EQ(CPartsReport::NewNameLine("R", std::string(40, 'x')),
              "   R" + Blanks(15) + std::string(35, 'x'));
    // Same-name line: at 84 characters, so the line is exactly 103 long.
    EXPECT_EQ(CPartsReport::SameNameLine("R", std::string(90, 'x')),
              Blanks(19) + std::string(84, 'x'));
}

TEST(PartsReport, HasNoFixedLimitOnLinesOrReferences) {
    // The Windows tables stopped at 9,000 lines and 3,000 references.
    std::vector<std::string> lines;
    // References R0 to R9499 all fall under one name, so the report has one group of 9,500 lines.
    for (int i = 0; i < 9500; ++i) lines.push_back("R1K R" + std::to_string(i));
    auto report = CPartsReport::Build(lines);
    ASSERT_TRUE(report);
    // "R9499" (5 characters) plus 79 blanks is the 84-character reference field of the last
    // same-name line.
    EXPECT_NE(report->find(Blanks(19) + "R9499" + Blanks(79) + "\r\n"), std::string::npos);
}

// In NetlistTarget, a ".net" extension followed by "-mentor" (blanks allowed between) is cut back
// to ".net". Any other ".net", in any case, becomes ".ascnet", and other names get ".ascnet"
// appended. TelesisTarget keeps a ".net" in any case and otherwise appends ".net".
TEST(ResultViewers, NetlistAndTelesisTargets) {
    struct Case {
        const char* line;
        const char* netlist;
        const char* telesis;
    } cases[] = {
        {"/t/OUT/abc.net-mentor", "/t/OUT/abc.net", "/t/OUT/abc.net-mentor.net"},
        {"/t/OUT/abc.net  -mentor", "/t/OUT/abc.net", "/t/OUT/abc.net  -mentor.net"},
        // Only the extension counts, not a ".net" inside a folder name.
        {"/t/my.network/abc.net", "/t/my.network/abc.ascnet", "/t/my.network/abc.net"},
        {"/t/my.network/abc.net-mentor", "/t/my.network/abc.net",
         "/t/my.network/abc.net-mentor.net"},
        // The Telesis programs name the file they wrote as it is spelled on disk.
        {"/t/OUT/ABC.NET", "/t/OUT/ABC.ascnet", "/t/OUT/ABC.NET"},
        {"/t/OUT/abc.Net", "/t/OUT/abc.ascnet", "/t/OUT/abc.Net"},
        {"/t/OUT/abc.txt", "/t/OUT/abc.txt.ascnet", "/t/OUT/abc.txt.net"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NetlistTarget(c.line), c.netlist) << c.line;
        EXPECT_EQ(TelesisTarget(c.line), c.telesis) << c.line;
    }
}

TEST(DuplicateNames, ListLayout) {
    const std::string expected = Sjis("<< 部品名重複リスト >>") +
                                 "\r\n"
                                 "\r\na\r\nb\r\nc\r\n"
                                 "\r\nx\r\ny \r\nz\r\n"
                                 "\r\nq\r\nr\r\ns;t\r\n"
                                 "\r\nonly\r\n\r\n\r\n";
    // Each record follows an empty line and gives three lines. A missing field gives an empty line
    // ("only" yields two), and text after a third ';' stays in the third field ("s;t"). A leading
    // blank is dropped, but a blank inside the record stays ("y ").
    EXPECT_EQ(DuplicateNameList({"a;b;c", "x; y ;z", "q;r;  s;t ", "only"}), expected);
    // With no records, the list is its title line alone.
    EXPECT_EQ(DuplicateNameList({}), Sjis("<< 部品名重複リスト >>") + "\r\n");
}

// A record that the disk cannot take whole (it fills in the middle of the record) leaves the
// records collected so far as they were, and the run says so with exit code 1; "libd.tmp" is
// consumed all the same.
TEST(DuplicateNames, ARecordIsAddedWholeOrNotAtAll) {
    CTempProgramFolder folder("tebrix-dup");
    ASSERT_TRUE(folder.Write("dupnames.tmp", "a;b;c\r\n"));
    ASSERT_TRUE(folder.Write("libd.tmp", " x;y;z \r\n"));
    {
        CDiskFaultPlan disk;
        // Only 3 bytes fit in the folder, fewer than the 7 of "x;y;z\r\n", so the write fails
        // partway through the record.
        disk.Full(folder.Path(), 3);
        EXPECT_EQ(ListDuplicateNames(), 1);
    }
    EXPECT_EQ(folder.Read("dupnames.tmp"), "a;b;c\r\n");
    EXPECT_EQ(folder.Read("libd.tmp"), "<missing>");

    ASSERT_TRUE(folder.Write("libd.tmp", " x;y;z \r\n"));
    EXPECT_EQ(ListDuplicateNames(), 0);
    EXPECT_EQ(folder.Read("dupnames.tmp"), "a;b;c\r\nx;y;z\r\n");
}

}  // namespace
}  // namespace smalltools

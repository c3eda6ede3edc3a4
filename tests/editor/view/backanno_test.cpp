// Back annotation's change list: the ".ref" records on their fixed fields, the ".swp" lines and
// the merge of both.
#include "editor/view/backanno.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// One ".ref" record: an unused byte, then the two 15-byte fields as given (callers pad them).
std::string Record(std::string_view oldField, std::string_view newField) {
    std::string r = " ";
    r += oldField;
    r += newField;
    return r;
}

TEST(BackAnno, RefRecordsAreSplitOnTheirFieldsWithABlankBeforeEachNoPin) {
    std::string bytes;
    bytes += Record("U1             ", "U7             ");
    // 15 bytes each: the old form ran the reference into "9999".
    bytes += Record("ABCDEFGHIJKLMNO", "PQRSTUVWXYZ1234");
    // A reference holding "9999", and a field ended by a zero byte.
    bytes += Record("R9999          ", std::string("C2\0xxxxxxxxxxxx", 15));
    // No new reference: left out.
    bytes += Record("U5             ", "               ");
    // A shorter last record, as far as it goes: the old reference only.
    bytes += " U6";
    EXPECT_EQ(RefRecordsToChangeLines(bytes), (Lines{"U1              9999 U7              9999",
                                                     "ABCDEFGHIJKLMNO 9999 PQRSTUVWXYZ1234 9999",
                                                     "R9999           9999 C2              9999"}));
}

TEST(BackAnno, SwapLinesTakeThreeTrimmedFieldsAfterTheLetterP) {
    const std::string text =
        "pU3,7,8\r\n"  // at the very start: nothing after p is lost
        "  p U1 , 3 ,  5 \r\n"
        "rubbish\r\n"
        "p U2, 1\r\n"  // two fields only
        "p U4,10,12";  // no line end
    const std::vector<CPinSwap> swaps = ParseSwapFile(text);
    ASSERT_EQ(swaps.size(), 3u);
    const std::string expected[3][3] = {{"U3", "7", "8"}, {"U1", "3", "5"}, {"U4", "10", "12"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(swaps[i].m_strRef, expected[i][0]);
        EXPECT_EQ(swaps[i].m_strPinA, expected[i][1]);
        EXPECT_EQ(swaps[i].m_strPinB, expected[i][2]);
    }
}

TEST(BackAnno, MergeRenamesSwapsAndRefusesWhatItCannotPlace) {
    const std::string u1u7 = "U1              9999 U7              9999";
    const std::string u1u3 = "U1              9999 U3              9999";
    const std::string u1u2 = "U1              9999 U2              9999";
    const std::string u3u1 = "U3              9999 U1              9999";
    struct Case {
        const char* name;
        Lines renames;
        std::vector<CPinSwap> swaps;
        Lines lines;
        std::vector<std::pair<std::string, bool>> refused;
    } cases[] = {
        {"swap of a renamed part goes under the new name",
         {u1u7},
         {{"U1", "3", "5"}},
         {u1u7, "U7 3 U7 5", "U7 5 U7 3"},
         {}},
        {"swap of a new name goes in as written",
         {u1u3},
         {{"U3", "1", "2"}},
         {u1u3, "U3 1 U3 2", "U3 2 U3 1"},
         {}},
        {"unknown reference: one refusal for both lines",
         {u1u7},
         {{"U9", "1", "2"}, {"U9", "3", "4"}},
         {u1u7},
         {{"U9", false}}},
        {"renamed while another rename gives its name: its rename goes too",
         {u1u2, u3u1},
         {{"U1", "1", "2"}},
         {u3u1},
         {{"U1", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CBackAnnoChanges merged = MergeBackAnnotation(c.renames, c.swaps);
        EXPECT_EQ(merged.m_lines, c.lines);
        ASSERT_EQ(merged.m_refused.size(), c.refused.size());
        for (std::size_t i = 0; i < c.refused.size(); ++i) {
            EXPECT_EQ(merged.m_refused[i].m_strRef, c.refused[i].first);
            EXPECT_EQ(merged.m_refused[i].m_bLong, c.refused[i].second);
        }
    }
    EXPECT_EQ(MergeBackAnnotation({u1u7}, {}).Text(), u1u7 + "\r\n");
}

TEST(BackAnno, RefusalMessagesNameTheReference) {
    EXPECT_EQ(BackAnnoRefusalMessage({"U9", false}),
              "参照名 ：[  U9 ] についてはバックアノテーションできません。     ");
    EXPECT_EQ(BackAnnoRefusalMessage({"U1", true}),
              "参照名 ：[  U1 ] についてはバックアノテーションできません。     \n\n"
              "バックアノテーションファイルを作成して別途バックアノテーションしてください。"
              "　　　　　");
}

}  // namespace

namespace {

// U1 renamed to U7 with a swap of its pins 3 and 5: the change list "tmp.bac", worked by hand:
// each reference padded to its 15-byte field, a blank, "9999", a blank.
TEST(BackAnno, ChangeListOfARenameAndASwap) {
    const std::string record =
        std::string(" ") + "U1" + std::string(13, ' ') + "U7" + std::string(13, ' ');
    EXPECT_EQ(
        MergeBackAnnotation(RefRecordsToChangeLines(record), ParseSwapFile("p U1,3,5\r\n")).Text(),
        "U1              9999 U7              9999\r\n"
        "U7 3 U7 5\r\n"
        "U7 5 U7 3\r\n");
}

}  // namespace

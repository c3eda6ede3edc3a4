#include "platform/text/cp932.h"

#include <gtest/gtest.h>

using namespace platform::text;

namespace {

TEST(Cp932, RoundTripsKanjiAndHalfWidthKana) {
    struct Case {
        const char* utf8;
        std::string cp932;
    } cases[] = {
        {"図面枠", "\x90\x7D\x96\xCA\x98\x67"},
        {"ﾃﾞｰﾀ", "\xC3\xDE\xB0\xC0"},
        {"A3図面枠.drw", "A3\x90\x7D\x96\xCA\x98\x67.drw"},
        // Windows extensions that plain Shift_JIS lacks: circled one and NEC row 13.
        {"①", "\x87\x40"},
    };
    for (const Case& c : cases) {
        auto sj = Utf8ToCp932(c.utf8);
        ASSERT_TRUE(sj) << c.utf8;
        EXPECT_EQ(*sj, c.cp932) << c.utf8;
        auto back = Cp932ToUtf8Strict(*sj);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, c.utf8);
    }
}

TEST(Cp932, RefusesWhatItCannotHoldAndRepairsForDisplay) {
    EXPECT_FALSE(Utf8ToCp932("\xF0\x9F\x98\x80"));  // an emoji
    EXPECT_EQ(Sjis("a\xF0\x9F\x98\x80z"), "a?z");
    EXPECT_FALSE(Cp932ToUtf8Strict("\x81"));  // a lead byte cut off at the end
    EXPECT_EQ(Cp932ToUtf8("A\x81"), "A\xEF\xBF\xBD");
}

TEST(Cp932, SearchesStepOverTrailBytes) {
    // "表" is 0x95 0x5C and "ソ" 0x83 0x5C: their trail bytes look like "\".
    std::string s = "C:\\\x95\x5C\\\x83\x5Cx";
    EXPECT_EQ(FindChar(s, '\\'), 2u);
    EXPECT_EQ(FindChar(s, '\\', 3), 5u);
    EXPECT_EQ(FindLastChar(s, '\\'), 5u);
    EXPECT_EQ(FindLastChar("\x95\x5C", '\\'), std::string::npos);
    EXPECT_EQ(FindText("\x83\x5C\x5C"
                       "ab",
                       "\\ab"),
              2u);
    EXPECT_TRUE(EndsWithChar("ab\\", '\\'));
    EXPECT_FALSE(EndsWithChar("a\x95\x5C", '\\'));
    // "ｲ" is single-byte (0xB2), so "ﾃﾞｰI" ends in I.
    EXPECT_TRUE(EndsWithChar("74LS04I", 'I'));
    EXPECT_FALSE(EndsWithChar("\x82\x49", 'I'));  // "Ｉ" full width: trail byte 0x49
}

TEST(Cp932, UpperCasesOnlySingleByteLetters) {
    // "ａ" is 0x82 0x81; "ｗ" trail bytes include lower-case letters: 0x82 0x77 must stay.
    EXPECT_EQ(ToUpper("abc\x82\x77z"), "ABC\x82\x77Z");
    EXPECT_EQ(ToUpper("74ls04"), "74LS04");
}

TEST(Cp932, CutToBytesNeverSplitsACharacter) {
    std::string s =
        "ab\x90\x7D"
        "c";  // "ab図c"
    EXPECT_EQ(CutToBytes(s, 3), "ab");
    EXPECT_EQ(CutToBytes(s, 4), "ab\x90\x7D");
    EXPECT_EQ(CutToBytes(s, 100), s);
    EXPECT_EQ(CutToBytes(s, 0), "");
}

// A file-system path of the suite is UTF-8; a name that is not is told apart, and shown in a
// message with each byte that is no character of UTF-8 as "\xNN".
TEST(Utf8, TellsWellFormedNamesAndShowsTheRest) {
    struct Case {
        std::string bytes;
        bool wellFormed;
        std::string shown;
    } cases[] = {
        {"OUT/abc.net", true, "OUT/abc.net"},
        {"回路図.drw", true, "回路図.drw"},
        {"\xF0\x9F\x98\x80", true, "\xF0\x9F\x98\x80"},  // U+1F600, four bytes
        {"bad\xFF.net", false, "bad\\xFF.net"},
        {"\xC0\xAF", false, "\\xC0\\xAF"},                    // an overlong "/"
        {"\xED\xA0\x80", false, "\\xED\\xA0\\x80"},           // a surrogate
        {"\xF4\x90\x80\x80", false, "\\xF4\\x90\\x80\\x80"},  // above U+10FFFF
        {"\xE5\x9B", false, "\\xE5\\x9B"},                    // cut short at the end
        {"\x82\xA0", false, "\\x82\\xA0"},                    // Shift-JIS, not UTF-8
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::text::IsUtf8(c.bytes), c.wellFormed) << c.shown;
        EXPECT_EQ(platform::text::ShowableUtf8(c.bytes), c.shown);
    }
}

}  // namespace

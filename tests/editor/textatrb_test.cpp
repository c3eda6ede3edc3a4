// The text dialogs' models: byte limits that count a double-byte character twice, upper case
// for labels, and the comment's room left by its font suffix.
#include <gtest/gtest.h>

#include "drawing/editorglobals.h"
#include "editor/cmntatrb.h"
#include "editor/lblatrb.h"
#include "editor/tagatrb.h"
#include "editor/textlimit.h"
#include "platform/text/cp932.h"

namespace {

using platform::text::Sjis;

class CommentFont {
public:
    explicit CommentFont(std::string face) : m_saved(CommentFontSettings) {
        CommentFontSettings.lfHeight = 16;
        CommentFontSettings.lfWeight = 400;
        CommentFontSettings.lfItalic = 0;
        CommentFontSettings.lfCharSet = 128;
        CommentFontSettings.lfPitchAndFamily = 0;
        CommentFontSettings.lfFaceName = std::move(face);
    }
    ~CommentFont() { CommentFontSettings = m_saved; }

private:
    LOGFONT m_saved;
};

TEST(TextLimit, DoubleByteCharactersCountTwiceAndGrowingPastTheLimitIsRefused) {
    const std::string kanji = Sjis("信");
    struct Case {
        std::string current;
        std::string proposed;
        bool accepted;
    };
    const Case cases[] = {
        {"", std::string(30, 'A'), true},
        {std::string(30, 'A'), std::string(31, 'A'), false},
        {"", std::string(14, 'A') + Sjis("信号信号信号信号"), true},  // 14 + 16 bytes
        {"", std::string(15, 'A') + Sjis("信号信号信号信号"), false},
        {std::string(29, 'A'), std::string(29, 'A') + kanji, false},  // 31 bytes
        {std::string(28, 'A'), std::string(28, 'A') + kanji, true},
        // A text preset over the limit may still be shortened, never lengthened.
        {std::string(35, 'A'), std::string(34, 'A'), true},
        {std::string(35, 'A'), std::string(36, 'A'), false},
    };
    for (const Case& c : cases) {
        const auto r = LimitEditText(c.current, c.proposed, 30, false);
        EXPECT_EQ(r.has_value(), c.accepted) << c.proposed;
        if (r) {
            EXPECT_EQ(*r, c.proposed);
        }
    }
}

TEST(LabelDialog, UpperCaseAsTypedAndThirtyBytes) {
    CLblAtrb dlg;
    EXPECT_EQ(dlg.m_strText, "");
    EXPECT_EQ(CLblAtrb::EditText("", "vcc_a1"), "VCC_A1");
    // The second byte of a double-byte character is never taken for a letter ("ツ" is 83 63).
    EXPECT_EQ(CLblAtrb::EditText("", "a" + Sjis("ツ") + "b"), "A" + Sjis("ツ") + "B");
    EXPECT_EQ(CLblAtrb::EditText("", std::string(30, 'x')), std::string(30, 'X'));
    EXPECT_FALSE(CLblAtrb::EditText(std::string(30, 'X'), std::string(31, 'x')));
    EXPECT_EQ(CLblAtrb::kResourceId, 144);
}

TEST(TagDialog, NoFrameChosenAtFirstAndThirtyBytesAsTyped) {
    CTagAtrb dlg;
    EXPECT_EQ(dlg.m_nFrame, -1);
    EXPECT_EQ(dlg.m_strText, "");
    EXPECT_EQ(CTagAtrb::EditText("", "in_a"), "in_a");
    EXPECT_FALSE(CTagAtrb::EditText("", std::string(29, 'a') + Sjis("信")));
    EXPECT_EQ(CTagAtrb::kResourceId, 138);
}

TEST(CommentDialog, RoomIsWhatTheFontSuffixLeavesOfSixtyThreeBytes) {
    CommentFont font("System");  // suffix "&!:16:400:0:128:0:System": 24 bytes
    CCmntAtrb dlg;
    EXPECT_EQ(dlg.m_bUseQxFont, 0);
    EXPECT_EQ(CCmntAtrb::TextLimit(), 39);
    EXPECT_EQ(dlg.BytesLeft(), 39);
    EXPECT_EQ(dlg.BytesLeftText(), "残り 39 バイト");
    EXPECT_TRUE(CCmntAtrb::EditText("", std::string(39, 'c')));
    EXPECT_FALSE(CCmntAtrb::EditText("", std::string(38, 'c') + Sjis("信")));  // 40 bytes
    dlg.m_strText = std::string(37, 'c') + Sjis("信");
    EXPECT_EQ(dlg.BytesLeft(), 0);
    EXPECT_TRUE(dlg.CanAccept());
}

TEST(CommentDialog, AFontWithALongerNameLeavesLessAndRefusesOk) {
    CCmntAtrb dlg;
    dlg.m_strText = std::string(39, 'c');
    {
        CommentFont font("System");
        EXPECT_TRUE(dlg.CanAccept());
    }
    // A face name of 11 bytes (5 double-byte characters and a blank): 29 bytes of suffix,
    // 34 left for the text, which is 5 over.
    CommentFont font(Sjis("ＭＳ Ｐ明朝"));
    EXPECT_EQ(CCmntAtrb::TextLimit(), 34);
    EXPECT_EQ(dlg.BytesLeft(), -5);
    EXPECT_FALSE(dlg.CanAccept());
    EXPECT_EQ(dlg.TooLongMessage(),
              "文字列が長すぎます。フォント情報と合わせて63バイトまでです。"
              "あと5バイト減らしてください。");
    // Shortening is still accepted by the edit, lengthening not.
    EXPECT_TRUE(CCmntAtrb::EditText(dlg.m_strText, std::string(38, 'c')));
    EXPECT_FALSE(CCmntAtrb::EditText(dlg.m_strText, std::string(40, 'c')));
}

}  // namespace

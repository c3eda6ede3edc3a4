#include "drawing/qarnfont.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <vector>

#include "drawing/glyphs.h"
#include "platform/fs/files.h"
#include "platform/profile/profile.h"
#include "platform/raster/devicecontext.h"
#include "platform/text/cp932.h"
#include "texttest_util.h"

namespace {

using namespace platform::raster;
using texttest::kCyan;
using texttest::Picture;
using Bytes = std::vector<std::uint8_t>;

Bytes GlyphBytes(char c) {
    const auto g = QarnGlyph(static_cast<unsigned char>(c));
    return Bytes(g.begin(), g.end());
}

Bytes LayoutBytes(const CQarnFont& f) {
    const auto bits = f.GetBits();
    return Bytes(bits.begin(), bits.end());
}

// --- The glyph table ---------------------------------------------------------------------------

TEST(Glyphs, TheFiveFixedGlyphsByteForByte) {
    EXPECT_EQ(GlyphBytes(' '), (Bytes{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
    EXPECT_EQ(GlyphBytes('A'), (Bytes{0x00, 0x38, 0x44, 0x82, 0x82, 0xFE, 0x82, 0x82}));
    EXPECT_EQ(GlyphBytes('0'), (Bytes{0x00, 0x7C, 0x86, 0x8A, 0x92, 0xA2, 0xC2, 0x7C}));
    EXPECT_EQ(GlyphBytes('_'), (Bytes{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFE}));
    EXPECT_EQ(GlyphBytes('|'), (Bytes{0x00, 0x10, 0x10, 0x10, 0x00, 0x10, 0x10, 0x10}));
}

TEST(Glyphs, EveryGlyphKeepsColumnSevenAndRowZeroBlankAndIsItsOwn) {
    std::set<Bytes> seen;
    for (int code = 32; code <= 126; ++code) {
        SCOPED_TRACE(code);
        const Bytes g = GlyphBytes(static_cast<char>(code));
        for (std::uint8_t row : g) EXPECT_EQ(row & 0x01, 0);  // column 7
        if (code != ';') {
            EXPECT_EQ(g[0], 0);
        }
        if (code != ' ') {
            EXPECT_NE(g, Bytes(8, 0));  // every printable character shows ink
        }
        EXPECT_TRUE(seen.insert(g).second);  // no two characters look alike
    }
    EXPECT_EQ(QarnGlyphTable.size(), 760u);
}

TEST(Glyphs, CodesOutsideTheTableGiveTheSpace) {
    for (int code : {0, 31, 127, 200, -1}) EXPECT_EQ(QarnGlyph(code)[1], 0) << code;
    EXPECT_EQ(QarnGlyph(127).data(), QarnGlyph(32).data());
}

// --- Layouts
// --------------------------------------------------------------------------------------

TEST(FontLayout, HorizontalRowsAreTheOverbarRowThenTheGlyphRows) {
    CQarnFont f;
    f.MakeHorzBitmap("A0");
    EXPECT_EQ(f.GetStride(), 2);
    EXPECT_EQ(f.GetBitmapWidth(), 16);
    EXPECT_EQ(f.GetBitmapHeight(), 9);
    // Three characters: stride 4, the fourth byte of every row 0.
    f.MakeHorzBitmap("A0|");
    EXPECT_EQ(f.GetStride(), 4);
    EXPECT_EQ(f.GetBitmapWidth(), 32);
    EXPECT_EQ(LayoutBytes(f), (Bytes{
                                  0x00, 0x00, 0x00, 0x00,  // overbar row
                                  0x00, 0x00, 0x00, 0x00,  //
                                  0x38, 0x7C, 0x10, 0x00,  //
                                  0x44, 0x86, 0x10, 0x00,  //
                                  0x82, 0x8A, 0x10, 0x00,  //
                                  0x82, 0x92, 0x00, 0x00,  //
                                  0xFE, 0xA2, 0x10, 0x00,  //
                                  0x82, 0xC2, 0x10, 0x00,  //
                                  0x82, 0x7C, 0x10, 0x00,
                              }));
}

TEST(FontLayout, BitSevenDrawsTheLowSevenBitsWithAnOverbar) {
    CQarnFont f;
    // 0xC1 is 'A' with bit 7; 0x7F and 0x1F are outside the table and draw as spaces; 0xFF is
    // an overbarred space. The overbar row runs on over neighbours.
    f.MakeHorzBitmap("\xC1\xC1\x7F\x1F\xFF");
    EXPECT_EQ(f.GetStride(), 6);
    const auto bits = f.GetBits();
    EXPECT_EQ(Bytes(bits.begin(), bits.begin() + 6), (Bytes{0xFF, 0xFF, 0x00, 0x00, 0xFF, 0x00}));
    for (int r = 1; r < 9; ++r) {
        EXPECT_EQ(bits[r * 6], GlyphBytes('A')[r - 1]);
        EXPECT_EQ(bits[r * 6 + 1], GlyphBytes('A')[r - 1]);
        EXPECT_EQ(bits[r * 6 + 2] | bits[r * 6 + 3] | bits[r * 6 + 4] | bits[r * 6 + 5], 0);
    }
}

TEST(FontLayout, VerticalTextReadsUpwardsTurnedCounterClockwise) {
    CQarnFont f;
    f.MakeVertBitmap("A0");
    EXPECT_EQ(f.GetStride(), 2);
    EXPECT_EQ(f.GetBitmapWidth(), 16);
    EXPECT_EQ(f.GetBitmapHeight(), 16);
    // Cell row r from the top holds glyph column 7 - r, glyph row k in pixel 8 + k: the glyph's
    // top faces left, its left column lies at the bottom. '0' above, 'A' at the bottom.
    EXPECT_EQ(LayoutBytes(f), (Bytes{
                                  0, 0x00, 0, 0x3E, 0, 0x61, 0, 0x51,  // '0'
                                  0, 0x49, 0, 0x45, 0, 0x43, 0, 0x3E,  //
                                  0, 0x00, 0, 0x1F, 0, 0x24, 0, 0x44,  // 'A'
                                  0, 0x44, 0, 0x44, 0, 0x24, 0, 0x1F,
                              }));
    // The overbar becomes pixel 7 (the left byte's lowest bit) beside the character.
    f.MakeVertBitmap("\xC1");
    const auto bits = f.GetBits();
    for (int r = 0; r < 8; ++r) EXPECT_EQ(bits[r * 2], 0x01);
}

// --- PutFont on pixels
// -------------------------------------------------------------------------------

const std::vector<std::string> kA = {
    "........",  // overbar row
    "........",  // glyph row 0
    "..###...", ".#...#..", "#.....#.", "#.....#.", "#######.", "#.....#.", "#.....#.",
};

TEST(PutFont, HorizontalTextSitsOnThePointFromEitherEnd) {
    CQarnFont f;
    for (bool start : {true, false}) {
        PixelBuffer b(64, 40);
        DeviceContext dc(b);
        dc.SetBkColor(RGB(1, 2, 3));
        dc.SetTextColor(RGB(4, 5, 6));
        // Start: the point is the left end of the bottom row; end: its right end.
        const CSize ext =
            f.PutFont(dc, start ? 10 : 17, 20, "A", 1, kCyan, DRAW_SCREEN, false, start, 1, 1);
        EXPECT_EQ(ext, (CSize{8, 8}));
        EXPECT_EQ(Picture(b, 10, 12, 17, 20, kCyan), kA);
        EXPECT_EQ(texttest::InkBox(b), (texttest::Box{10, 14, 16, 20}));
        EXPECT_EQ(dc.GetBkColor(), RGB(1, 2, 3));
        EXPECT_EQ(dc.GetTextColor(), RGB(4, 5, 6));
    }
}

// The whole table drawn as text, 16 characters a line: every character shows exactly its
// glyph. TEBRIX_TEXT_PNG=<folder> leaves a 4x picture of it there for checking by eye.
TEST(PutFont, EveryCharacterShowsItsGlyph) {
    CQarnFont f;
    PixelBuffer b(16 * 10 + 2, 6 * 12 + 2);
    DeviceContext dc(b);
    for (int code = 32; code <= 126; ++code) {
        const int i = code - 32;
        const int x = 2 + (i % 16) * 10;
        const int y = 2 + (i / 16) * 12 + 8;  // bottom row
        const char c = static_cast<char>(code);
        f.PutFont(dc, x, y, std::string_view(&c, 1), 1, kCyan, DRAW_SCREEN, false, true, 1, 1);
        for (int r = 0; r < 8; ++r)
            for (int col = 0; col < 8; ++col)
                ASSERT_EQ(b.Pixel(x + col, y - 7 + r) == kCyan,
                          ((GlyphBytes(c)[r] >> (7 - col)) & 1) != 0)
                    << "code " << code << " row " << r << " column " << col;
    }
    PixelBuffer big(b.Width() * 4, b.Height() * 4);
    DeviceContext bdc(big);
    bdc.StretchBlt(0, 0, big.Width(), big.Height(), dc, 0, 0, b.Width(), b.Height(), kSrcCopy);
    texttest::Dump(big, "glyphtable4x");
}

TEST(PutFont, EachModePaintsOnlyTheGlyphPixels) {
    CQarnFont f;
    // Screen: the colour over what is there, the rest untouched.
    PixelBuffer screen(40, 30, RGB(0, 0, 0));
    screen.SetPixel(12, 13, RGB(0, 0, 9));  // under a blank glyph pixel
    DeviceContext sdc(screen);
    f.PutFont(sdc, 10, 20, "\xC1", 1, kCyan, DRAW_SCREEN, false, true, 1, 1);
    EXPECT_EQ(Picture(screen, 10, 12, 17, 12, kCyan), (std::vector<std::string>{"########"}));
    EXPECT_EQ(screen.Pixel(12, 13), RGB(0, 0, 9));
    // Black: glyph pixels black on paper, the rest untouched.
    PixelBuffer paper(40, 30, kWhite);
    DeviceContext pdc(paper);
    f.PutFont(pdc, 10, 20, "A", 1, kCyan, DRAW_BLACK, false, true, 1, 1);
    EXPECT_EQ(Picture(paper, 10, 12, 17, 20, kBlack, kWhite), kA);
    // Exclusive-or: twice leaves the picture as it was.
    PixelBuffer xorb(40, 30, RGB(10, 20, 30));
    const PixelBuffer before = xorb;
    DeviceContext xdc(xorb);
    f.PutFont(xdc, 10, 20, "A", 1, kCyan, DRAW_XOR, false, true, 1, 1);
    EXPECT_EQ(xorb.Pixel(12, 14), RGB(10, 20, 30) ^ kCyan);
    EXPECT_EQ(xorb.Pixel(13, 15), RGB(10, 20, 30));
    f.PutFont(xdc, 10, 20, "A", 1, kCyan, DRAW_XOR, false, true, 1, 1);
    EXPECT_EQ(xorb, before);
}

TEST(PutFont, VerticalTextAnchoredAtItsEndHangsDownFromThePoint) {
    CQarnFont f;
    PixelBuffer b(160, 100);
    DeviceContext dc(b);
    // Bitmap corner (85, 50): 'A' in rows 58 to 65, 'B' in rows 50 to 57, glyph columns
    // 93 to 100, the point on the rightmost column.
    EXPECT_EQ(f.PutFont(dc, 100, 50, "AB", 2, kCyan, DRAW_SCREEN, true, false, 1, 1),
              (CSize{8, 16}));
    EXPECT_EQ(Picture(b, 93, 58, 100, 65, kCyan), (std::vector<std::string>{
                                                      "........",
                                                      "...#####",
                                                      "..#..#..",
                                                      ".#...#..",
                                                      ".#...#..",
                                                      ".#...#..",
                                                      "..#..#..",
                                                      "...#####",
                                                  }));
    const texttest::Box ink = texttest::InkBox(b);
    EXPECT_GE(ink.left, 93);
    EXPECT_LE(ink.right, 100);
    EXPECT_GE(ink.top, 50);
    EXPECT_LE(ink.top, 57);  // 'B' stands above 'A'
    EXPECT_EQ(ink.bottom, 65);
    // Anchored at its start the same text stands on the point instead: bottom row 65.
    PixelBuffer b2(160, 100);
    DeviceContext dc2(b2);
    f.PutFont(dc2, 100, 65, "AB", 2, kCyan, DRAW_SCREEN, true, true, 1, 1);
    EXPECT_EQ(b2, b);
}

TEST(PutFont, ZoomedOutTextIsASolidBox) {
    CQarnFont f;
    PixelBuffer b(80, 40);
    DeviceContext dc(b);
    // "ABCD" at 5/10 anchored at its start at (40, 30): 16 × 4 pixels from (40, 22).
    EXPECT_EQ(f.PutFont(dc, 40, 30, "ABCD", 4, kCyan, DRAW_SCREEN, false, true, 5, 10),
              (CSize{32, 8}));
    EXPECT_EQ(texttest::InkBox(b), (texttest::Box{40, 22, 55, 25}));
    for (int y = 22; y <= 25; ++y)
        for (int x = 40; x <= 55; ++x) ASSERT_EQ(b.Pixel(x, y), kCyan);
    // Exclusive-or inverts the same box; twice restores it.
    f.PutFont(dc, 40, 30, "ABCD", 4, kCyan, DRAW_XOR, false, true, 5, 10);
    EXPECT_EQ(texttest::InkBox(b), texttest::Box{});
    // Anchored at the end the box lies left of the point; vertical boxes stand left of it.
    PixelBuffer v(80, 80);
    DeviceContext vdc(v);
    f.PutFont(vdc, 40, 30, "ABCD", 4, kCyan, DRAW_SCREEN, false, false, 5, 10);
    EXPECT_EQ(texttest::InkBox(v), (texttest::Box{8, 22, 23, 25}));
    PixelBuffer w(80, 80);
    DeviceContext wdc(w);
    f.PutFont(wdc, 40, 60, "ABCD", 4, kCyan, DRAW_SCREEN, true, true, 5, 10);
    EXPECT_EQ(texttest::InkBox(w), (texttest::Box{32, 28, 35, 43}));
    // Black mode fills black on paper.
    PixelBuffer paper(80, 40, kWhite);
    DeviceContext pdc(paper);
    f.PutFont(pdc, 40, 30, "ABCD", 4, kCyan, DRAW_BLACK, false, true, 5, 10);
    EXPECT_EQ(paper.Pixel(40, 22), kBlack);
    EXPECT_EQ(texttest::InkBox(paper, kWhite), (texttest::Box{40, 22, 55, 25}));
}

TEST(PutFont, LengthSuffixLimitAndModeRules) {
    CQarnFont f;
    PixelBuffer b(2200, 20);
    DeviceContext dc(b);
    // Nothing to draw.
    EXPECT_EQ(f.PutFont(dc, 0, 10, "", -1, kCyan, DRAW_SCREEN, false, true, 1, 1), (CSize{0, 0}));
    // -1 takes the text up to its NUL; only the part before a font suffix is drawn.
    EXPECT_EQ(f.PutFont(dc, 0, 10, std::string_view("AA\0AA", 5), -1, kCyan, DRAW_SCREEN, false,
                        true, 1, 1),
              (CSize{16, 8}));
    b.Fill(0);
    EXPECT_EQ(f.PutFont(dc, 0, 10, "NOTE&!:16:400:0:128:0:System", -1, kCyan, DRAW_SCREEN, false,
                        true, 1, 1),
              (CSize{32, 8}));
    EXPECT_LE(texttest::InkBox(b).right, 31);
    // 300 characters: the first 255 are drawn.
    b.Fill(0);
    const std::string longText(300, '|');
    EXPECT_EQ(f.PutFont(dc, 0, 10, longText, 300, kCyan, DRAW_SCREEN, false, true, 1, 1),
              (CSize{2040, 8}));
    EXPECT_EQ(texttest::InkBox(b).right, 254 * 8 + 3);
    // ... and a double-byte character across the limit is left out whole.
    const std::string kanji = platform::text::Sjis("信");
    EXPECT_EQ(f.PutFont(dc, 0, 10, std::string(254, '|') + kanji, -1, kCyan, DRAW_SCREEN, false,
                        true, 1, 1),
              (CSize{2032, 8}));
    // A mode without a drawing bit draws nothing and still gives the extent.
    b.Fill(0);
    EXPECT_EQ(f.PutFont(dc, 0, 10, "AB", 2, kCyan, DRAW_NO_TEXT, true, true, 1, 1), (CSize{8, 16}));
    EXPECT_EQ(f.PutFont(dc, 0, 10, "AB", 2, kCyan, DRAW_NO_TEXT, false, true, 1, 4),
              (CSize{16, 8}));
    EXPECT_EQ(texttest::InkBox(b), texttest::Box{});
}

// --- Comment fonts
// ---------------------------------------------------------------------------------

TEST(CommentFontSuffix, ReadFromTheRightEvenWhenCutShort) {
    LOGFONT lf;
    lf.lfWidth = 7;  // fields the suffix does not carry are left alone
    EXPECT_TRUE(ReadCommentFont("R1&!:16:700:1:128:49:System", lf));
    EXPECT_EQ(lf.lfHeight, 16);
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(lf.lfCharSet, 128);
    EXPECT_EQ(lf.lfPitchAndFamily, 49);
    EXPECT_EQ(lf.lfFaceName, "System");
    EXPECT_EQ(lf.lfWidth, 7);
    // A visible text holding colons does not disturb the fields.
    EXPECT_TRUE(ReadCommentFont("a:b:c&!:12:400:0:128:0:Face", lf));
    EXPECT_EQ(lf.lfHeight, 12);
    EXPECT_EQ(lf.lfFaceName, "Face");
    // Cut after two fields: the face is whatever follows the last ":".
    EXPECT_TRUE(ReadCommentFont("X&!:16:40", lf));
    EXPECT_EQ(lf.lfFaceName, "40");
    EXPECT_EQ(lf.lfPitchAndFamily, 16);
    EXPECT_EQ(lf.lfCharSet, 0);
    EXPECT_EQ(lf.lfItalic, 0);
    EXPECT_EQ(lf.lfWeight, 0);
    EXPECT_EQ(lf.lfHeight, 0);
    // Without a suffix: the fixed description.
    EXPECT_FALSE(ReadCommentFont("NOTE", lf));
    EXPECT_EQ(lf.lfFaceName, "System");
    EXPECT_EQ(lf.lfHeight, 19);
    EXPECT_EQ(lf.lfWeight, 400);
    EXPECT_EQ(lf.lfPitchAndFamily, 2);
    EXPECT_EQ(lf.lfCharSet, 128);
}

TEST(CommentFontSuffix, FaceNamesFromFilesAreKeptToThirtyOneBytesWholeCharacters) {
    LOGFONT lf;
    ReadCommentFont("A&!:16:400:0:128:0:" + std::string(40, 'F'), lf);
    EXPECT_EQ(lf.lfFaceName, std::string(31, 'F'));
    // 16 double-byte characters are 32 bytes: the 16th does not fit and is not split.
    const std::string face = platform::text::Sjis("ゴシックゴシックゴシックゴシック");
    ReadCommentFont("A&!:16:400:0:128:0:" + face, lf);
    EXPECT_EQ(lf.lfFaceName, face.substr(0, 30));
}

TEST(CommentFontSuffix, CompletenessNeedsFiveNumbersAndAFaceField) {
    EXPECT_TRUE(HasCompleteCommentFont("R1&!:16:700:0:128:49:System"));
    EXPECT_TRUE(HasCompleteCommentFont("&!:16:700:0:128:49:"));
    EXPECT_FALSE(HasCompleteCommentFont("R1&!:16:700:0:128:49"));
    EXPECT_FALSE(HasCompleteCommentFont("R1&!:16:7x0:0:128:49:System"));
    EXPECT_FALSE(HasCompleteCommentFont("R1&!:"));
    EXPECT_FALSE(HasCompleteCommentFont("R1"));
    EXPECT_EQ(VisibleCommentText("R1&!:16:700"), "R1");
    EXPECT_EQ(VisibleCommentText("R1"), "R1");
}

TEST(PutWinFont, DrawsTheVisibleTextInTheSuffixFontOnThePoint) {
    CQarnFont f;
    const std::string text = "NOTE&!:16:400:0:128:0:System";
    PixelBuffer b(200, 80);
    DeviceContext dc(b);
    const CSize size = f.PutWinFont(dc, 10, 50, text, -1, kCyan, DRAW_SCREEN, 1, 1);
    // The size is the font's own measure of the visible text.
    FontSpec fontSpec;
    fontSpec.height = 16;
    fontSpec.faceName = "System";
    dc.SetFont(fontSpec);
    const Size expected = dc.TextExtent("NOTE");
    EXPECT_EQ(size, (CSize{expected.cx, expected.cy}));
    EXPECT_EQ(f.GetLogFont().lfHeight, 16);
    EXPECT_EQ(f.GetLogFont().lfFaceName, "System");
    // Ink only in the text's box, whose bottom edge lies on the point.
    const texttest::Box ink = texttest::InkBox(b);
    ASSERT_NE(ink, texttest::Box{});
    EXPECT_GE(ink.left, 10);
    EXPECT_LT(ink.right, 10 + size.cx);
    EXPECT_GE(ink.top, 50 - size.cy);
    EXPECT_LT(ink.bottom, 50);
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            ASSERT_TRUE(b.Pixel(x, y) == 0 || b.Pixel(x, y) == kCyan);
    texttest::Dump(b, "putwinfont");

    // Exclusive-or twice restores; black mode inks black on paper.
    PixelBuffer x(200, 80, RGB(30, 30, 30));
    const PixelBuffer before = x;
    DeviceContext xdc(x);
    f.PutWinFont(xdc, 10, 50, text, -1, kCyan, DRAW_XOR, 1, 1);
    EXPECT_NE(x, before);
    f.PutWinFont(xdc, 10, 50, text, -1, kCyan, DRAW_XOR, 1, 1);
    EXPECT_EQ(x, before);
    PixelBuffer paper(200, 80, kWhite);
    DeviceContext pdc(paper);
    f.PutWinFont(pdc, 10, 50, text, -1, kCyan, DRAW_BLACK, 1, 1);
    EXPECT_NE(texttest::InkBox(paper, kWhite), texttest::Box{});
    for (int y = 0; y < paper.Height(); ++y)
        for (int x = 0; x < paper.Width(); ++x)
            ASSERT_TRUE(paper.Pixel(x, y) == kWhite || paper.Pixel(x, y) == kBlack);

    // Zoomed out: a box of the scaled size at the scaled point.
    PixelBuffer z(200, 80);
    DeviceContext zdc(z);
    f.PutWinFont(zdc, 10, 50, text, -1, kCyan, DRAW_SCREEN, 1, 2);
    EXPECT_EQ(texttest::InkBox(z), (texttest::Box{5, (50 - size.cy) / 2, 5 + size.cx / 2 - 1,
                                                  (50 - size.cy) / 2 + size.cy / 2 - 1}));
    // Without a suffix the text is drawn in "System" at height 19.
    f.PutWinFont(zdc, 10, 50, "NOTE", -1, kCyan, DRAW_SCREEN, 1, 1);
    EXPECT_EQ(f.GetLogFont().lfHeight, 19);
    // Nothing to draw.
    EXPECT_EQ(f.PutWinFont(zdc, 10, 50, "", -1, kCyan, DRAW_SCREEN, 1, 1), (CSize{0, 0}));
}

// --- [CommentFont]
// ------------------------------------------------------------------------------------

class CommentFontSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("tebrix_cfont_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        path_ = (dir_ / "Tebrix_Drafter.INI").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path dir_;
    std::string path_;
};

TEST_F(CommentFontSettingsTest, MissingKeysGiveTheDefaultsAndEverythingElseIsCleared) {
    platform::Profile profile(path_);
    LOGFONT lf;
    lf.lfWidth = 9;
    lf.lfQuality = 3;
    EXPECT_TRUE(LoadCommentFont(profile, lf));
    LOGFONT expected;
    expected.lfHeight = 16;
    expected.lfWeight = 400;
    expected.lfCharSet = 128;
    expected.lfFaceName = "System";
    EXPECT_EQ(lf, expected);
}

TEST_F(CommentFontSettingsTest, SaveWritesTheSixKeysAndLoadReadsThemBack) {
    platform::Profile profile(path_);
    LOGFONT lf;
    lf.lfHeight = -13;
    lf.lfWeight = 700;
    lf.lfItalic = 1;
    lf.lfCharSet = 128;
    lf.lfPitchAndFamily = 49;
    lf.lfFaceName = platform::text::Sjis("ＭＳ ゴシック");
    EXPECT_TRUE(SaveCommentFont(profile, lf));
    const auto bytes = platform::fs::ReadFile(path_);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes,
              "[CommentFont]\r\nHeight=13\r\nIsBold=700\r\nIsItalic=1\r\nCharSet=128\r\n"
              "PitchAndFamily=49\r\nFaceName=" +
                  platform::text::Sjis("ＭＳ ゴシック") + "\r\n");
    LOGFONT back;
    LoadCommentFont(profile, back);
    lf.lfHeight = 13;
    EXPECT_EQ(back, lf);
}

TEST_F(CommentFontSettingsTest, LowBytesOfByteFieldsAndAShortFaceName) {
    ASSERT_TRUE(platform::fs::WriteFile(
        path_, "[CommentFont]\r\nIsItalic=257\r\nCharSet=384\r\nFaceName=" + std::string(40, 'F') +
                   "\r\n"));
    platform::Profile profile(path_);
    LOGFONT lf;
    LoadCommentFont(profile, lf);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(lf.lfCharSet, 128);
    EXPECT_EQ(lf.lfFaceName, std::string(31, 'F'));
    EXPECT_EQ(lf.lfHeight, 16);
}

}  // namespace

// Text: font mapping to the installed Japanese fonts, measurement and output (CP932 input).
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <algorithm>

#include "platform/raster/devicecontext.h"
#include "platform/text/cp932.h"
#include "raster_test_util.h"

using namespace platform::raster;
using platform::text::Sjis;

namespace {

FontSpec Face(const char* utf8, std::uint8_t pitchAndFamily = 0) {
    FontSpec f;
    f.faceName = Sjis(utf8);
    f.pitchAndFamily = pitchAndFamily;
    return f;
}

TEST(Text, FaceNamesMapToInstalledFonts) {
    const std::pair<FontSpec, const char*> cases[] = {
        {Face("System"), "IPAGothic"},
        {Face("ＭＳ ゴシック"), "IPAGothic"},
        {Face("ＭＳ 明朝"), "IPAMincho"},
        {Face("ＭＳ Ｐゴシック"), "IPAPGothic"},
        {Face("ＭＳ Ｐ明朝"), "IPAPMincho"},
        {Face("system"), "IPAGothic"},
        {Face("No Such Face", 0x12), "IPAMincho"},  // roman family
        {Face("No Such Face", 0x22), "IPAGothic"},
        {Face(""), "IPAGothic"},
    };
    for (const auto& [fontSpec, family] : cases)
        EXPECT_EQ(ResolveFontFamily(fontSpec), family)
            << platform::text::Cp932ToUtf8(fontSpec.faceName);
}

TEST(Text, JapaneseTextRendersWithAJapaneseFont) {
    FontSpec fontSpec = Face("ＭＳ ゴシック");
    fontSpec.height = -16;
    // The font that is used holds the characters (no substitute boxes).
    const QFont font(QString::fromStdString(ResolveFontFamily(fontSpec)));
    for (char32_t ch : {U'日', U'本', U'語', U'ア'}) EXPECT_TRUE(QFontMetrics(font).inFontUcs4(ch));

    PixelBuffer b(120, 24);
    DeviceContext dc(b);
    dc.SetFont(fontSpec);
    const Size extent = dc.TextExtent(Sjis("日本語"));
    EXPECT_GE(extent.cx, 3 * 14);
    EXPECT_GE(extent.cy, 16);

    // Each character draws ink, and different characters draw different pictures (a missing
    // glyph would draw the same box for both).
    dc.SetTextColor(kWhite);
    dc.SetBkMode(BkMode::Transparent);
    dc.TextOut(0, 0, Sjis("日"));
    dc.TextOut(40, 0, Sjis("本"));
    rastertest::Dump(b, "japanese");
    const auto sun = rastertest::Picture(b, {0, 0, 20, 24});
    const auto book = rastertest::Picture(b, {40, 0, 60, 24});
    EXPECT_NE(sun, book);
    int ink = 0;
    for (const auto& row : sun) ink += static_cast<int>(std::count(row.begin(), row.end(), '#'));
    EXPECT_GT(ink, 20);
}

TEST(Text, HeightAndExtent) {
    PixelBuffer b(10, 10);
    DeviceContext dc(b);
    // A positive height is the cell height (ascent + descent), the default one 16.
    for (int h : {12, 16, 19, 40}) {
        FontSpec fontSpec;
        fontSpec.height = h;
        dc.SetFont(fontSpec);
        EXPECT_EQ(dc.TextExtent("NOTE").cy, h) << h;
    }
    dc.SetFont(FontSpec{});
    EXPECT_EQ(dc.TextExtent("A").cy, 16);
    EXPECT_EQ(dc.TextExtent("").cx, 0);
    // Wider text measures wider; a given average width widens it.
    const int narrow = dc.TextExtent("NOTE").cx;
    EXPECT_GT(dc.TextExtent("NOTES").cx, narrow);
    FontSpec wide;
    wide.width = 20;
    dc.SetFont(wide);
    EXPECT_GT(dc.TextExtent("NOTE").cx, narrow);
}

TEST(Text, BackgroundModeAndBitmaps) {
    constexpr ColorRef kGreen = RGB(0, 255, 0);
    constexpr ColorRef kGrey = RGB(9, 9, 9);
    for (BkMode mode : {BkMode::Opaque, BkMode::Transparent}) {
        PixelBuffer b(60, 30, kGrey);
        DeviceContext dc(b);
        dc.SetTextColor(kGreen);
        dc.SetBkColor(kBlack);
        dc.SetBkMode(mode);
        dc.SetWindowOrigin({-5, -4});  // the text cell starts at device (5, 4)
        const Size s = dc.TextExtent("AB");
        dc.TextOut(0, 0, "AB");
        int ink = 0, bk = 0;
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 60; ++x) {
                const ColorRef c = b.Pixel(x, y);
                const bool inCell = x >= 5 && x < 5 + s.cx && y >= 4 && y < 4 + s.cy;
                ink += c == kGreen;
                bk += c == kBlack;
                if (!inCell) {
                    EXPECT_NE(c, kBlack) << x << "," << y;
                }
            }
        }
        EXPECT_GT(ink, 20);
        if (mode == BkMode::Opaque)
            EXPECT_EQ(ink + bk, s.cx * s.cy);
        else
            EXPECT_EQ(bk, 0);
    }

    // White text into a black mask (the way an XOR text is prepared).
    MonoBitmap mask(40, 20, false);
    DeviceContext dc(mask);
    dc.SetTextColor(kWhite);
    dc.SetBkMode(BkMode::Transparent);
    dc.TextOut(0, 0, Sjis("アイ"));
    int set = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) set += mask.Bit(x, y);
    EXPECT_GT(set, 10);
}

}  // namespace

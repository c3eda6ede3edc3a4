/*
 * Checks that CPattern::PutPtn draws a dot pattern, which starts with its width and height, into a
 * DeviceContext over a PixelBuffer. Only the pixels under ink dots change, and how they change
 * depends on the mode. Area turns the 3 x 2 block at (10, 20) back into text, so each case checks
 * its result with one string comparison. The tests cover each mode, the restoring of the device
 * context's colours, drawing twice with xor, and a turned and a scaled pattern.
 */
#include <gtest/gtest.h>

#include <string>

#include "libstore/pattern.h"
#include "platform/raster/bitmaps.h"
#include "platform/raster/devicecontext.h"

using namespace platform::raster;

namespace {

// A pattern with its size header: 3 x 2 dots "#.#" / ".#.".
const std::string kPtn("\x03\x00\x02\x00\xA0\x00\x40\x00", 8);
constexpr ColorRef kRed = RGB(255, 0, 0);
constexpr ColorRef kBlue = RGB(0, 0, 255);

// The 3 x 2 area at (10, 20) as text: "." where the pixel is still `base`, "#" where it is `ink`.
std::string Area(const PixelBuffer& b, ColorRef ink, ColorRef base) {
    std::string s;
    for (int y = 20; y < 22; ++y) {
        for (int x = 10; x < 13; ++x) {
            ColorRef c = b.Pixel(x, y);
            // A pixel that is neither colour shows as '?', so any stray colour makes the string
            // comparison fail.
            s += c == base ? '.' : c == ink ? '#' : '?';
        }
        // Each row ends with '/', so "#.#/.#./" reads as row 20 followed by row 21.
        s += '/';
    }
    return s;
}

TEST(PatternDraw, ModesChangeOnlyInkPixels) {
    struct Case {
        const char* name;
        ColorRef base;
        // A mode made of bits: 3 is 1 and 2 together, and the red result shows that the or bit is
        // the one that applies.
        int mode;
        bool suppress;
        ColorRef ink;  // expected under the ink dots
        const char* area;
    };
    const std::vector<Case> cases = {
        {"or", kBlack, 1, false, kRed, "#.#/.#./"},
        {"or wins over erase", kBlack, 3, false, kRed, "#.#/.#./"},
        {"erase to black", kRed, 2, false, kBlack, "#.#/.#./"},
        {"xor", kBlue, 4, false, kBlue ^ kRed, "#.#/.#./"},
        {"xor suppressed", kBlue, 4, true, kRed, ".../.../"},
        {"no mode bit", kBlue, 0, false, kRed, ".../.../"},
        {"unknown mode bit", kBlue, 8, false, kRed, ".../.../"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PixelBuffer buffer(64, 64, c.base);
        DeviceContext dc(buffer);
        // Odd colours are set before drawing so that the checks below can prove PutPtn puts them
        // back afterwards.
        dc.SetBkColor(RGB(1, 2, 3));
        dc.SetTextColor(RGB(4, 5, 6));
        CPattern pattern;
        pattern.PutPtn(dc, 10, 20, kPtn, kRed, c.mode, 0, false, 1, 1, c.suppress);
        EXPECT_EQ(Area(buffer, c.ink, c.base), c.area);
        EXPECT_EQ(dc.GetBkColor(), RGB(1, 2, 3));
        EXPECT_EQ(dc.GetTextColor(), RGB(4, 5, 6));
        // Nothing outside the pattern changes.
        EXPECT_EQ(buffer.Pixel(9, 20), c.base);
        EXPECT_EQ(buffer.Pixel(13, 21), c.base);
    }
}

TEST(PatternDraw, XorTwiceRestores) {
    PixelBuffer buffer(64, 64, kBlue);
    // The buffer is copied before it is drawn on, so the first state is kept for comparison.
    const PixelBuffer before = buffer;
    DeviceContext dc(buffer);
    CPattern pattern;
    pattern.PutPtn(dc, 10, 20, kPtn, kRed, CPattern::kModeXor, 1, true, 1, 1);
    // This checks that the first draw changed something; otherwise the restore check would pass
    // without testing anything.
    EXPECT_NE(buffer, before);
    pattern.PutPtn(dc, 10, 20, kPtn, kRed, CPattern::kModeXor, 1, true, 1, 1);
    EXPECT_EQ(buffer, before);
}

TEST(PatternDraw, TurnedAndScaled) {
    // Turned once, the top-left dot lands top-right of the 2 x 3 result.
    const std::string corner("\x03\x00\x02\x00\x80\x00\x00\x00", 8);
    PixelBuffer buffer(64, 64, kBlack);
    DeviceContext dc(buffer);
    CPattern pattern;
    pattern.PutPtn(dc, 10, 20, corner, kRed, CPattern::kModeOr, 1, false, 1, 1);
    // The result is 2 pixels wide, so its right column is x = 11.
    EXPECT_EQ(buffer.Pixel(11, 20), kRed);
    EXPECT_EQ(buffer.Pixel(10, 20), kBlack);

    // A 21 x 21 pattern of ink at (40, 60) and half scale covers 11 x 11 pixels at (20, 30).
    std::string full("\x15\x00\x15\x00", 4);
    full += std::string(21 * 4, '\xFF');
    PixelBuffer big(80, 80, kBlack);
    DeviceContext bigDc(big);
    // At half scale the position is halved as well: (40, 60) becomes (20, 30), and 21 dots cover
    // 11 pixels.
    pattern.PutPtn(bigDc, 40, 60, full, kRed, CPattern::kModeOr, 0, false, 1, 2);
    int count = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x)
            if (big.Pixel(x, y) == kRed) {
                ++count;
                EXPECT_TRUE(x >= 20 && x < 31 && y >= 30 && y < 41) << x << "," << y;
            }
    // 11 x 11 = 121 red pixels, all inside the bounds checked above, so the square is filled
    // completely and nothing else is touched.
    EXPECT_EQ(count, 121);
}

}  // namespace

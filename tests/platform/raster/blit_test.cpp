// Raster operation codes, block transfers between colour and 1-bit surfaces, and stretching.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <vector>

#include "platform/raster/devicecontext.h"
#include "raster_test_util.h"

using namespace platform::raster;

namespace {

using Rows = std::vector<std::string>;

TEST(RasterOps, TheEvaluatorFollowsTheTruthTableOfTheCode) {
    // With P = 11110000, S = 11001100, D = 10101010 every result bit is one truth-table entry,
    // so the result is the operation index itself, for every one of the 256.
    for (int op = 0; op < 256; ++op)
        EXPECT_EQ(EvaluateRop3(static_cast<std::uint8_t>(op), 0xF0, 0xCC, 0xAA) & 0xFF,
                  static_cast<std::uint32_t>(op));
    for (int op = 1; op <= 16; ++op)
        EXPECT_EQ(EvaluateRop2(static_cast<Rop2>(op), 0xC, 0xA) & 0xF,
                  static_cast<std::uint32_t>(op - 1));

    // The codes the drawing code names, against what they are meant to do.
    using F = std::function<std::uint32_t(std::uint32_t, std::uint32_t, std::uint32_t)>;
    const std::pair<Rop3, F> codes[] = {
        {kSrcCopy, [](auto, auto s, auto) { return s; }},
        {kSrcPaint, [](auto, auto s, auto d) { return s | d; }},
        {kSrcAnd, [](auto, auto s, auto d) { return s & d; }},
        {kSrcInvert, [](auto, auto s, auto d) { return s ^ d; }},
        {kSrcErase, [](auto, auto s, auto d) { return s & ~d; }},
        {kNotSrcCopy, [](auto, auto s, auto) { return ~s; }},
        {kNotSrcErase, [](auto, auto s, auto d) { return ~(s | d); }},
        {kMergeCopy, [](auto p, auto s, auto) { return p & s; }},
        {kMergePaint, [](auto, auto s, auto d) { return ~s | d; }},
        {kPatCopy, [](auto p, auto, auto) { return p; }},
        {kPatPaint, [](auto p, auto s, auto d) { return p | ~s | d; }},
        {kPatInvert, [](auto p, auto, auto d) { return p ^ d; }},
        {kDstInvert, [](auto, auto, auto d) { return ~d; }},
        {kBlackness, [](auto, auto, auto) { return 0u; }},
        {kWhiteness, [](auto, auto, auto) { return ~0u; }},
        {0x00220326, [](auto, auto s, auto d) { return d & ~s; }},
        {0x00E20746, [](auto p, auto s, auto d) { return (s & p) | (~s & d); }},
        {0x00B8074A, [](auto p, auto s, auto d) { return (s & d) | (~s & p); }},
    };
    for (const auto& [code, f] : codes)
        EXPECT_EQ(f(0xF0, 0xCC, 0xAA) & 0xFF, Rop3Index(code)) << std::hex << code;
}

// The glyph 'A' of the bitmap font: a set bit is an ink pixel.
const std::uint8_t kGlyphA[] = {0x00, 0x38, 0x44, 0x82, 0x82, 0xFE, 0x82, 0x82};

bool Ink(int x, int y) {
    return (kGlyphA[y] & (0x80 >> x)) != 0;
}

TEST(Transfers, OneBitGlyphOntoColourInEveryDrawingMode) {
    constexpr ColorRef kBackground = 0x123456;
    constexpr ColorRef kYellow = RGB(255, 255, 0);  // 0x00FFFF
    constexpr ColorRef kRed = RGB(255, 0, 0);
    struct Case {
        const char* name;
        bool inverted;  // the bitmap holds ink as 0 bits on 1 (a white-filled mask)
        ColorRef text, bk;
        Brush brush;
        Rop3 rop;
        ColorRef ink;  // expected colour of every ink pixel; the others stay kBackground
    };
    const Case cases[] = {
        {"screen: OR in the colour", false, kBlack, kYellow, Brush::Solid(kWhite), kSrcPaint,
         0x12FFFF},
        {"black: ink set to black", false, kBlack, kWhite, Brush::Solid(kWhite), 0x00220326,
         0x000000},
        {"xor: ink inverted with the colour", false, kBlack, kYellow, Brush::Solid(kWhite),
         kSrcInvert, 0x12CBA9},
        {"brush where the bit is 1", false, kBlack, kWhite, Brush::Solid(RGB(0, 0, 255)),
         0x00E20746, 0xFF0000},
        {"black brush where the bit is 1", false, kBlack, kWhite, Brush::Solid(kBlack), 0x00E20746,
         0x000000},
        {"white mask, black ink, XOR red", true, kRed, kBlack, Brush::Solid(kWhite), kSrcInvert,
         0x1234A9},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> bits(std::begin(kGlyphA), std::end(kGlyphA));
        if (c.inverted)
            for (auto& b : bits) b = static_cast<std::uint8_t>(~b);
        const MonoBitmap glyph(8, 8, bits, 1);
        PixelBuffer screen(10, 10, kBackground);
        DeviceContext dc(screen);
        dc.SetTextColor(c.text);
        dc.SetBkColor(c.bk);
        dc.SetBrush(c.brush);
        dc.BitBlt(1, 2, 8, 8, glyph, 0, 0, c.rop);
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 10; ++x) {
                const bool ink = x >= 1 && x < 9 && y >= 2 && Ink(x - 1, y - 2);
                ASSERT_EQ(screen.Pixel(x, y), ink ? c.ink : kBackground)
                    << c.name << " at " << x << "," << y;
            }
        }
    }
}

TEST(Transfers, SourceMappingBetweenColourAndBits) {
    // Bits onto colour: 0 takes the text colour, 1 the background colour.
    const MonoBitmap bits(4, 1, std::vector<std::uint8_t>{0x50, 0x00}, 2);  // 0 1 0 1
    PixelBuffer colour(4, 1);
    DeviceContext dc(colour);
    dc.SetTextColor(RGB(255, 0, 0));
    dc.SetBkColor(RGB(0, 0, 255));
    dc.BitBlt(0, 0, 4, 1, bits, 0, 0, kSrcCopy);
    const ColorRef expected[] = {RGB(255, 0, 0), RGB(0, 0, 255), RGB(255, 0, 0), RGB(0, 0, 255)};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(colour.Pixel(x, 0), expected[x]) << x;

    // Colour onto bits: the source context's background colour becomes 1, the rest 0; the
    // source context's window origin applies.
    MonoBitmap mask(8, 1, false);
    DeviceContext maskDc(mask);
    dc.SetBkColor(RGB(255, 0, 0));
    dc.SetWindowOrigin({10, 0});
    maskDc.BitBlt(2, 0, 4, 1, dc, 10, 0, kSrcCopy);
    EXPECT_EQ(rastertest::Picture(mask, mask.Bounds())[0], "##.#.###");

    // Bits onto bits: copied as they are whatever the colours.
    MonoBitmap copy(4, 1, false);
    DeviceContext copyDc(copy);
    copyDc.SetTextColor(kWhite);
    copyDc.SetBkColor(kBlack);
    copyDc.BitBlt(0, 0, 4, 1, bits, 0, 0, kSrcCopy);
    EXPECT_EQ(copy, MonoBitmap(4, 1, std::vector<std::uint8_t>{0x50, 0x00}, 2));

    // A colour picture whose black pixels take the brush (0x00B8074A); white keeps the screen.
    PixelBuffer picture(3, 1, kWhite);
    picture.SetPixel(1, 0, kBlack);
    DeviceContext pictureDc(picture);
    PixelBuffer screen(3, 1, 0x123456);
    DeviceContext screenDc(screen);
    screenDc.SetBrush(Brush::Solid(RGB(192, 192, 192)));
    screenDc.BitBlt(0, 0, 3, 1, pictureDc, 0, 0, 0x00B8074A);
    EXPECT_EQ(screen.Pixel(0, 0), 0x123456u);
    EXPECT_EQ(screen.Pixel(1, 0), RGB(192, 192, 192));
    EXPECT_EQ(screen.Pixel(2, 0), 0x123456u);
}

TEST(Transfers, StretchMergesPixelsByTheStretchMode) {
    // 2 x 2 blocks: only the top-left set; only the bottom-right of the block set; none; all.
    const MonoBitmap source(8, 2, std::vector<std::uint8_t>{0x83, 0x00, 0x13, 0x00});
    const std::pair<StretchMode, const char*> cases[] = {
        {StretchMode::OrPixels, "..#."},  // '#' is a 0 bit
        {StretchMode::AndPixels, "###."},
        {StretchMode::DropPixels, ".##."},
    };
    for (const auto& [mode, expected] : cases) {
        MonoBitmap half(4, 1, false);
        DeviceContext dc(half);
        dc.SetStretchMode(mode);
        dc.StretchBlt(0, 0, 4, 1, source, 0, 0, 8, 2, kSrcCopy);
        EXPECT_EQ(rastertest::Picture(half, half.Bounds())[0], expected) << static_cast<int>(mode);
    }

    // Enlarging repeats each pixel.
    MonoBitmap wide(6, 2, false);
    DeviceContext wideDc(wide);
    wideDc.StretchBlt(0, 0, 6, 2, MonoBitmap(2, 1, std::vector<std::uint8_t>{0x40, 0}), 0, 0, 2, 1,
                      kSrcCopy);
    EXPECT_EQ(rastertest::Picture(wide, wide.Bounds()), (Rows{"###...", "###..."}));

    // A 21 x 21 pattern reduced to 11 x 11 in colour c keeps its corner dot.
    MonoBitmap pattern(21, 21, false);
    pattern.SetBit(20, 20, true);
    PixelBuffer screen(11, 11);
    DeviceContext screenDc(screen);
    screenDc.SetStretchMode(StretchMode::OrPixels);
    screenDc.SetBkColor(RGB(0, 255, 255));
    screenDc.SetTextColor(kBlack);
    screenDc.StretchBlt(0, 0, 11, 11, pattern, 0, 0, 21, 21, kSrcPaint);
    EXPECT_EQ(screen.Pixel(10, 10), RGB(0, 255, 255));
    EXPECT_EQ(rastertest::CountInk(screen), 1);
}

// A copy between 1-bit surfaces takes its own ways (no operand per pixel, rows of one source
// band worked out once, whole-factor enlargements by byte). Against the general evaluator: S | D
// onto a rectangle first cleared to 0 gives S by the general path.
struct CCopyCase {
    int x, y, w, h;      // destination rectangle
    int sx, sy, sw, sh;  // source rectangle
    StretchMode mode;
    std::optional<Rect> clip;
    bool sameSurface;  // the source is the destination itself
};

::testing::AssertionResult CopyMatchesTheGeneralEvaluator(const MonoBitmap& source,
                                                          const MonoBitmap& before,
                                                          const CCopyCase& c) {
    auto run = [&](MonoBitmap& target, const MonoBitmap& from, Rop3 rop, bool clear) {
        DeviceContext dc(target);
        dc.SetStretchMode(c.mode);
        if (c.clip) dc.SetClipRect(*c.clip);
        if (clear) dc.PatBlt({c.x, c.y, c.x + c.w, c.y + c.h}, kBlackness);
        if (c.sameSurface && &from == &target)
            dc.StretchBlt(c.x, c.y, c.w, c.h, dc, c.sx, c.sy, c.sw, c.sh, rop);
        else
            dc.StretchBlt(c.x, c.y, c.w, c.h, from, c.sx, c.sy, c.sw, c.sh, rop);
    };
    MonoBitmap copied = before;
    run(copied, c.sameSurface ? copied : source, kSrcCopy, false);
    // The general path; on one surface it reads the surface before the rectangle is cleared.
    MonoBitmap expected = before;
    run(expected, c.sameSurface ? before : source, kSrcPaint, true);
    if (rastertest::Picture(copied, copied.Bounds()) ==
        rastertest::Picture(expected, expected.Bounds()))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << c.w << "x" << c.h << " at " << c.x << "," << c.y << " from " << c.sw << "x" << c.sh
           << " at " << c.sx << "," << c.sy << ", mode " << static_cast<int>(c.mode)
           << (c.clip ? ", clipped" : "") << (c.sameSurface ? ", same surface" : "");
}

// Random cases, the same at every run: a seeded generator.
class CRandomCases {
public:
    explicit CRandomCases(unsigned seed) : m_random(seed) {}
    int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_random); }
    // A surface of random bits, its padding bits set or clear at random.
    MonoBitmap Bitmap(int w, int h) {
        MonoBitmap b(w, h, Between(0, 1) == 1);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) b.SetBit(x, y, Between(0, 2) == 0);
        return b;
    }
    // One of the three stretch modes.
    StretchMode Mode() {
        const StretchMode modes[] = {StretchMode::AndPixels, StretchMode::OrPixels,
                                     StretchMode::DropPixels};
        return modes[Between(0, 2)];
    }

private:
    std::mt19937 m_random;
};

// Random surfaces (padding bits set too), places off the surfaces on every side, all three
// stretch modes, reductions and enlargements, clipping and copies within one surface.
TEST(Transfers, CopyBetweenBitmapsMatchesTheGeneralEvaluator) {
    CRandomCases random(20240607);
    for (int round = 0; round < 3000; ++round) {
        const MonoBitmap source = random.Bitmap(random.Between(1, 40), random.Between(1, 12));
        const MonoBitmap before = random.Bitmap(random.Between(1, 45), random.Between(1, 12));
        CCopyCase c{};
        c.x = random.Between(-12, before.Width() + 4);
        c.y = random.Between(-6, before.Height() + 2);
        // One case in four copies without stretching.
        const bool straight = random.Between(0, 3) == 0;
        c.w = random.Between(1, 60);
        c.h = random.Between(1, 20);
        c.sw = straight ? c.w : random.Between(1, 50);
        c.sh = straight ? c.h : random.Between(1, 20);
        c.sx = random.Between(-12, source.Width() + 4);
        c.sy = random.Between(-6, source.Height() + 2);
        c.mode = random.Mode();
        const bool clipped = random.Between(0, 2) == 0;
        const Rect clip{random.Between(0, 20), random.Between(0, 6), random.Between(0, 45),
                        random.Between(0, 12)};
        if (clipped) c.clip = clip;
        c.sameSurface = random.Between(0, 7) == 0;
        ASSERT_TRUE(CopyMatchesTheGeneralEvaluator(source, before, c)) << "round " << round;
    }
}

// Enlargements by a whole factor (a page drawn at the layout's resolution and printed at a
// multiple of it): starts on and off byte boundaries of both surfaces, left parts cut by the
// surface or the clip, rows enlarged and reduced, every mode.
TEST(Transfers, EnlargementByAWholeFactorMatchesTheGeneralEvaluator) {
    CRandomCases random(20240611);
    const int factors[] = {1, 2, 3, 4, 5, 7, 8, 9, 16};
    for (int round = 0; round < 2000; ++round) {
        const int factor = factors[random.Between(0, 8)];
        const MonoBitmap source = random.Bitmap(random.Between(1, 40), random.Between(1, 8));
        const MonoBitmap before = random.Bitmap(random.Between(8, 200), random.Between(1, 12));
        CCopyCase c{};
        // Mostly byte-aligned starts, as a printed page has them.
        c.sx = random.Between(0, 3) == 0 ? random.Between(-9, source.Width())
                                         : 8 * random.Between(-1, 4);
        c.x = random.Between(0, 3) == 0 ? random.Between(-20, 40) : 8 * random.Between(-3, 5);
        c.sw = random.Between(1, 30);
        c.w = c.sw * factor;
        c.y = random.Between(-2, before.Height());
        c.sh = random.Between(1, 10);
        c.h = random.Between(0, 1) == 0 ? c.sh * random.Between(1, 3) : random.Between(1, 12);
        c.sy = random.Between(-2, source.Height());
        c.mode = random.Mode();
        if (random.Between(0, 2) == 0)
            c.clip = Rect{
                8 * random.Between(0, 4) + (random.Between(0, 3) == 0 ? random.Between(1, 7) : 0),
                random.Between(0, 3), random.Between(10, 200), random.Between(2, 12)};
        c.sameSurface = false;
        ASSERT_TRUE(CopyMatchesTheGeneralEvaluator(source, before, c))
            << "round " << round << ", factor " << factor;
    }
}

TEST(Transfers, CopyWithinOneSurfaceReadsBeforeWriting) {
    PixelBuffer b(6, 1);
    for (int x = 0; x < 6; ++x) b.SetPixel(x, 0, static_cast<ColorRef>(x + 1));
    DeviceContext dc(b);
    dc.BitBlt(1, 0, 5, 1, dc, 0, 0, kSrcCopy);
    const ColorRef expected[] = {1, 1, 2, 3, 4, 5};
    for (int x = 0; x < 6; ++x) EXPECT_EQ(b.Pixel(x, 0), expected[x]) << x;
}

}  // namespace

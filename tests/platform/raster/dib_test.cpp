// Packed device-independent bitmaps to and from 1-bit pictures.
#include "platform/raster/dib.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform::raster;

namespace {

std::vector<std::uint8_t> Bytes(std::initializer_list<int> list) {
    std::vector<std::uint8_t> out;
    for (int v : list) out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

// Rows of a bitmap as text: "#" for 0 (black), "." for 1 (white).
std::string Picture(const MonoBitmap& b) {
    std::string out;
    for (int y = 0; y < b.Height(); ++y) {
        for (int x = 0; x < b.Width(); ++x) out += b.Bit(x, y) ? '.' : '#';
        out += '\n';
    }
    return out;
}

TEST(Dib, OneBitPictureBytes) {
    // 10 x 2, row 0: black at 0 and 9; row 1: black at 1 only.
    MonoBitmap b(10, 2, true);
    b.SetBit(0, 0, false);
    b.SetBit(9, 0, false);
    b.SetBit(1, 1, false);
    const auto expected = Bytes({
        40,   0,    0, 0, 10,   0,    0,    0,
        2,    0,    0, 0,                       // header size, width 10, height 2 (bottom up)
        1,    0,    1, 0, 0,    0,    0,    0,  // 1 plane, 1 bit, no compression
        8,    0,    0, 0,                       // rows: 2 x 4 bytes
        0,    0,    0, 0, 0,    0,    0,    0,  // pixels per metre
        2,    0,    0, 0, 0,    0,    0,    0,  // 2 colours used
        0,    0,    0, 0, 0xFF, 0xFF, 0xFF, 0,  // black, white
        0xBF, 0xC0, 0, 0,                       // row 1: 1011 1111 11 then padding 0
        0x7F, 0x80, 0, 0,                       // row 0: 0111 1111 10
    });
    EXPECT_EQ(PackedDibFromMono(b), expected);
    auto back = MonoFromPackedDib(expected, 100, 100);
    ASSERT_TRUE(back);
    EXPECT_EQ(Picture(*back), "#........#\n.#........\n");
}

TEST(Dib, ColourPicturesKeepWhiteOnly) {
    // 24-bit, 3 x 2, top down (height -2): white, red, black / white, white, (254, 255, 255).
    auto rgb = Bytes({40, 0, 0, 0, 3, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 1, 0, 24, 0, 0, 0, 0, 0,
                      0,  0, 0, 0, 0, 0, 0, 0, 0,    0,    0,    0,    0, 0, 0,  0, 0, 0, 0, 0});
    for (int v : {0xFF, 0xFF, 0xFF, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0})  // row 0 + 3 padding bytes
        rgb.push_back(static_cast<std::uint8_t>(v));
    for (int v : {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0, 0, 0})
        rgb.push_back(static_cast<std::uint8_t>(v));
    auto b = MonoFromPackedDib(rgb, 100, 100);
    ASSERT_TRUE(b);
    EXPECT_EQ(Picture(*b), ".##\n..#\n");
    // Only the top-left part that fits.
    b = MonoFromPackedDib(rgb, 2, 1);
    ASSERT_TRUE(b);
    EXPECT_EQ(Picture(*b), ".#\n");

    // 32-bit with bit fields in the order blue, green, red of the masks.
    // clang-format off
    auto fields = Bytes({
        40, 0, 0, 0,   2, 0, 0, 0,   1, 0, 0, 0,   // header size, width 2, height 1
        1, 0,   32, 0,   3, 0, 0, 0,               // one plane, 32 bits, bit fields
        0, 0, 0, 0,   0, 0, 0, 0,   0, 0, 0, 0,   0, 0, 0, 0,   0, 0, 0, 0,  // sizes, colours
        0, 0, 0xFF, 0,                             // red mask   0x00FF0000
        0, 0xFF, 0, 0,                             // green mask 0x0000FF00
        0xFF, 0, 0, 0,                             // blue mask  0x000000FF
        0xFF, 0xFF, 0xFF, 0,                       // white
        0xFF, 0xFF, 0x7F, 0});                     // red 0x7F: not white
    // clang-format on
    b = MonoFromPackedDib(fields, 10, 10);
    ASSERT_TRUE(b);
    EXPECT_EQ(Picture(*b), ".#\n");
}

TEST(Dib, DamagedBytesAreRefused) {
    MonoBitmap b(10, 2, true);
    const auto good = PackedDibFromMono(b);
    auto cut = good;
    cut.pop_back();  // the last row is one byte short
    EXPECT_FALSE(MonoFromPackedDib(cut, 100, 100));
    EXPECT_FALSE(
        MonoFromPackedDib(std::vector<std::uint8_t>(good.begin(), good.begin() + 39), 100, 100));
    auto huge = good;
    huge[4] = 0xFF, huge[5] = 0xFF, huge[6] = 0xFF, huge[7] = 0x7F;  // width 2^31 - 1
    EXPECT_FALSE(MonoFromPackedDib(huge, 100, 100));
    auto rle = good;
    rle[16] = 1;  // run-length compressed
    EXPECT_FALSE(MonoFromPackedDib(rle, 100, 100));
    auto header = good;
    header[0] = 0xFF;  // a header longer than the bytes
    EXPECT_FALSE(MonoFromPackedDib(header, 100, 100));
}

}  // namespace

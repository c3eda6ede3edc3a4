// The two kinds of surface a device context draws on.
//
// PixelBuffer: 32-bit colour pixels, one ColorRef (0x00BBGGRR) per pixel, rows top to bottom,
// no padding. The editing view's "screen", previews and the library editor's windows.
//
// MonoBitmap: one bit per pixel, rows top to bottom. A row takes `stride` bytes; by default
// ((width + 15) / 16) * 2, whole 16-bit words, the layout of pattern bitmaps and of the bitmap
// font's layouts; a caller whose format pads otherwise gives its own stride. In each byte bit 7
// (0x80) is the leftmost pixel. The device context never draws into the padding bits.
//
// What the two bit values mean:
// - 1 is white, 0 is black: a white fill sets bits to 1, drawing in black clears them, and a
//   bitmap converted to an image shows 1 as white and 0 as black;
// - in a transfer onto a colour surface a 0 bit takes the destination's text colour and a 1 bit
//   its background colour (so with the defaults black text on white the picture is kept, and a
//   pattern whose set bits are ink is drawn in colour c by setting the background colour to c);
// - in a transfer from a colour surface onto a bitmap, a pixel equal to the source's background
//   colour becomes 1 and every other pixel 0;
// - a pen, brush or text colour drawn into a bitmap is 1 when it is nearer white than black
//   (red + green + blue >= 383), else 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/raster/types.h"

namespace platform::raster {

class PixelBuffer {
public:
    PixelBuffer() = default;
    // Every pixel starts as `fill`. Negative sizes count as 0.
    PixelBuffer(int width, int height, ColorRef fill = kBlack);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    Rect Bounds() const { return {0, 0, m_width, m_height}; }

    // Row y (0 <= y < Height()); Width() pixels.
    ColorRef* Row(int y) { return m_pixels.data() + static_cast<std::size_t>(y) * m_width; }
    const ColorRef* Row(int y) const {
        return m_pixels.data() + static_cast<std::size_t>(y) * m_width;
    }
    // One pixel; outside the buffer Pixel gives 0 and SetPixel does nothing.
    ColorRef Pixel(int x, int y) const;
    void SetPixel(int x, int y, ColorRef c);

    void Fill(ColorRef c);
    // Keeps the top-left part that still fits; new pixels are `fill`.
    void Resize(int width, int height, ColorRef fill = kBlack);

    friend bool operator==(const PixelBuffer&, const PixelBuffer&) = default;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<ColorRef> m_pixels;
};

class MonoBitmap {
public:
    // Bytes per row of the default layout: whole 16-bit words.
    static constexpr int WordStride(int width) {
        return static_cast<int>((static_cast<long long>(width) + 15) / 16 * 2);
    }

    MonoBitmap() = default;
    // All bits start as `white` (true: 1). A stride of 0 takes WordStride(width); a stride
    // smaller than the row needs is raised to it.
    MonoBitmap(int width, int height, bool white = false, int stride = 0);
    // A copy of existing rows (height rows of `stride` bytes; 0 = WordStride(width)). Bytes
    // missing at the end of `bits` count as 0.
    MonoBitmap(int width, int height, std::span<const std::uint8_t> bits, int stride = 0);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Stride() const { return m_stride; }
    Rect Bounds() const { return {0, 0, m_width, m_height}; }

    std::uint8_t* Row(int y) { return m_bits.data() + static_cast<std::size_t>(y) * m_stride; }
    const std::uint8_t* Row(int y) const {
        return m_bits.data() + static_cast<std::size_t>(y) * m_stride;
    }
    // All rows, Stride() * Height() bytes.
    std::span<const std::uint8_t> Bits() const { return m_bits; }
    std::span<std::uint8_t> Bits() { return m_bits; }

    // One bit (true = 1 = white); outside the bitmap Bit gives false and SetBit does nothing.
    bool Bit(int x, int y) const;
    void SetBit(int x, int y, bool white);

    void Fill(bool white);

    friend bool operator==(const MonoBitmap&, const MonoBitmap&) = default;

private:
    int m_width = 0;
    int m_height = 0;
    int m_stride = 0;
    std::vector<std::uint8_t> m_bits;
};

}  // namespace platform::raster

/*
 * Implements the colour pixel buffer and the one-bit bitmap: bounds-checked single-pixel access,
 * whole-buffer fills, and a colour resize that keeps the top-left overlap. Colours are masked to
 * their low 24 bits on every write, and bitmap rows are laid out by a stride fixed at
 * construction.
 */
#include "platform/raster/bitmaps.h"

#include <algorithm>
#include <cstring>

namespace platform::raster {

// The members are initialised in declaration order, so the vector's size uses the already clamped
// width and height.
PixelBuffer::PixelBuffer(int width, int height, ColorRef fill)
    : m_width(std::max(width, 0)),
      m_height(std::max(height, 0)),
      m_pixels(static_cast<std::size_t>(m_width) * m_height, fill & 0xFFFFFF) {}

ColorRef PixelBuffer::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
    return Row(y)[x];
}

void PixelBuffer::SetPixel(int x, int y, ColorRef c) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    Row(y)[x] = c & 0xFFFFFF;
}

void PixelBuffer::Fill(ColorRef c) {
    std::fill(m_pixels.begin(), m_pixels.end(), c & 0xFFFFFF);
}

void PixelBuffer::Resize(int width, int height, ColorRef fill) {
    PixelBuffer next(width, height, fill);
    const int w = std::min(m_width, next.m_width);
    const int h = std::min(m_height, next.m_height);
    // Only the overlap is copied: a 4x3 buffer resized to 2x5 copies 2 pixels from each of 3 rows.
    for (int y = 0; y < h; ++y) std::copy(Row(y), Row(y) + w, next.Row(y));
    *this = std::move(next);
}

MonoBitmap::MonoBitmap(int width, int height, bool white, int stride)
    : m_width(std::max(width, 0)),
      m_height(std::max(height, 0)),
      m_stride(std::max(stride, (m_width + 7) / 8)) {
    // For width 20 and stride 0, the max gives 3, which is then replaced by WordStride(20) = 4. A
    // stride of 2 would be raised to 3.
    if (stride <= 0) m_stride = WordStride(m_width);
    m_bits.assign(static_cast<std::size_t>(m_stride) * m_height, white ? 0xFF : 0x00);
}

MonoBitmap::MonoBitmap(int width, int height, std::span<const std::uint8_t> bits, int stride)
    : MonoBitmap(width, height, false, stride) {
    // Input shorter than the bitmap leaves its last bytes at 0 from the delegated constructor, and
    // longer input is cut off.
    const std::size_t n = std::min(bits.size(), m_bits.size());
    if (n) std::memcpy(m_bits.data(), bits.data(), n);
}

bool MonoBitmap::Bit(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return false;
    // x = 10 reads byte 1 with mask 0x20.
    return (Row(y)[x >> 3] & (0x80 >> (x & 7))) != 0;
}

void MonoBitmap::SetBit(int x, int y, bool white) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    std::uint8_t& b = Row(y)[x >> 3];
    const std::uint8_t m = static_cast<std::uint8_t>(0x80 >> (x & 7));
    b = white ? (b | m) : (b & ~m);
}

void MonoBitmap::Fill(bool white) {
    // Whole bytes: the padding bits take the same value, which nothing reads as a pixel.
    std::fill(m_bits.begin(), m_bits.end(), white ? 0xFF : 0x00);
}

}  // namespace platform::raster

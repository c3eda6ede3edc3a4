// One-bit pictures in the standard device-independent bitmap layout: the ".bmp" file of the
// bitmap export and the packed picture of the bitmap copy.
//
// Bytes (all fields little-endian):
//   file header, ".bmp" only (14 bytes):
//      0  "BM"                 2  file size = 62 + image size      6  0 (2 bytes), 0 (2 bytes)
//     10  62, where the pixels start
//   info header (40 bytes), at 14 in the file and at 0 in the packed picture:
//      0  40   4  width   8  height (positive: bottom row first)   12  1 plane   14  1 bit
//     16  0 (no compression)   20  image size = row bytes x height   24  5906   28  5906
//           (pixels per metre, about 150 per inch)   32  0 colours used   36  0 important
//   colour table (8 bytes): black (0, 0, 0, 0) for bit 0, white (255, 255, 255, 0) for bit 1
//   pixel rows, bottom row first, each ((width + 31) / 32) x 4 bytes, bit 7 of a byte leftmost.
// Paper is 1 and drawing 0. The bits after the last pixel of a row and the padding bytes are 0.
#pragma once

#include <cstdint>
#include <string>

#include "platform/raster/bitmaps.h"

inline constexpr int kDibInfoHeaderBytes = 40;
inline constexpr int kDibColourTableBytes = 8;
inline constexpr int kBmpFileHeaderBytes = 14;
inline constexpr int kBmpPixelOffset =
    kBmpFileHeaderBytes + kDibInfoHeaderBytes + kDibColourTableBytes;
inline constexpr std::uint32_t kDibPixelsPerMetre = 5906;

// Bytes of one pixel row: whole 32-bit words.
constexpr long long DibRowBytes(int width) {
    return (static_cast<long long>(width) + 31) / 32 * 4;
}
constexpr long long DibImageBytes(int width, int height) {
    return DibRowBytes(width) * height;
}
// Pictures are held whole in memory before they are written; a larger one (far beyond any
// sheet: 5000 x 3000 units take under 2 MB) is refused.
inline constexpr long long kDibMaxImageBytes = 256LL << 20;
// Whether a picture of that size can be made: both sides positive, the image within the limit.
bool DibSizeFits(int width, int height);

// The 14-byte file header of a ".bmp" file of that size.
std::string BmpFileHeader(int width, int height);
// The info header and the colour table (48 bytes).
std::string DibHeader(int width, int height);
// Appends row y of the bitmap as a picture row of `width` pixels: its bytes, the bits after the
// last pixel cleared, then zero padding to the row size.
void AppendDibRow(std::string& out, const platform::raster::MonoBitmap& bitmap, int y, int width);

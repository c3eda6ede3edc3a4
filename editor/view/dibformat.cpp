/*
 * Builds the byte pieces of a one-bit picture: the ".bmp" file header, the info header with its
 * two-entry colour table, and padded pixel rows, all sized by DibRowBytes and DibImageBytes.
 * DibSizeFits keeps the image within kDibMaxImageBytes, so the 32-bit casts of sizes in the
 * headers do not overflow.
 */
#include "editor/view/dibformat.h"

#include <algorithm>

#include "libstore/byteview.h"

bool DibSizeFits(int width, int height) {
    return width > 0 && height > 0 && DibImageBytes(width, height) <= kDibMaxImageBytes;
}

std::string BmpFileHeader(int width, int height) {
    std::string out = "BM";
    // Width 100 and height 10 give rows of 16 bytes, 160 image bytes and a file size of 222.
    AppendUInt32(out, static_cast<std::uint32_t>(kBmpPixelOffset + DibImageBytes(width, height)));
    AppendUInt16(out, 0);
    AppendUInt16(out, 0);
    AppendUInt32(out, kBmpPixelOffset);
    return out;
}

std::string DibHeader(int width, int height) {
    std::string out;
    AppendUInt32(out, kDibInfoHeaderBytes);
    AppendUInt32(out, static_cast<std::uint32_t>(width));
    AppendUInt32(out, static_cast<std::uint32_t>(height));
    AppendUInt16(out, 1);
    AppendUInt16(out, 1);
    AppendUInt32(out, 0);
    AppendUInt32(out, static_cast<std::uint32_t>(DibImageBytes(width, height)));
    AppendUInt32(out, kDibPixelsPerMetre);
    AppendUInt32(out, kDibPixelsPerMetre);
    AppendUInt32(out, 0);
    AppendUInt32(out, 0);
    // Colour table: bit 0 black, bit 1 white.
    out.append("\x00\x00\x00\x00", 4);
    out.append("\xFF\xFF\xFF\x00", 4);
    return out;
}

void AppendDibRow(std::string& out, const platform::raster::MonoBitmap& bitmap, int y, int width) {
    const std::size_t start = out.size();
    const std::size_t rowBytes = static_cast<std::size_t>(DibRowBytes(width));
    // The row starts zero-filled, so padding bytes stay 0.
    out.resize(start + rowBytes, '\0');
    const int pixelBytes = (width + 7) / 8;
    const int have = std::min(pixelBytes, bitmap.Stride());
    // A y outside the bitmap leaves the whole row zero.
    if (y >= 0 && y < bitmap.Height())
        std::copy_n(bitmap.Row(y), have, reinterpret_cast<std::uint8_t*>(out.data() + start));
    if (width % 8 != 0 && pixelBytes > 0) {
        // Width 13: 13 % 8 = 5, 0xFF00 >> 5 = 0x7F8, whose low byte 0xF8 keeps the five leftmost
        // bits.
        const auto keep = static_cast<std::uint8_t>(0xFF00 >> (width % 8));
        out[start + pixelBytes - 1] = static_cast<char>(out[start + pixelBytes - 1] & keep);
    }
}

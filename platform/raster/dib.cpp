/*
 * Converts between a MonoBitmap and a packed device-independent bitmap: a 40-byte info header, a
 * colour table, then pixel rows padded to whole 4-byte words. PackedDibFromMono writes a bottom-up
 * 1-bit picture with a black and white table. MonoFromPackedDib checks the header, depth,
 * compression, table and data size before reading any pixel. It then marks a pixel white only when
 * its colour is exactly white, leaves every other colour black, and crops the result to the given
 * maximum size.
 */
#include "platform/raster/dib.h"

#include <algorithm>

namespace platform::raster {

namespace {

constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kCompressionNone = 0;
constexpr std::uint32_t kCompressionBitFields = 3;

// All fields are written little-endian, low byte first.
void PutLe16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void PutLe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    PutLe16(out, v & 0xFFFF);
    PutLe16(out, v >> 16);
}

// The top byte is widened to 32 bits before its shift, because a byte promoted to int and shifted
// by 24 can overflow into the sign bit.
std::uint32_t Le32(std::span<const std::uint8_t> b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::uint32_t Le16(std::span<const std::uint8_t> b, std::size_t at) {
    return b[at] | b[at + 1] << 8;
}

// Bytes of one row of `bits`-bit pixels, padded to whole 32-bit words.
std::uint64_t DibStride(std::uint64_t width, unsigned bits) {
    // Width 10 at 1 bit gives (10 + 31) / 32 * 4 = 4 bytes; width 33 gives 8 bytes.
    return (width * bits + 31) / 32 * 4;
}

}  // namespace

std::vector<std::uint8_t> PackedDibFromMono(const MonoBitmap& bitmap) {
    const int width = bitmap.Width();
    const int height = bitmap.Height();
    const auto stride = static_cast<std::size_t>(DibStride(width, 1));
    std::vector<std::uint8_t> out;
    out.reserve(kInfoHeaderSize + 8 + stride * height);
    PutLe32(out, kInfoHeaderSize);
    PutLe32(out, static_cast<std::uint32_t>(width));
    // A positive height marks the rows as stored bottom-up, which the row loop below follows.
    PutLe32(out, static_cast<std::uint32_t>(height));
    PutLe16(out, 1);  // planes
    PutLe16(out, 1);  // bits per pixel
    PutLe32(out, kCompressionNone);
    PutLe32(out, static_cast<std::uint32_t>(stride * height));
    PutLe32(out, 0);  // pixels per metre
    PutLe32(out, 0);
    // The two table entries that follow make bit 0 read as black and bit 1 as white.
    PutLe32(out, 2);  // colours used
    PutLe32(out, 0);
    PutLe32(out, 0x00000000);  // index 0: black
    PutLe32(out, 0x00FFFFFF);  // index 1: white
    const int bytes = (width + 7) / 8;
    // Last row first, matching the positive height.
    for (int y = height - 1; y >= 0; --y) {
        const std::uint8_t* row = bitmap.Row(y);
        // A fresh zeroed line, so the padding bytes after the pixels are 0.
        std::vector<std::uint8_t> line(stride, 0);
        std::copy(row, row + bytes, line.begin());
        // Bits beyond the width are 0.
        if (width % 8) line[bytes - 1] &= static_cast<std::uint8_t>(0xFF00 >> (width % 8));
        out.insert(out.end(), line.begin(), line.end());
    }
    return out;
}

std::optional<MonoBitmap> MonoFromPackedDib(std::span<const std::uint8_t> dib, int maxWidth,
                                            int maxHeight) {
    if (dib.size() < kInfoHeaderSize) return std::nullopt;
    const std::uint32_t headerSize = Le32(dib, 0);
    // The header must be at least the 40-byte form and lie inside the data; only the masks are
    // read from a longer header's extra fields.
    if (headerSize < kInfoHeaderSize || headerSize > dib.size()) return std::nullopt;
    const auto width = static_cast<std::int32_t>(Le32(dib, 4));
    const auto height = static_cast<std::int32_t>(Le32(dib, 8));
    const unsigned bits = Le16(dib, 14);
    const std::uint32_t compression = Le32(dib, 16);
    // Width must be positive and height nonzero; a negative height means the rows are stored
    // top-down.
    if (width <= 0 || height == 0 || height == INT32_MIN) return std::nullopt;
    const bool topDown = height < 0;
    const std::int64_t rows = topDown ? -static_cast<std::int64_t>(height) : height;

    std::uint64_t tableAt = headerSize;
    std::uint32_t masks[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};  // red, green, blue
    if (compression == kCompressionBitFields) {
        if (bits != 32) return std::nullopt;
        // The masks follow a 40-byte header and are the header's own fields in a longer one.
        if (headerSize == kInfoHeaderSize) tableAt += 12;
        // Both the masks and the new table offset must lie inside the data.
        if (tableAt > dib.size() || kInfoHeaderSize + 12 > dib.size()) return std::nullopt;
        for (int i = 0; i < 3; ++i) masks[i] = Le32(dib, kInfoHeaderSize + 4 * i);
        // A zero mask would drop its channel from the white test below, so such files are refused.
        if (!masks[0] || !masks[1] || !masks[2]) return std::nullopt;
    } else if (compression != kCompressionNone) {
        return std::nullopt;
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return std::nullopt;

    // The colour table of an indexed picture: which indices are white.
    std::vector<bool> whiteIndex;
    if (bits <= 8) {
        std::uint64_t colours = Le32(dib, 32);
        // A count of 0, or one above 2^bits, means the full table of 2^bits entries.
        if (colours == 0 || colours > (1u << bits)) colours = 1u << bits;
        if (tableAt + 4 * colours > dib.size()) return std::nullopt;
        for (std::uint64_t i = 0; i < colours; ++i) {
            const auto at = static_cast<std::size_t>(tableAt + 4 * i);
            // Entries are blue, green, red and a reserved byte; an index is white only when all
            // three colour bytes are 0xFF.
            whiteIndex.push_back(dib[at] == 0xFF && dib[at + 1] == 0xFF && dib[at + 2] == 0xFF);
        }
        tableAt += 4 * colours;
    }
    const std::uint64_t stride = DibStride(static_cast<std::uint64_t>(width), bits);
    // The whole pixel area, reckoned in 64 bits, must fit in the data before any row is read.
    if (tableAt + stride * static_cast<std::uint64_t>(rows) > dib.size()) return std::nullopt;

    // The picture is cropped, not scaled, to maxWidth x maxHeight; a negative limit counts as 0.
    const int w = static_cast<int>(std::min<std::int64_t>(width, std::max(maxWidth, 0)));
    const int h = static_cast<int>(std::min<std::int64_t>(rows, std::max(maxHeight, 0)));
    MonoBitmap out(w, h, false);
    for (int y = 0; y < h; ++y) {
        // Bottom-up files store the picture's top row last.
        const std::int64_t stored = topDown ? y : rows - 1 - y;
        const std::uint8_t* row = dib.data() + tableAt + stride * stored;
        for (int x = 0; x < w; ++x) {
            bool white = false;
            switch (bits) {
                case 1:
                case 4:
                case 8: {
                    const unsigned perByte = 8 / bits;
                    // Pixels are packed high bits first: at 4 bits, x = 2 reads the high nibble of
                    // byte 1 (shift 4) and x = 3 the low one (shift 0).
                    const unsigned shift = 8 - bits * (1 + x % perByte);
                    const unsigned index = (row[x / perByte] >> shift) & ((1u << bits) - 1);
                    // Indices past the end of the colour table read as black.
                    white = index < whiteIndex.size() && whiteIndex[index];
                    break;
                }
                case 24: {
                    const std::uint8_t* p = row + 3 * x;
                    white = p[0] == 0xFF && p[1] == 0xFF && p[2] == 0xFF;
                    break;
                }
                default: {
                    const std::uint8_t* p = row + 4 * x;
                    const std::uint32_t v =
                        p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
                    // White only when the pixel has every bit of all three masks set; any other
                    // value is black.
                    white = (v & masks[0]) == masks[0] && (v & masks[1]) == masks[1] &&
                            (v & masks[2]) == masks[2];
                    break;
                }
            }
            out.SetBit(x, y, white);
        }
    }
    return out;
}

}  // namespace platform::raster

// Packed device-independent bitmaps (the clipboard's standard bitmap format, a ".bmp" file
// without its 14-byte file header) to and from 1-bit pictures.
//
// Layout of a packed bitmap, all numbers little-endian:
//   0  header: 4 size of the header (40 or more), 4 width, 4 height (positive: rows from the
//      bottom; negative: from the top), 2 planes (1), 2 bits per pixel, 4 compression
//      (0 none, 3 bit fields), 4 size of the rows, 4 + 4 pixels per metre, 4 colours used
//      (0: all 2^bits of an indexed picture), 4 colours important
//   then three 4-byte colour masks when a 40-byte header says bit fields,
//   then the colour table: one blue, green, red, 0 quadruple per colour of an indexed picture,
//   then the rows, each padded to a multiple of 4 bytes; in a 1-, 4- or 8-bit row the most
//   significant bits hold the leftmost pixel.
//
// A MonoBitmap's bits mean what bitmaps.h says: 1 white, 0 black.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/raster/bitmaps.h"

namespace platform::raster {

// The bitmap as a packed 1-bit picture with the colour table black (index 0), white (index 1),
// rows from the bottom.
std::vector<std::uint8_t> PackedDibFromMono(const MonoBitmap& bitmap);

// The top-left part of a packed picture, at most maxWidth x maxHeight pixels, as a 1-bit
// bitmap in which a white pixel (255, 255, 255) is 1 and every other pixel 0. Reads 1-, 4-,
// 8-, 24- and 32-bit pictures without compression and 32-bit pictures with bit fields; every
// size and offset is checked against the bytes given. nullopt for anything else or damaged
// bytes.
std::optional<MonoBitmap> MonoFromPackedDib(std::span<const std::uint8_t> dib, int maxWidth,
                                            int maxHeight);

}  // namespace platform::raster

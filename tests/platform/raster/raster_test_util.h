// Helpers of the raster tests: pictures of small areas as rows of characters.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/raster/bitmaps.h"

namespace rastertest {

using platform::raster::ColorRef;
using platform::raster::MonoBitmap;
using platform::raster::PixelBuffer;
using platform::raster::Rect;

// One string per row of `area`: '.' where the pixel equals `background`, '#' elsewhere.
std::vector<std::string> Picture(const PixelBuffer& b, const Rect& area, ColorRef background = 0);
// One string per row of `area`: the character given for the pixel's colour, '.' for any other.
std::vector<std::string> Colours(const PixelBuffer& b, const Rect& area,
                                 std::initializer_list<std::pair<ColorRef, char>> names);
// One string per row: '#' for a 0 (black) bit, '.' for a 1 (white) bit.
std::vector<std::string> Picture(const MonoBitmap& b, const Rect& area);
// The number of pixels that differ from `background`.
int CountInk(const PixelBuffer& b, ColorRef background = 0);

// Writes the buffer to $TEBRIX_RASTER_PNG/<name>.png when that variable names a folder (for
// looking at results by eye); does nothing otherwise.
void Dump(const PixelBuffer& b, const std::string& name);

}  // namespace rastertest

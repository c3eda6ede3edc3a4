// Painting a 1-bit picture onto the library editor's windows: set bits take a colour, clear bits
// leave the picture as it is (the block transfer S ? P : D with a brush of that colour).
#pragma once

#include "platform/raster/bitmaps.h"
#include "platform/raster/types.h"

namespace platform::raster {
class DeviceContext;
}

namespace libedit {

// The bitmap's top-left corner goes to logical (x, y).
void PaintMask(platform::raster::DeviceContext& dc, int x, int y,
               const platform::raster::MonoBitmap& bitmap, platform::raster::ColorRef colour);

}  // namespace libedit

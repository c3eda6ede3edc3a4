#include "libedit/maskpaint.h"

#include "platform/raster/devicecontext.h"

using namespace platform::raster;

namespace libedit {

void PaintMask(DeviceContext& dc, int x, int y, const MonoBitmap& bitmap, ColorRef colour) {
    // S ? P : D. A set bit maps to the background colour; white (all ones) lets the brush
    // through, black (all zeros) keeps the destination.
    constexpr Rop3 kBrushThroughMask = 0x00E20746;
    const DCState saved = dc.SaveState();
    dc.SetTextColor(kBlack);
    dc.SetBkColor(kWhite);
    dc.SetBrush(Brush::Solid(colour));
    dc.BitBlt(x, y, bitmap.Width(), bitmap.Height(), bitmap, 0, 0, kBrushThroughMask);
    dc.RestoreState(saved);
}

}  // namespace libedit

/*
 * Gives the dashed graphic line a fixed one-pixel, dotted, yellow look for the shared line drawer
 * at every zoom, and copies it whole.
 */
#include "drawing/qarndash.h"

#include "platform/raster/types.h"

void CQarnDash::Draw(platform::raster::DeviceContext& dc, DrawMode mode, int mul, int div,
                     const CRect*, const CDrawContext& context) {
    DrawLine(dc, mode, mul, div, context,
             CLineLook{1, CLineLook::kAlwaysForward, true, platform::raster::RGB(255, 255, 0), true,
                       false, "CQarnDash"});
}

std::unique_ptr<CQarnObj> CQarnDash::Duplicate() {
    return NewQarnObj<CQarnDash>(*this);
}

/*
 * Gives the solid graphic line a yellow look for the shared line drawer, with a width that follows
 * the zoom, and copies it whole.
 */
#include "drawing/qarndash2.h"

#include "platform/raster/types.h"

void CQarnDash2::Draw(platform::raster::DeviceContext& dc, DrawMode mode, int mul, int div,
                      const CRect*, const CDrawContext& context) {
    // The width is computed with integer division, so mul 1 and div 2 give a width of 0.
    DrawLine(dc, mode, mul, div, context,
             CLineLook{mul / div, CLineLook::kOutwardWhenThin, false,
                       platform::raster::RGB(255, 255, 0), true, false, "CQarnDash2"});
}

std::unique_ptr<CQarnObj> CQarnDash2::Duplicate() {
    return NewQarnObj<CQarnDash2>(*this);
}

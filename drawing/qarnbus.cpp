/*
 * Gives the bus a cyan look for the shared line drawer, with a width that follows the zoom, and
 * copies it whole when duplicated.
 */
#include "drawing/qarnbus.h"

#include "platform/raster/types.h"

void CQarnBus::Draw(platform::raster::DeviceContext& dc, DrawMode mode, int mul, int div,
                    const CRect*, const CDrawContext& context) {
    // The width is computed with integer division, so mul 2 and div 1 give a 6-pixel pen.
    DrawLine(dc, mode, mul, div, context,
             CLineLook{3 * mul / div, CLineLook::kForwardWhenThin, false,
                       platform::raster::RGB(0, 255, 255), false, false, "CQarnBus"});
}

std::unique_ptr<CQarnObj> CQarnBus::Duplicate() {
    return NewQarnObj<CQarnBus>(*this);
}

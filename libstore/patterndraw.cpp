/*
 * Draws a stored pattern on a device context. The mode picks a background colour and a raster
 * operation. Transform turns and mirrors the rows into the work buffer, and that buffer is wrapped
 * as a monochrome bitmap. The bitmap is then stretched onto the rectangle that Place computes.
 */
#include <algorithm>
#include <climits>

#include "libstore/pattern.h"
#include "platform/raster/bitmaps.h"
#include "platform/raster/devicecontext.h"
#include "platform/trace/trace.h"

namespace {

// Place works in 64-bit values, and the clamp keeps a far-off rectangle at the int limits instead
// of wrapping: 3000000000 becomes INT_MAX.
int ToInt(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

}  // namespace

void CPattern::PutPtn(platform::raster::DeviceContext& dc, int x, int y, std::string_view ptn,
                      std::uint32_t colour, int mode, int direction, bool mirror, int m, int n,
                      bool suppressBody) {
    using namespace platform::raster;
    // A transferred bit 1 (ink) takes the background colour, a bit 0 the text colour (black),
    // which each operation leaves the destination as it is under.
    ColorRef background;
    Rop3 rop;
    // The branches test the lowest bit first, so mode 3 draws as OR and mode 6 as erase.
    if (mode & kModeOr) {
        background = colour;
        rop = kSrcPaint;  // S | D
    } else if (mode & kModeErase) {
        background = kWhite;
        // Ink dots take white, so ~S is 0 and the destination goes black; blank dots give ~S all
        // ones and keep D.
        rop = 0x00220326;  // D & ~S
    } else if (mode & kModeXor) {
        if (suppressBody) return;
        background = colour;
        rop = kSrcInvert;  // S ^ D
    } else {
        platform::trace::Trace("不正な描画モード", "CPattern::PutPtn()");
        return;
    }
    int width = 0, height = 0;
    const unsigned char* rows = nullptr;
    if (!SplitHeader(ptn, &width, &height, &rows)) return;
    Transform(rows, width, height, direction, mirror);
    // A pattern of zero width or height leaves nothing to blit, and the colours are not touched.
    if (m_nResultWidth <= 0 || m_nResultHeight <= 0) return;

    MonoBitmap bitmap(m_nResultWidth, m_nResultHeight,
                      std::span<const std::uint8_t>(m_Work.data(), m_Work.size()));
    const Placement at = Place(x, y, m_nResultWidth, m_nResultHeight, m, n);
    const ColorRef oldBackground = dc.GetBkColor();
    const ColorRef oldText = dc.GetTextColor();
    dc.SetBkColor(background);
    dc.SetTextColor(kBlack);
    dc.SetStretchMode(StretchMode::OrPixels);
    dc.StretchBlt(ToInt(at.left), ToInt(at.top), ToInt(at.width), ToInt(at.height), bitmap, 0, 0,
                  m_nResultWidth, m_nResultHeight, rop);
    dc.SetBkColor(oldBackground);
    dc.SetTextColor(oldText);
}

/*
 * Implements the junction dot around its single point. Every selection and hit test goes through
 * GetArea, so they agree with one another. Draw paints a zoom-scaled square in the colour the
 * drawing mode picks, and mirroring reflects only x.
 */
#include "drawing/qarnjunc.h"

#include "drawing/editorglobals.h"
#include "platform/raster/devicecontext.h"
#include "platform/trace/trace.h"

using namespace platform::raster;

CRect CQarnJunc::GetArea() const {
    return CRect{m_ptP1.x - 2, m_ptP1.y - 2, m_ptP1.x + 2, m_ptP1.y + 2};
}

void CQarnJunc::Draw(DeviceContext& dc, DrawMode mode, int mul, int div, const CRect*,
                     const CDrawContext& context) {
    ColorRef colour;
    bool xorMode = false;
    // When several bits are set, the first matching one wins. A mode with none of the four is
    // traced and nothing is drawn.
    if (mode & DRAW_OTHER_LAYER) {
        colour = RGB(0, 0, 255);
    } else if (mode & DRAW_SCREEN) {
        colour = RGB(0, 255, 0);
    } else if (mode & DRAW_BLACK) {
        colour = RGB(0, 0, 0);
    } else if (mode & DRAW_XOR) {
        colour = RGB(255, 0, 0);
        xorMode = true;
    } else {
        platform::trace::TraceRaw("\n不正な描画モード(CQarnJunc::Draw())");
        return;
    }
    // Division truncates. At mul 3, div 2: r = 3 and side = 7, so the box starts 3 pixels left of
    // and above the scaled point. At mul 1, div 4: r = 0 and the box is one pixel.
    const int r = 2 * mul / div;
    const int side = 2 * r + 1;
    const int left = ScaleCoord(m_ptP1.x, mul, div) - r;
    const int top = ScaleCoord(m_ptP1.y, mul, div) - r;
    const Rect box{left, top, left + side, top + side};
    if (!xorMode) {
        // Copy modes fill even while the body is suppressed; the fill leaves the background
        // colour as it was.
        dc.FillSolidRect(box, colour);
        return;
    }
    // The brush is swapped only for the inversion and put back afterwards, even when the body is
    // suppressed and nothing is inverted.
    const Brush previous = dc.GetBrush();
    dc.SetBrush(Brush::Solid(colour));
    if (!context.m_bSuppressBody) dc.PatBlt(box, kPatInvert);
    dc.SetBrush(previous);
}

int CQarnJunc::TestRect(const CRect& rect) const {
    return IsCrossArea(GetArea(), rect) ? TEST_BOTH : TEST_NONE;
}

void CQarnJunc::MirrorAt(int a) {
    m_ptP1.x = 2 * a - m_ptP1.x;
}

std::unique_ptr<CQarnObj> CQarnJunc::Duplicate() {
    return NewQarnObj<CQarnJunc>(*this);
}

std::uint32_t CQarnJunc::HitTestRect(const CRect& rect, int) const {
    return IsCrossArea(GetArea(), rect) ? HITRECT_ALL : 0;
}

int CQarnJunc::HitTest(CPoint pt, int) const {
    // The fixed weight 0x7F (127) exceeds the most HitWeight can give (65), so a junction outranks
    // any label hit at the same point.
    return PtInArea(pt, GetArea()) ? HIT_BODY | 0x7F : 0;
}

int CQarnJunc::HitTestArea(CRect&, CRect&, CRect&, CPoint pt, int, int, int mode) const {
    return HitTest(pt, mode);
}

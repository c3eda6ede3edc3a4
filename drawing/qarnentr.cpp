/*
 * Draws, hit-tests and turns an entry, all from one position and a style that selects the slant
 * direction and bus or wire weight. Slant gives the signed horizontal reach of the upper end, and
 * GetRefPoint, GetArea, Draw and TestRect all derive their geometry from it. Rotate and MirrorAt
 * change the position and style together, so the entry keeps a matching box.
 */
#include "drawing/qarnentr.h"

#include "drawing/editorglobals.h"
#include "drawing/qarnline.h"
#include "platform/raster/devicecontext.h"
#include "platform/trace/trace.h"

using namespace platform::raster;

CPoint CQarnEntry::GetRefPoint() const {
    // Style 0 at (50, 80) slants from (60, 70) to (50, 80), so its box starts at 50. Style 1 at
    // (50, 80) comes from (40, 70), so its box starts at 40.
    const int left = Slant() > 0 ? m_ptP1.x : m_ptP1.x - 10;
    return CPoint{left, m_ptP1.y - 10};
}

CRect CQarnEntry::GetArea() const {
    const CPoint ref = GetRefPoint();
    return CRect{ref.x - 2, ref.y - 2, ref.x + 12, ref.y + 12};
}

void CQarnEntry::Draw(DeviceContext& dc, DrawMode mode, int mul, int div, const CRect*,
                      const CDrawContext& context) {
    const bool bus = m_nStyle == 0 || m_nStyle == 1;
    ColorRef colour;
    Rop2 rop = Rop2::CopyPen;
    // The mode flags are checked in this order, so the other-layer colour overrides the screen,
    // black and XOR colours.
    if (mode & DRAW_OTHER_LAYER) {
        colour = RGB(0, 0, 255);
    } else if (mode & DRAW_SCREEN) {
        colour = bus ? RGB(0, 255, 255) : RGB(0, 255, 0);
    } else if (mode & DRAW_BLACK) {
        colour = RGB(0, 0, 0);
    } else if (mode & DRAW_XOR) {
        colour = RGB(255, 0, 0);
        rop = Rop2::XorPen;
    } else {
        platform::trace::TraceRaw("\n不正な描画モード(CQarnEntry::Draw())");
        return;
    }
    const Point a{ScaleCoord(m_ptP1.x + Slant(), mul, div), ScaleCoord(m_ptP1.y - 10, mul, div)};
    const Point b{ScaleCoord(m_ptP1.x, mul, div), ScaleCoord(m_ptP1.y, mul, div)};
    // Integer scaling: a bus drawn at mul 2, div 1 is 6 wide, while a wire at mul 1, div 2 rounds
    // down to 0.
    const int width = (bus ? 3 : 1) * mul / div;
    const Pen previousPen = dc.GetPen();
    const Rop2 previousRop = dc.GetRop2();
    dc.SetPen(Pen::Solid(colour, width));
    dc.SetRop2(rop);
    if (!context.m_bSuppressBody) {
        // The pixel at b itself is left out; no end extension.
        dc.MoveTo(a);
        dc.LineTo(b);
    }
    // The previous raster operation and pen are put back, so later drawing on the same context
    // does not inherit the XOR mode or this width.
    dc.SetRop2(previousRop);
    dc.SetPen(previousPen);
}

int CQarnEntry::TestRect(const CRect& rect) const {
    const CPoint upper{m_ptP1.x + Slant(), m_ptP1.y - 10};
    // The segment is tested from the upper end down to the position, the same line Draw strokes.
    return CQarnLine::SegmentTest(upper, m_ptP1, rect) ? TEST_BOTH : TEST_NONE;
}

void CQarnEntry::Rotate() {
    // The slant turns over inside the same box: the position moves to the box's other
    // bottom corner.
    switch (m_nStyle) {
        // Style 0 at x = 50 occupies 50..60; style 1 at x = 60 also occupies 50..60.
        case 0:
            m_nStyle = 1;
            m_ptP1.x += 10;
            break;
        case 2:
            m_nStyle = 3;
            m_ptP1.x += 10;
            break;
        case 1:
            m_nStyle = 0;
            m_ptP1.x -= 10;
            break;
        // Style 3 and any style outside 0..3 both become 2.
        default:
            m_nStyle = 2;
            m_ptP1.x -= 10;
            break;
    }
}

void CQarnEntry::Mirror() {
    Rotate();
}

void CQarnEntry::MirrorAt(int a) {
    // With a = 100, x = 90 becomes 110. A style 0 slant from (100, y - 10) to (90, y) becomes a
    // style 1 slant from (100, y - 10) to (110, y).
    m_ptP1.x = 2 * a - m_ptP1.x;
    switch (m_nStyle) {
        case 0:
            m_nStyle = 1;
            break;
        case 1:
            m_nStyle = 0;
            break;
        case 2:
            m_nStyle = 3;
            break;
        case 3:
            m_nStyle = 2;
            break;
        default:
            break;
    }
}

std::unique_ptr<CQarnObj> CQarnEntry::Duplicate() {
    return NewQarnObj<CQarnEntry>(*this);
}

std::uint32_t CQarnEntry::HitTestRect(const CRect& rect, int) const {
    return IsCrossArea(GetArea(), rect) ? HITRECT_ALL : 0;
}

int CQarnEntry::HitTest(CPoint pt, int mode) const {
    if (mode & HITMODE_AREA) return PtInArea(pt, GetArea()) ? HIT_BODY : 0;
    // Without area mode, the point is grown to a 4-unit box that must meet the slant itself.
    const CRect box{pt.x - 2, pt.y - 2, pt.x + 2, pt.y + 2};
    return TestRect(box) ? HIT_BODY : 0;
}

int CQarnEntry::HitTestArea(CRect&, CRect&, CRect&, CPoint pt, int, int, int mode) const {
    return HitTest(pt, mode);
}

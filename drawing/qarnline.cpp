/*
 * Holds the geometry and painting shared by the straight-segment kinds. The picked-end bits decide
 * whether the reference point, the area and Move address one end or the whole segment. Move and
 * SetP2 restore the left-to-right and top-to-bottom order of axis-parallel lines. Rect selection
 * classifies the ends by outcode in SegmentTest, and point hits reuse it with a small box.
 * DrawLine is the one painter, steered by each kind's CLineLook.
 */
#include "drawing/qarnline.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "drawing/editorglobals.h"
#include "platform/raster/devicecontext.h"
#include "platform/trace/trace.h"

namespace {

// Exactly one of the two picked-end bits.
int SinglePick(int status) {
    // Both bits set, as in OBJ_SEL_WHOLE, count as no single pick, so callers treat the whole
    // line.
    const int pick = status & (OBJ_PICK_P1 | OBJ_PICK_P2);
    return pick == OBJ_PICK_P1 || pick == OBJ_PICK_P2 ? pick : 0;
}

}  // namespace

CPoint CQarnLine::GetRefPoint() const {
    switch (SinglePick(m_nStatus)) {
        case OBJ_PICK_P1:
            return m_ptP1;
        case OBJ_PICK_P2:
            return m_ptP2;
        default:
            // This is a component-wise minimum, not always an end: (10, 50)-(40, 20) gives (10,
            // 20).
            return CPoint{std::min(m_ptP1.x, m_ptP2.x), std::min(m_ptP1.y, m_ptP2.y)};
    }
}

CRect CQarnLine::GetArea() const {
    CRect r{};
    switch (SinglePick(m_nStatus)) {
        case OBJ_PICK_P1:
            MakeRectFromPoints(m_ptP1, m_ptP1, r);
            break;
        case OBJ_PICK_P2:
            MakeRectFromPoints(m_ptP2, m_ptP2, r);
            break;
        default:
            MakeRectFromPoints(m_ptP1, m_ptP2, r);
            break;
    }
    r.left -= 2;
    r.top -= 2;
    r.right += 2;
    r.bottom += 2;
    return r;
}

bool CQarnLine::IsValid() const {
    return !(m_ptP1.x == m_ptP2.x && m_ptP1.y == m_ptP2.y);
}

bool CQarnLine::Move(CSize d) {
    const bool p1 = (m_nStatus & OBJ_PICK_P1) != 0;
    const bool p2 = (m_nStatus & OBJ_PICK_P2) != 0;
    // With neither bit or both bits set, both ends move. With one bit set, only that end moves.
    if (p1 || !p2) {
        m_ptP1.x += d.cx;
        m_ptP1.y += d.cy;
    }
    if (p2 || !p1) {
        m_ptP2.x += d.cx;
        m_ptP2.y += d.cy;
    }
    // Example: (0, 0)-(50, 0) with P2 picked, moved by (-80, 0). P2 becomes (-30, 0) and the swap
    // makes it P1. The pick bit then moves to P1, so the dragged end stays picked.
    bool swapped = false;
    if (m_ptP1.y == m_ptP2.y && m_ptP1.x > m_ptP2.x) {
        std::swap(m_ptP1.x, m_ptP2.x);
        swapped = true;
    } else if (m_ptP1.x == m_ptP2.x && m_ptP1.y > m_ptP2.y) {
        std::swap(m_ptP1.y, m_ptP2.y);
        swapped = true;
    }
    if (swapped) {
        // The picked flag stays on the same geometric end.
        const int pick = m_nStatus & (OBJ_PICK_P1 | OBJ_PICK_P2);
        int swappedPick = 0;
        if (pick & OBJ_PICK_P1) swappedPick |= OBJ_PICK_P2;
        if (pick & OBJ_PICK_P2) swappedPick |= OBJ_PICK_P1;
        m_nStatus = (m_nStatus & ~(OBJ_PICK_P1 | OBJ_PICK_P2)) | swappedPick;
    }
    return true;
}

void CQarnLine::SetP2(CPoint pt) {
    m_ptP2 = pt;
    if (m_ptP1.y == m_ptP2.y && m_ptP2.x < m_ptP1.x)
        std::swap(m_ptP1.x, m_ptP2.x);
    else if (m_ptP1.x == m_ptP2.x && m_ptP2.y < m_ptP1.y)
        std::swap(m_ptP1.y, m_ptP2.y);
}

int CQarnLine::SegmentTest(CPoint a, CPoint b, const CRect& r) {
    const int c1 = OutCode(a, r);
    const int c2 = OutCode(b, r);
    // Both ends lie beyond the same edge, so the segment cannot reach the rect.
    if (c1 & c2) return TEST_NONE;
    int result = 0;
    // TEST_P1 + TEST_P2 (0xB0000) is not a code of its own, so it becomes TEST_BOTH.
    if (c1 == 0) result += TEST_P1;
    if (c2 == 0) result += TEST_P2;
    if (result) return result == TEST_P1 + TEST_P2 ? TEST_BOTH : result;
    const int c = c1 | c2;
    // Both ends are outside here. c = 5 means one end lies left and one right, both within the
    // rect's rows, so the segment must cross. c = 10 is the same case for above and below.
    if (c == 5 || c == 10) return TEST_CROSS;
    // Crossing points with 64-bit intermediates: the products of two coordinate differences
    // overflow 32 bits for far-apart points. Division truncates toward zero. The divisors
    // cannot be 0: an edge bit in c comes from one end only, so the ends differ there.
    const std::int64_t x1 = a.x, y1 = a.y, x2 = b.x, y2 = b.y;
    // Example: rect (0, 0)-(10, 10), a (-5, 5), b (5, -5), c = 3. At the left edge, y = 5 + 5 ×
    // (-10) / 10 = 0, which is inside the rows, so the result is TEST_CROSS.
    if (c & 1) {
        const std::int64_t y = y1 + (r.left - x1) * (y2 - y1) / (x2 - x1);
        if (r.top <= y && y <= r.bottom) return TEST_CROSS;
    }
    if (c & 4) {
        const std::int64_t y = y1 + (r.right - x1) * (y2 - y1) / (x2 - x1);
        if (r.top <= y && y <= r.bottom) return TEST_CROSS;
    }
    if (c & 2) {
        const std::int64_t x = x1 + (r.top - y1) * (x2 - x1) / (y2 - y1);
        if (r.left <= x && x <= r.right) return TEST_CROSS;
    }
    if (c & 8) {
        const std::int64_t x = x1 + (r.bottom - y1) * (x2 - x1) / (y2 - y1);
        if (r.left <= x && x <= r.right) return TEST_CROSS;
    }
    return TEST_NONE;
}

int CQarnLine::TestRect(const CRect& rect) const {
    return SegmentTest(m_ptP1, m_ptP2, rect);
}

void CQarnLine::MirrorAt(int a) {
    m_ptP1.x = 2 * a - m_ptP1.x;
    m_ptP2.x = 2 * a - m_ptP2.x;
}

std::uint32_t CQarnLine::HitTestRect(const CRect& rect, int) const {
    return (OutCode(m_ptP1, rect) & OutCode(m_ptP2, rect)) ? 0 : HITRECT_ALL;
}

int CQarnLine::HitTest(CPoint pt, int mode) const {
    // The area depends on the pick bits, so with one end picked only that end's area hits.
    // Otherwise, any non-zero code of the segment against a 5 by 5 box around the point counts as
    // a hit.
    if (mode & HITMODE_AREA) return PtInArea(pt, GetArea()) ? HIT_BODY : 0;
    const CRect box{pt.x - 2, pt.y - 2, pt.x + 2, pt.y + 2};
    return TestRect(box) ? HIT_BODY : 0;
}

int CQarnLine::HitTestArea(CRect&, CRect&, CRect&, CPoint pt, int, int, int mode) const {
    return HitTest(pt, mode);
}

void CQarnLine::DrawLine(platform::raster::DeviceContext& dc, DrawMode mode, int mul, int div,
                         const CDrawContext& context, const CLineLook& look) const {
    using namespace platform::raster;
    int x1 = ScaleCoord(m_ptP1.x, mul, div);
    int y1 = ScaleCoord(m_ptP1.y, mul, div);
    int x2 = ScaleCoord(m_ptP2.x, mul, div);
    int y2 = ScaleCoord(m_ptP2.y, mul, div);

    // LineTo leaves out its last pixel, so an axis-parallel line is lengthened by one pixel
    // where the kind asks for it. Tested on the unscaled points, horizontal first (a line of
    // zero length counts as horizontal); slanted lines are never extended.
    const bool horizontal = m_ptP1.y == m_ptP2.y;
    const bool vertical = !horizontal && m_ptP1.x == m_ptP2.x;
    switch (look.extend) {
        case CLineLook::kAlwaysForward:
            if (horizontal) ++x2;
            if (vertical) ++y2;
            break;
        case CLineLook::kForwardWhenThin:
            if (look.width <= 1) {
                if (horizontal) ++x2;
                if (vertical) ++y2;
            }
            break;
        case CLineLook::kOutwardWhenThin:
            if (look.width <= 1) {
                // Example: (10, 0)-(20, 0) at 1:1 draws to x 21. When the scaled ends coincide, x1
                // < x2 is false, so x2 steps back by one instead.
                if (horizontal) x2 += x1 < x2 ? 1 : -1;
                if (vertical) y2 += y1 < y2 ? 1 : -1;
            }
            break;
    }

    ColorRef colour;
    Rop2 rop = Rop2::CopyPen;
    if (mode & DRAW_OTHER_LAYER) {
        colour = RGB(0, 0, 255);
    } else if (mode & DRAW_SCREEN) {
        colour = look.screenColour;
    } else if (mode & DRAW_BLACK) {
        colour = RGB(0, 0, 0);
    } else if (mode & DRAW_XOR) {
        colour = RGB(255, 0, 0);
        rop = Rop2::XorPen;
    } else {
        platform::trace::TraceRaw(std::string("\n不正な描画モード(") + look.className +
                                  "::DrawBody())");
        return;
    }

    // Pen, raster operation and background mode are saved and restored so later drawing on this
    // device context is unaffected. The background mode is restored only when it was changed.
    const Pen previousPen = dc.GetPen();
    const Rop2 previousRop = dc.GetRop2();
    const BkMode previousBk = dc.GetBkMode();
    // A dotted pen is always 1 wide, whatever look.width says.
    dc.SetPen(look.dotted ? Pen{PenStyle::Dot, 1, colour} : Pen::Solid(colour, look.width));
    dc.SetRop2(rop);
    if (look.transparent) dc.SetBkMode(BkMode::Transparent);
    // Pen and mode are set even when the stroke is skipped. A suppressed body is still stroked
    // during a drag draw for kinds whose look asks for it.
    if (!context.m_bSuppressBody || (look.drawWhileDragging && context.m_bDragDraw)) {
        dc.MoveTo(x1, y1);
        dc.LineTo(x2, y2);
    }
    dc.SetRop2(previousRop);
    dc.SetPen(previousPen);
    if (look.transparent) dc.SetBkMode(previousBk);
}

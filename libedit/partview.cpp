/*
 * Shows one part's body, pins and a pin cursor in an off-screen picture, m_Screen, and moves the
 * cursor around the body's four sides. Input handlers update the cursor and the two scroll axes,
 * widen a dirty rectangle kept in device coordinates and ask the host to invalidate the View
 * window; the host then calls Flush, which repaints only that rectangle, shifted by the scroll
 * position. The cursor is a side and a position from 0 to LastPosition(side). m_Notify tells the
 * owner each time the cursor moves.
 */
#include "libedit/partview.h"

#include <algorithm>

#include "platform/raster/devicecontext.h"

using namespace platform::raster;
using libedit::EKey;
using libedit::EScroll;
using libedit::EWindow;

// notify may be empty; MoveCursor tests it before calling.
CPartView::CPartView(libedit::CLibEditHost& host, std::function<void(int)> notify)
    : m_Host(host), m_Notify(std::move(notify)) {}

// --- What is shown -------------------------------------------------------------------------------

void CPartView::SetPartInfo(CPartInfo* part, bool takeHalfGrid) {
    m_pPart = part;
    m_nSide = 0;
    m_nPos = 0;
    m_nBlock = 0;
    // With takeHalfGrid false, or no part, the view keeps its current half-grid setting.
    if (part && takeHalfGrid) m_bHalfGrid = part->m_nHalfPitch != 0;
    const Size total = TotalSize();
    // The totals are set first, the positions then go back to the start, and the client sizes are
    // set again against the new totals.
    m_Scroll[0].SetTotal(total.cx);
    m_Scroll[1].SetTotal(total.cy);
    m_Scroll[0].Reset();
    m_Scroll[1].Reset();
    m_Scroll[0].SetClient(m_Scroll[0].Client());
    m_Scroll[1].SetClient(m_Scroll[1].Client());
    Invalidate();
}

// The flag is written into the part, and the part is reloaded without taking the view's half grid
// from it.
void CPartView::SetPartInfoHalfPitch(CPartInfo* part, int halfPitch) {
    if (part) part->m_nHalfPitch = halfPitch;
    SetPartInfo(part, false);
}

int CPartView::BodyX() const {
    // The stored size is clamped to 0..kMaxViewGrid, so a negative or huge value cannot make the
    // view's totals overflow.
    return m_pPart ? std::clamp(m_pPart->m_nX, 0, kMaxViewGrid) : 0;
}

int CPartView::BodyY() const {
    return m_pPart ? std::clamp(m_pPart->m_nY, 0, kMaxViewGrid) : 0;
}

Size CPartView::TotalSize() const {
    if (!m_pPart) return {0, 0};
    // The 121 units beyond the body hold the margins, where the cursor boxes lie at 10 and at
    // kGrid times the body size plus 110, each reaching 5 further.
    return {kGrid * BodyX() + 121, kGrid * BodyY() + 121};
}

int CPartView::LastPosition(int side) const {
    const int steps = (side == CPinInfo::kTop || side == CPinInfo::kBottom) ? BodyX() : BodyY();
    // Example: a body 4 steps wide gives top positions 0 to 4, or 0 to 8 with the half grid.
    return m_bHalfGrid ? 2 * steps : steps;
}

void CPartView::SetPinCursor(int side, int pos) {
    if (!m_pPart) {
        m_nSide = 0;
        m_nPos = 0;
        return;
    }
    // A request out of range leaves the cursor as it was, with no repaint and no notification.
    if (side < 0 || side > 3 || pos < 0 || pos > LastPosition(side)) return;
    m_nSide = side;
    m_nPos = pos;
}

void CPartView::GetPinCursor(int& side, int& pos) const {
    side = m_pPart ? m_nSide : 0;
    pos = m_pPart ? m_nPos : 0;
}

void CPartView::SetBlock(int block) {
    if (!m_pPart || block < 0 || block >= m_pPart->m_nBlocks) return;
    m_nBlock = block;
    Invalidate();
}

// The whole view is repainted; the side and position are not used.
void CPartView::InvalidatePin(int /*side*/, int /*pos*/) {
    if (m_pPart) Invalidate();
}

void CPartView::Invalidate() {
    m_Dirty = m_Screen.Bounds();
    m_Host.Invalidate(EWindow::View);
}

void CPartView::InvalidateLogical(const Rect& logical) {
    // Logical to device coordinates by subtracting the scroll position; any part outside the
    // screen is dropped.
    const Rect device =
        logical.Offset(-m_Scroll[0].Pos(), -m_Scroll[1].Pos()).Intersect(m_Screen.Bounds());
    if (device.IsEmpty()) return;
    if (m_Dirty.IsEmpty()) {
        m_Dirty = device;
    } else {
        // The new area joins the pending one as their bounding box, so one Flush covers both.
        m_Dirty = {std::min(m_Dirty.left, device.left), std::min(m_Dirty.top, device.top),
                   std::max(m_Dirty.right, device.right), std::max(m_Dirty.bottom, device.bottom)};
    }
    m_Host.Invalidate(EWindow::View);
}

// --- Input ---------------------------------------------------------------------------------------

void CPartView::OnSize(int width, int height) {
    // Negative sizes give an empty picture, while the scroll axes receive the raw values.
    m_Screen.Resize(std::max(0, width), std::max(0, height), kWhite);
    m_Scroll[0].SetClient(width);
    m_Scroll[1].SetClient(height);
    Invalidate();
}

void CPartView::OnScroll(bool horizontal, EScroll code, int thumb) {
    m_Host.SetFocus(EWindow::View);
    libedit::CScrollAxis& axis = m_Scroll[horizontal ? 0 : 1];
    // A repaint is requested only when the axis actually moved.
    if (axis.ScrollTo(axis.Requested(code, thumb))) Invalidate();
}

void CPartView::OnSetFocus() {
    m_bFocus = true;
    // Only the cursor box is redrawn, because its fill depends on focus.
    if (m_pPart) InvalidateLogical(CursorRect());
}

void CPartView::OnKillFocus() {
    m_bFocus = false;
    if (m_pPart) InvalidateLogical(CursorRect());
}

void CPartView::MoveCursor(int side, int pos) {
    // The old box is marked dirty before the side and position change and the new box after, since
    // CursorRect reads them; both places get repainted.
    InvalidateLogical(CursorRect());
    m_nSide = side;
    m_nPos = pos;
    InvalidateLogical(CursorRect());
    EnsureCursorVisible(side, pos);
    if (m_Notify) m_Notify(kNotifyCursorMoved);
}

void CPartView::OnLButtonDown(int x, int y) {
    m_Host.SetFocus(EWindow::View);
    if (!m_pPart) return;
    // Window to logical coordinates by adding the scroll position.
    auto hit = HitTestPosition(x + m_Scroll[0].Pos(), y + m_Scroll[1].Pos());
    // A click off every position, or on the cursor itself, changes nothing and sends no
    // notification.
    if (!hit || (hit->side == m_nSide && hit->pos == m_nPos)) return;
    MoveCursor(hit->side, hit->pos);
}

bool CPartView::OnKeyDown(EKey key) {
    // Other keys return false for the caller to handle; arrow keys are consumed even when no part
    // is shown.
    if (key != EKey::Left && key != EKey::Up && key != EKey::Right && key != EKey::Down)
        return false;
    if (!m_pPart) return true;
    const int lastX = LastPosition(CPinInfo::kTop);
    const int lastY = LastPosition(CPinInfo::kLeft);
    const int s = m_nSide;
    const int p = m_nPos;
    int ns = s;
    int np = p;
    const bool horizontalSide = s == CPinInfo::kTop || s == CPinInfo::kBottom;
    switch (key) {
        case EKey::Left:
            // The cursor travels around the body and turns at the corners.
            if (horizontalSide) {
                if (p > 0) {
                    np = p - 1;
                } else {
                    ns = CPinInfo::kLeft;
                    np = s == CPinInfo::kTop ? 0 : lastY;
                }
            } else if (s == CPinInfo::kRight) {
                ns = CPinInfo::kLeft;
            }
            break;
        case EKey::Up:
            if (!horizontalSide) {
                if (p > 0) {
                    np = p - 1;
                } else {
                    ns = CPinInfo::kTop;
                    np = s == CPinInfo::kLeft ? 0 : lastX;
                }
            } else if (s == CPinInfo::kBottom) {
                ns = CPinInfo::kTop;
            }
            break;
        case EKey::Right:
            if (horizontalSide) {
                if (p < lastX) {
                    np = p + 1;
                } else {
                    ns = CPinInfo::kRight;
                    np = s == CPinInfo::kTop ? 0 : lastY;
                }
            } else if (s == CPinInfo::kLeft) {
                ns = CPinInfo::kRight;
            }
            break;
        default:  // Down
            if (!horizontalSide) {
                if (p < lastY) {
                    np = p + 1;
                } else {
                    ns = CPinInfo::kBottom;
                    np = s == CPinInfo::kLeft ? 0 : lastX;
                }
            } else if (s == CPinInfo::kTop) {
                ns = CPinInfo::kBottom;
            }
            break;
    }
    // Only an actual move repaints and notifies.
    if (ns != s || np != p) MoveCursor(ns, np);
    return true;
}

std::optional<CPartView::SPosition> CPartView::HitTestPosition(int x, int y) const {
    if (!m_pPart) return std::nullopt;
    // 64-bit so kGrid times the body size cannot overflow.
    const long long rightEdge = kOrigin + static_cast<long long>(kGrid) * BodyX();
    const long long bottomEdge = kOrigin + static_cast<long long>(kGrid) * BodyY();
    // The position nearest to a coordinate along a side: ticks lie `step` apart from 60, and
    // each tick takes the points up to half a step either way (the division truncates toward
    // zero, so position 0 also takes a few points before the corner).
    const int step = Step();
    // Were the step 10, v = 64 gives (8 + 10) / 20 = 0 and v = 65 gives (10 + 10) / 20 = 1.
    auto along = [step](int v) { return (2 * (v - kOrigin) + step) / (2 * step); };
    auto result = [&](int side, int pos) -> std::optional<SPosition> {
        if (pos < 0 || pos > LastPosition(side)) return std::nullopt;
        return SPosition{side, pos};
    };
    // Each side has a 9-unit band outside the body; the left band is tested first, then the top,
    // so a point in two bands belongs to the earlier side.
    if (x >= 46 && x <= 54) return result(CPinInfo::kLeft, along(y));
    if (y >= 46 && y <= 54) return result(CPinInfo::kTop, along(x));
    if (x >= rightEdge + 6 && x <= rightEdge + 14) return result(CPinInfo::kRight, along(y));
    if (y >= bottomEdge + 6 && y <= bottomEdge + 14) return result(CPinInfo::kBottom, along(x));
    return std::nullopt;
}

void CPartView::ScrollTo(int x, int y) {
    // Negative targets become 0.
    m_Scroll[0].SetPos(std::max(0, x));
    m_Scroll[1].SetPos(std::max(0, y));
    Invalidate();
}

void CPartView::EnsureCursorVisible(int side, int pos) {
    // Example along a side: v = 100, scroll 0, client 150; 160 exceeds 130, so the target is 100 +
    // 80 - 150 = 30, which puts the pin point 20 units above the window's lower edge.
    const int v = pos * Step();
    const Size total = TotalSize();
    const int sx = m_Scroll[0].Pos();
    const int sy = m_Scroll[1].Pos();
    const int cw = m_Scroll[0].Client();
    const int ch = m_Scroll[1].Client();
    // Along the side: keep the pin point 20 units inside the window.
    auto along = [v](int scroll, int client) {
        if (v + 60 < scroll + 20) return v + 40;
        if (v + 60 > scroll - 20 + client) return v + 80 - client;
        return scroll;
    };
    int tx;
    int ty;
    if (side == CPinInfo::kLeft || side == CPinInfo::kRight) {
        // Across the side the view jumps to the very start, or to total minus client for the right
        // and bottom sides.
        tx = side == CPinInfo::kLeft ? 0 : total.cx - cw;
        ty = along(sy, ch);
    } else {
        ty = side == CPinInfo::kTop ? 0 : total.cy - ch;
        tx = along(sx, cw);
    }
    // Nothing is repainted when the view is already in place.
    if (tx == sx && ty == sy) return;
    ScrollTo(tx, ty);
}

Point CPartView::PinAnchor(const CPinInfo& pin) const {
    // The step comes from the part's stored half-pitch flag, not from Step().
    const int step = m_pPart && m_pPart->m_nHalfPitch != 0 ? kHalfGrid : kGrid;
    const int along = kOrigin + pin.m_nPos * step;
    switch (pin.m_nLTRB) {
        case CPinInfo::kTop:
            return {along, kOrigin};
        case CPinInfo::kRight:
            return {kOrigin + kGrid * BodyX(), along};
        case CPinInfo::kBottom:
            return {along, kOrigin + kGrid * BodyY()};
        default:
            return {kOrigin, along};
    }
}

Rect CPartView::CursorRect() const {
    // The box centre lies 50 units outside the body's edge, given ticks that start at 60.
    const int along = kOrigin + m_nPos * Step();
    Point c;
    switch (m_nSide) {
        case CPinInfo::kTop:
            c = {along, 10};
            break;
        case CPinInfo::kRight:
            c = {kGrid * BodyX() + 110, along};
            break;
        case CPinInfo::kBottom:
            c = {along, kGrid * BodyY() + 110};
            break;
        default:
            c = {10, along};
            break;
    }
    // A 9 by 9 box around the centre: from 4 before it to 5 after.
    return {c.x - 4, c.y - 4, c.x + 5, c.y + 5};
}

// --- Painting ------------------------------------------------------------------------------------

void CPartView::Flush() {
    const Rect dirty = m_Dirty.Intersect(m_Screen.Bounds());
    // The pending area is cleared before painting, so an empty one costs nothing and a request
    // made later starts fresh.
    m_Dirty = {};
    if (dirty.IsEmpty()) return;
    DeviceContext dc(m_Screen);
    dc.SetClipRect(dirty);
    dc.FillSolidRect(dirty, kWhite);
    const Point origin{m_Scroll[0].Pos(), m_Scroll[1].Pos()};
    dc.SetWindowOrigin(origin);
    // With the window origin set, Paint draws in logical coordinates; the dirty area is shifted to
    // logical coordinates for the tick and pin drawing.
    Paint(dc, dirty.Offset(origin.x, origin.y));
}

void CPartView::Paint(DeviceContext& dc, const Rect& paint) const {
    // Without a part the dirty area stays white from the fill.
    if (!m_pPart) return;
    DrawTicks(dc, &paint);
    DrawBody(dc);
    // Drawn last, the cursor lies on top of ticks, body and pins.
    for (const auto& pin : m_pPart->m_Pins) DrawPin(dc, &paint, pin.get());
    DrawCursor(dc);
}

void CPartView::DrawCursor(DeviceContext& dc) const {
    const DCState saved = dc.SaveState();
    const ColorRef blue = RGB(0, 0, 255);
    dc.SetPen(Pen::Solid(blue));
    // Solid blue with focus, white inside a blue frame without.
    dc.SetBrush(Brush::Solid(m_bFocus ? blue : kWhite));
    dc.SetRop2(Rop2::CopyPen);
    dc.Rectangle(CursorRect());
    dc.RestoreState(saved);
}

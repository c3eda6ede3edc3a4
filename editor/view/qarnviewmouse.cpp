// Mouse input of the editing view: moves (panning, moves of the floating data and of a part's
// texts, the rubber band, line and marker previews), edge auto-scroll, the right-button grab
// that pans, and wheel zoom. The left button is in qarnviewclick.cpp.
//
// Every handler converts the client point through the scroll position and the zoom into
// drawing units, erases the cross cursor first and draws it again last, so that it never
// stays behind at an old place.
//
// The window's own mouse grab while a button is held keeps the moves coming during drags and
// at the window edge; m_capture.m_bCapture is the view's record of an operation in progress.
#include <cstdlib>

#include "drawing/qarndoc.h"
#include "editor/view/qarnview.h"
#include "parts/qarnpart.h"

namespace {

using platform::raster::DeviceContext;

// Wheel rotation of one zoom step.
constexpr int kWheelStep = 120;
// The right button held this long starts panning (ms).
constexpr int kPanHoldMs = 300;
// The floating image is drawn again this long after the last move step (ms).
constexpr int kRedrawMs = 150;
// The next auto-scroll step comes after this long (ms).
constexpr int kAutoScrollMs = 100;
// The edge band (pixels) where a drag scrolls, and the smallest client size that scrolls.
constexpr int kEdgeBand = 2;
constexpr int kMinAutoScrollClient = 40;
// The elbow of a wire or bus is decided by the first move farther than this from the start
// (units) in either axis, and undecided again within it in both.
constexpr int kElbowDistance = 10;

// Text moves of a single floating part: the text-only XOR drawing of the name or reference.
constexpr DrawMode kNameTextXor = 0x2000004u;
constexpr DrawMode kRefTextXor = 0x4000004u;

}  // namespace

// --- Conversions and small helpers ---------------------------------------------------------------

CPoint CQarnView::ClientToDevice(CPoint client) const {
    return {client.x + m_zoom.m_ptScroll.x, client.y + m_zoom.m_ptScroll.y};
}

CPoint CQarnView::ClientToUnits(CPoint client) const {
    CPoint pt = ClientToDevice(client);
    DevToLogPoint(pt);
    return pt;
}

CPoint CQarnView::UnitsToClient(CPoint units) const {
    LogToDevPoint(units);
    return {units.x - m_zoom.m_ptScroll.x, units.y - m_zoom.m_ptScroll.y};
}

bool CQarnView::IsInClient(CPoint client) const {
    // Borders count as inside.
    const CSize size = GetClientSize();
    return client.x >= 0 && client.x <= size.cx && client.y >= 0 && client.y <= size.cy;
}

void CQarnView::ShowCursorPos() {
    m_host.SetStatusPosition(m_pointer.m_ptCursor);
}

void CQarnView::PostMouseMove() {
    const CPoint pointer = m_host.GetPointerPos();
    m_host.Post([this, pointer] { OnMouseMove(pointer, m_pointer.m_nLastMouseKeys); });
}

void CQarnView::UpdateCursorShape() {
    const bool onFloating =
        m_capture.m_nMoveMode != 0 || m_doc.IsOnTmpData(m_pointer.m_ptCursor) != 0;
    if (m_capture.m_bRightDown && m_capture.m_bScrollHandMode) {
        m_host.SetCursorShape(EViewCursor::Hand);
    } else if (!m_options.m_bUseCrossCursor) {
        m_host.SetCursorShape(onFloating ? EViewCursor::ArrowMove : EViewCursor::Arrow);
    } else {
        CSize sheet;
        m_doc.GetSheetSize(&sheet);
        if (m_pointer.m_ptCursor.x > sheet.cx || m_pointer.m_ptCursor.y > sheet.cy)
            m_host.SetCursorShape(EViewCursor::Arrow);
        else
            m_host.SetCursorShape(onFloating ? EViewCursor::Move : EViewCursor::None);
    }
}

// --- Moves -------------------------------------------------------------------------------------

void CQarnView::OnMouseMove(CPoint point, unsigned keys) {
    m_pointer.m_nLastMouseKeys = keys;
    // The page dialog redraws the floating objects when the mouse moved since its last choice.
    m_options.m_bMouseMoved = true;
    // Until the auto-scroll timer fires, moves are dropped: it paces the scrolling.
    if (m_capture.m_bTimerAutoScroll) return;
    {
        CClientDC dc(*this);
        TakeMovePoint(dc, point);
        if (!m_capture.m_bRubberBand && !m_capture.IsPanning()) DrawCrossCursor(dc, true);
        UpdateCursorShape();
        FollowPointer(dc);
    }
    AutoScrollWhileHeld(keys);
}

void CQarnView::TakeMovePoint(DeviceContext& dc, CPoint point) {
    m_pointer.m_ptMouse = point;
    DrawCrossCursor(dc, false);
    m_pointer.m_ptCursor = ClientToUnits(point);
    ShowCursorPos();
}

void CQarnView::FollowPointer(DeviceContext& dc) {
    // The first that applies; a right button held without grab mode does nothing.
    if (m_capture.m_bRightDown) {
        if (m_capture.m_bScrollHandMode) PanToPointer();
    } else if (m_capture.MovesText()) {
        MoveFloatingText(dc);
    } else if (m_capture.m_nMoveMode & 1) {
        MoveFloating(dc);
    } else if (m_capture.m_bRubberBand) {
        StretchRubberBand(dc);
    } else if (m_capture.m_bCapture && m_tool.DrawsLines()) {
        StretchLine(dc);
    } else if (m_tool.PlacesMarker()) {
        MoveMarker(dc);
    }
}

void CQarnView::PanToPointer() {
    // The grabbed sheet point comes back under the pointer.
    CSize offset{m_capture.m_ptAnchor.x - m_pointer.m_ptCursor.x,
                 m_capture.m_ptAnchor.y - m_pointer.m_ptCursor.y};
    LogToDevSize(offset);
    if (OnScrollBy(offset, true)) Flush();
}

void CQarnView::MoveFloatingText(DeviceContext& dc) {
    // A text of the single floating part follows the cursor, not snapped.
    auto* part = dynamic_cast<CQarnPart*>(m_doc.GetTmpObj());
    if (!part) return;
    const bool name = (m_capture.m_nMoveMode & 2) != 0;
    const DrawMode mode = name ? kNameTextXor : kRefTextXor;
    part->Draw(dc, mode, m_zoom.m_nZoomMul, m_zoom.m_nZoomDiv, nullptr, DrawContext());
    DrawSelectFrame(dc, &m_doc, false);
    const CSize offset{m_pointer.m_ptCursor.x - m_capture.m_ptAnchor.x,
                       m_pointer.m_ptCursor.y - m_capture.m_ptAnchor.y};
    if (name)
        part->MoveNameText(offset);
    else
        part->MoveRefText(offset);
    m_doc.SetTmpModified();
    part->Draw(dc, mode, m_zoom.m_nZoomMul, m_zoom.m_nZoomDiv, nullptr, DrawContext());
    DrawSelectFrame(dc, &m_doc, true);
    m_capture.m_ptAnchor = m_pointer.m_ptCursor;
}

void CQarnView::MoveFloating(DeviceContext& dc) {
    const CPoint origin = m_doc.GetTmpOrigin();
    CPoint target = origin + (m_pointer.m_ptCursor - m_capture.m_ptAnchor);
    SnapToGrid(target);
    if (target == origin) return;
    // The frame follows at once; the image comes back when the moves pause.
    DrawTmp(dc, &m_doc, DRAW_XOR, false);
    DrawSelectFrame(dc, &m_doc, false);
    const CPoint offset = target - origin;
    m_doc.MoveTmpData(offset);
    if (m_timers.SetTimer(TIMER_REDRAW, kRedrawMs)) {
        m_capture.m_bTimerRedraw = true;
    } else {
        m_capture.m_bTimerRedraw = false;
        DrawTmp(dc, &m_doc, DRAW_XOR, true);
    }
    DrawSelectFrame(dc, &m_doc, true);
    m_capture.m_ptAnchor = m_capture.m_ptAnchor + offset;
}

void CQarnView::StretchRubberBand(DeviceContext& dc) {
    DrawRubberBand(dc, false);
    m_capture.m_ptCurrent = m_pointer.m_ptCursor;
    DrawRubberBand(dc, true);
}

void CQarnView::StretchLine(DeviceContext& dc) {
    CPoint p = m_pointer.m_ptCursor;
    SnapToGrid(p);
    if (p == m_capture.m_ptCurrent) return;
    DrawLinePreview(dc, false);
    m_capture.m_ptCurrent = p;
    if (m_tool.DrawsElbows()) DecideElbow();
    DrawLinePreview(dc, true);
}

void CQarnView::DecideElbow() {
    const int dx = std::abs(m_capture.m_ptCurrent.x - m_capture.m_ptAnchor.x);
    const int dy = std::abs(m_capture.m_ptCurrent.y - m_capture.m_ptAnchor.y);
    // The elbow follows the first movement of more than 9 units away from the start, and may
    // change again only after coming back within 10 units. After a refused wire it keeps the
    // refused wire's direction.
    if (m_capture.m_bElbowFixed && dx < kElbowDistance && dy < kElbowDistance)
        m_capture.m_bElbowFixed = false;
    if (m_capture.m_bElbowFixed) return;
    m_capture.m_bHorzFirst = m_options.m_bWireRefused ? m_options.m_bRefusedHorzFirst : dy < dx;
    if (dx >= kElbowDistance || dy >= kElbowDistance) m_capture.m_bElbowFixed = true;
}

void CQarnView::MoveMarker(DeviceContext& dc) {
    CPoint p = m_pointer.m_ptCursor;
    SnapToGrid(p);
    if (p == m_tool.m_ptMarker) return;
    DrawLinePreview(dc, false);
    m_tool.m_ptMarker = p;
    DrawLinePreview(dc, true);
}

void CQarnView::AutoScrollWhileHeld(unsigned keys) {
    // While a drag holds the button (or Shift holds the emulated one).
    const bool held = (keys & (MOUSEKEY_LEFT | MOUSEKEY_SHIFT)) != 0 || m_pointer.m_bShiftButton;
    if (!m_capture.m_bCapture || !held) return;
    if (const int dir = GetAutoScrollDir()) AutoScroll(dir);
}

int CQarnView::GetAutoScrollDir() const {
    if (m_capture.m_nMoveMode & (2 | 4)) return 0;
    const CSize client = GetClientSize();
    if (client.cx < kMinAutoScrollClient || client.cy < kMinAutoScrollClient) return 0;
    CSize sheet;
    m_doc.GetSheetSize(&sheet);
    const CPoint topLeft = ClientToUnits({0, 0});
    const CPoint bottomRight = ClientToUnits({client.cx, client.cy});
    int dir = 0;
    if (m_pointer.m_ptMouse.x < kEdgeBand && topLeft.x > 0) dir |= 1;
    if (m_pointer.m_ptMouse.y < kEdgeBand && topLeft.y > 0) dir |= 2;
    if (m_pointer.m_ptMouse.x > client.cx - kEdgeBand && bottomRight.x < sheet.cx - 1) dir |= 4;
    if (m_pointer.m_ptMouse.y > client.cy - kEdgeBand && bottomRight.y < sheet.cy - 1) dir |= 8;
    return dir;
}

void CQarnView::ScrollLine(int dir) {
    CSize step{};
    if (dir & 1)
        step.cx = -m_zoom.m_sizeLine.cx;
    else if (dir & 4)
        step.cx = m_zoom.m_sizeLine.cx;
    else if (dir & 2)
        step.cy = -m_zoom.m_sizeLine.cy;
    else if (dir & 8)
        step.cy = m_zoom.m_sizeLine.cy;
    OnScrollBy(step, true);
}

void CQarnView::AutoScroll(int dir) {
    const bool armed = m_timers.SetTimer(TIMER_AUTOSCROLL, kAutoScrollMs);
    // One step, for the first edge in the order left, right, top, bottom.
    if (dir & 1)
        ScrollLine(1);
    else if (dir & 4)
        ScrollLine(4);
    else if (dir & 2)
        ScrollLine(2);
    else if (dir & 8)
        ScrollLine(8);
    if (armed)
        m_capture.m_bTimerAutoScroll = true;
    else
        PostMouseMove();
}

// --- Right button and wheel ----------------------------------------------------------------------

void CQarnView::OnRButtonDown(CPoint point, unsigned keys) {
    m_pointer.m_nLastMouseKeys = keys;
    if (m_capture.m_bRightDown || m_pointer.m_bShiftButton) return;
    CClientDC dc(*this);
    DrawCrossCursor(dc, false);
    m_pointer.m_ptCursor = ClientToUnits(point);
    ShowCursorPos();
    if (m_capture.m_bCapture) {
        // The operation in progress ends: a move stops, a rubber band selects, a line being
        // drawn is dropped.
        StopAutoScroll();
        if (!EndDrag(dc) && m_tool.DrawsLines()) DrawLinePreview(dc, false);
        m_capture.m_bCapture = false;
    }
    // A grab: held for the pan-hold time it pans.
    m_capture.m_bRightDown = true;
    m_capture.m_bScrollHandMode = false;
    m_pointer.m_ptMouse = point;
    m_pointer.m_ptCursor = ClientToUnits(point);
    m_capture.m_bCapture = true;
    m_capture.m_ptAnchor = m_capture.m_ptCurrent = m_pointer.m_ptCursor;
    if (m_timers.SetTimer(TIMER_PANHOLD, kPanHoldMs)) m_capture.m_bTimerPanHold = true;
    DrawCrossCursor(dc, true);
}

void CQarnView::OnRButtonUp(CPoint point, unsigned keys) {
    m_pointer.m_nLastMouseKeys = keys;
    if (m_capture.m_bRightDown) {
        if (m_capture.m_bTimerPanHold) {
            m_timers.KillTimer(TIMER_PANHOLD);
            m_capture.m_bTimerPanHold = false;
        }
        m_capture.m_bRightDown = false;
        m_capture.m_bCapture = false;
    }
    // The menu comes with the release, so that a press held for panning shows none.
    OnContextMenu(point);
}

void CQarnView::OnContextMenu(CPoint point) {
    if (m_tool.DrawsLines() || m_capture.m_bCapture) return;
    if (m_capture.m_bScrollHandMode) {
        // A grab just ended.
        m_capture.m_bScrollHandMode = false;
        return;
    }
    m_host.ShowContextMenu(point);
}

bool CQarnView::OnMouseWheel(int delta) {
    if (RefusedByConflict()) return false;
    m_pointer.m_nWheelDelta += static_cast<short>(delta);
    bool zoomed = false;
    while (m_pointer.m_nWheelDelta >= kWheelStep) {
        m_pointer.m_nWheelDelta -= kWheelStep;
        OnKeyDown(VIEWKEY_PAGEUP, false, false);
        zoomed = true;
    }
    while (m_pointer.m_nWheelDelta <= -kWheelStep) {
        m_pointer.m_nWheelDelta += kWheelStep;
        OnKeyDown(VIEWKEY_PAGEDOWN, false, false);
        zoomed = true;
    }
    return zoomed;
}

// Mouse input of the editing view: selection by point and area, moves of the floating data
// and of a part's texts, line drawing with its elbow, placement clicks, the right-button grab
// that pans, edge auto-scroll and wheel zoom.
//
// Every handler converts the client point through the scroll position and the zoom into
// drawing units, erases the cross cursor first and draws it again last, so that it never
// stays behind at an old place.
//
// The window's own mouse grab while a button is held keeps the moves coming during drags and
// at the window edge; m_bCapture is the view's record of an operation in progress.
#include <cstdlib>

#include "drawing/editorglobals.h"
#include "drawing/qarndoc.h"
#include "editor/view/placementmemory.h"
#include "editor/view/qarnview.h"
#include "editor/view/viewglobals.h"
#include "editor/view/waitcursor.h"
#include "parts/qarnpart.h"

namespace {

// Wheel rotation of one zoom step.
constexpr int kWheelStep = 120;
// The right button held this long starts panning (ms).
constexpr int kPanHoldMs = 300;
// The floating image is drawn again this long after the last move step (ms).
constexpr int kRedrawMs = 150;
// The next auto-scroll step comes after this long (ms).
constexpr int kAutoScrollMs = 100;
// A rubber band smaller than this in both axes (units) is a point selection.
constexpr int kPointSelection = 6;
// Placement clicks must keep this far (units) from the sheet's edges.
constexpr int kSheetMargin = 10;
// The edge band (pixels) where a drag scrolls, and the smallest client size that scrolls.
constexpr int kEdgeBand = 2;
constexpr int kMinAutoScrollClient = 40;

// Text moves of a single floating part: the text-only XOR drawing of the name or reference.
constexpr DrawMode kNameTextXor = 0x2000004u;
constexpr DrawMode kRefTextXor = 0x4000004u;

}  // namespace

// --- Conversions and small helpers ---------------------------------------------------------------

CPoint CQarnView::ClientToDevice(CPoint client) const {
    return {client.x + m_ptScroll.x, client.y + m_ptScroll.y};
}

CPoint CQarnView::ClientToUnits(CPoint client) const {
    CPoint pt = ClientToDevice(client);
    DevToLogPoint(pt);
    return pt;
}

CPoint CQarnView::UnitsToClient(CPoint units) const {
    LogToDevPoint(units);
    return {units.x - m_ptScroll.x, units.y - m_ptScroll.y};
}

bool CQarnView::IsInClient(CPoint client) const {
    // Borders count as inside.
    const CSize size = GetClientSize();
    return client.x >= 0 && client.x <= size.cx && client.y >= 0 && client.y <= size.cy;
}

void CQarnView::ShowCursorPos() {
    m_host.SetStatusPosition(m_ptCursor);
}

void CQarnView::PostMouseMove() {
    const CPoint pointer = m_host.GetPointerPos();
    m_host.Post([this, pointer] { OnMouseMove(pointer, m_nLastMouseKeys); });
}

void CQarnView::UpdateCursorShape() {
    const bool onFloating = m_nMoveMode != 0 || m_doc.IsOnTmpData(m_ptCursor) != 0;
    if (m_bRightDown && m_bScrollHandMode) {
        m_host.SetCursorShape(EViewCursor::Hand);
    } else if (!g_bUseCrossCursor) {
        m_host.SetCursorShape(onFloating ? EViewCursor::ArrowMove : EViewCursor::Arrow);
    } else {
        CSize sheet;
        m_doc.GetSheetSize(&sheet);
        if (m_ptCursor.x > sheet.cx || m_ptCursor.y > sheet.cy)
            m_host.SetCursorShape(EViewCursor::Arrow);
        else
            m_host.SetCursorShape(onFloating ? EViewCursor::Move : EViewCursor::None);
    }
}

// --- Moves -------------------------------------------------------------------------------------

void CQarnView::OnMouseMove(CPoint point, unsigned keys) {
    m_nLastMouseKeys = keys;
    g_bMouseMoved = true;
    // Until the auto-scroll timer fires, moves are dropped: it paces the scrolling.
    if (m_bTimerAutoScroll) return;

    m_ptMouse = point;
    {
        CClientDC dc(*this);
        DrawCrossCursor(dc, false);
        m_ptCursor = ClientToUnits(point);
        ShowCursorPos();
        const bool panning = m_bRightDown && m_bScrollHandMode;
        if (!m_bRubberBand && !panning) DrawCrossCursor(dc, true);
        UpdateCursorShape();

        if (m_bRightDown) {
            if (m_bScrollHandMode) {
                // The grabbed sheet point comes back under the pointer.
                CSize offset{m_ptAnchor.x - m_ptCursor.x, m_ptAnchor.y - m_ptCursor.y};
                LogToDevSize(offset);
                if (OnScrollBy(offset, true)) Flush();
            }
        } else if (m_nMoveMode & (2 | 4)) {
            // A text of the single floating part follows the cursor, not snapped.
            if (auto* part = dynamic_cast<CQarnPart*>(m_doc.GetTmpObj())) {
                const bool name = (m_nMoveMode & 2) != 0;
                const DrawMode mode = name ? kNameTextXor : kRefTextXor;
                part->Draw(dc, mode, m_nZoomMul, m_nZoomDiv, nullptr, DrawContext());
                DrawSelectFrame(dc, &m_doc, false);
                const CSize offset{m_ptCursor.x - m_ptAnchor.x, m_ptCursor.y - m_ptAnchor.y};
                if (name)
                    part->MoveNameText(offset);
                else
                    part->MoveRefText(offset);
                m_doc.SetTmpModified();
                part->Draw(dc, mode, m_nZoomMul, m_nZoomDiv, nullptr, DrawContext());
                DrawSelectFrame(dc, &m_doc, true);
                m_ptAnchor = m_ptCursor;
            }
        } else if (m_nMoveMode & 1) {
            const CPoint origin = m_doc.GetTmpOrigin();
            CPoint target = origin + (m_ptCursor - m_ptAnchor);
            SnapToGrid(target);
            if (target != origin) {
                // The frame follows at once; the image comes back when the moves pause.
                DrawTmp(dc, &m_doc, DRAW_XOR, false);
                DrawSelectFrame(dc, &m_doc, false);
                const CPoint offset = target - origin;
                m_doc.MoveTmpData(offset);
                if (m_timers.SetTimer(TIMER_REDRAW, kRedrawMs)) {
                    m_bTimerRedraw = true;
                } else {
                    m_bTimerRedraw = false;
                    DrawTmp(dc, &m_doc, DRAW_XOR, true);
                }
                DrawSelectFrame(dc, &m_doc, true);
                m_ptAnchor = m_ptAnchor + offset;
            }
        } else if (m_bRubberBand) {
            DrawRubberBand(dc, false);
            m_ptCurrent = m_ptCursor;
            DrawRubberBand(dc, true);
        } else if (m_bCapture && IsLineTool(m_nTool)) {
            CPoint p = m_ptCursor;
            SnapToGrid(p);
            if (p != m_ptCurrent) {
                DrawLinePreview(dc, false);
                m_ptCurrent = p;
                if (m_nTool == ID_TOOL_WIRE || m_nTool == ID_TOOL_BUS) {
                    const int dx = std::abs(p.x - m_ptAnchor.x);
                    const int dy = std::abs(p.y - m_ptAnchor.y);
                    // The elbow follows the first movement of more than 9 units away from the
                    // start, and may change again only after coming back within 10 units.
                    if (m_bElbowFixed && dx < 10 && dy < 10) m_bElbowFixed = false;
                    if (!m_bElbowFixed) {
                        m_bHorzFirst =
                            g_Placement.m_bWireRefused ? g_Placement.m_bRefusedHorzFirst : dy < dx;
                        if (dx > 9 || dy > 9) m_bElbowFixed = true;
                    }
                }
                DrawLinePreview(dc, true);
            }
        } else if (IsMarkerTool(m_nTool)) {
            CPoint p = m_ptCursor;
            SnapToGrid(p);
            if (p != m_ptMarker) {
                DrawLinePreview(dc, false);
                m_ptMarker = p;
                DrawLinePreview(dc, true);
            }
        }
    }

    // Edge auto-scroll while a drag holds the button (or Shift holds the emulated one).
    const bool held = (keys & (MOUSEKEY_LEFT | MOUSEKEY_SHIFT)) != 0 || m_bShiftButton;
    if (m_bCapture && held) {
        if (const int dir = GetAutoScrollDir()) AutoScroll(dir);
    }
}

int CQarnView::GetAutoScrollDir() const {
    if (m_nMoveMode & (2 | 4)) return 0;
    const CSize client = GetClientSize();
    if (client.cx < kMinAutoScrollClient || client.cy < kMinAutoScrollClient) return 0;
    CSize sheet;
    m_doc.GetSheetSize(&sheet);
    const CPoint topLeft = ClientToUnits({0, 0});
    const CPoint bottomRight = ClientToUnits({client.cx, client.cy});
    int dir = 0;
    if (m_ptMouse.x < kEdgeBand && topLeft.x > 0) dir |= 1;
    if (m_ptMouse.y < kEdgeBand && topLeft.y > 0) dir |= 2;
    if (m_ptMouse.x > client.cx - kEdgeBand && bottomRight.x < sheet.cx - 1) dir |= 4;
    if (m_ptMouse.y > client.cy - kEdgeBand && bottomRight.y < sheet.cy - 1) dir |= 8;
    return dir;
}

void CQarnView::ScrollLine(int dir) {
    CSize step{};
    if (dir & 1)
        step.cx = -m_sizeLine.cx;
    else if (dir & 4)
        step.cx = m_sizeLine.cx;
    else if (dir & 2)
        step.cy = -m_sizeLine.cy;
    else if (dir & 8)
        step.cy = m_sizeLine.cy;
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
        m_bTimerAutoScroll = true;
    else
        PostMouseMove();
}

// --- Left button ---------------------------------------------------------------------------------

void CQarnView::FinishRubberBand(platform::raster::DeviceContext& dc) {
    DrawRubberBand(dc, false);
    m_bRubberBand = false;
    CWaitCursor wait(m_host);
    const bool select = m_nTool == ID_TOOL_SELECT;
    const int dx = m_ptCurrent.x - m_ptAnchor.x;
    const int dy = m_ptCurrent.y - m_ptAnchor.y;
    int count = 0;
    if (std::abs(dx) < kPointSelection && std::abs(dy) < kPointSelection) {
        count = select ? m_doc.SetSel(m_ptCurrent) : m_doc.SetDragAt(m_ptCurrent);
    } else {
        CRect rect;
        MakeRectFromPoints(m_ptAnchor, m_ptCurrent, rect);
        count = select ? m_doc.SetSel(rect) : m_doc.SetDrag(rect);
    }
    if (count > 0) {
        // The selected objects leave the picture in black and float as the XOR image.
        PrepareBmpTmpCache();
        DrawTmp(dc, &m_doc, DRAW_BLACK, true);
        DrawTmp(dc, &m_doc, DRAW_XOR, true);
        DrawSelectFrame(dc, &m_doc, true);
        g_bMouseMoved = true;
    }
}

void CQarnView::EndMove(platform::raster::DeviceContext& dc) {
    m_nMoveMode = 0;
    if (m_bTimerRedraw) {
        m_timers.KillTimer(TIMER_REDRAW);
        m_bTimerRedraw = false;
        DrawTmp(dc, &m_doc, DRAW_XOR, true);
    }
}

void CQarnView::StopAutoScroll() {
    if (!m_bTimerAutoScroll) return;
    m_timers.KillTimer(TIMER_AUTOSCROLL);
    m_bTimerAutoScroll = false;
}

bool CQarnView::EndDrag(platform::raster::DeviceContext& dc) {
    if (m_nMoveMode != 0) {
        EndMove(dc);
        return true;
    }
    if (IsSelectingTool(m_nTool)) {
        if (m_bRubberBand) FinishRubberBand(dc);
        return true;
    }
    return false;
}

void CQarnView::FixFloating(platform::raster::DeviceContext& dc, DrawMode finalMode) {
    DrawSelectFrame(dc, &m_doc, false);
    DrawTmp(dc, &m_doc, DRAW_XOR, false);
    RequestNumberingCommit();
    DrawTmp(dc, &m_doc, finalMode, true);
    CommitNumberingOnFix();
    m_nLastFixTool = m_nTool;
    m_doc.FixTmpData();
    m_pBmpTmpCache.reset();
}

void CQarnView::OnLButtonDown(CPoint point, unsigned keys) {
    m_nLastMouseKeys = keys;
    if (!m_doc.GetTmpFlags()) {
        g_ptLastClick = ClientToDevice(point);
        g_bPageSwitched = false;
        if (g_Placement.m_bChainEnd) {
            g_Placement.m_bChainEnd = false;
            m_bRightDown = false;
        }
        ClearNumberingOnPress();
    }
    // A held right button owns the mouse; the press that Shift sends comes before the flag.
    if (m_bRightDown || m_bShiftButton) return;

    CClientDC dc(*this);
    DrawCrossCursor(dc, false);
    bool restart = false;  // a refused wire: the next line starts at its start again
    if (m_bCapture) {
        StopAutoScroll();
        m_bCapture = false;
        if (!EndDrag(dc) && IsLineTool(m_nTool)) {
            // The second click lays the line; the next one starts at its end.
            DrawLinePreview(dc, false);
            switch (m_nTool) {
                case ID_TOOL_WIRE:
                    PlaceWire(dc);
                    restart = g_Placement.m_bWireRefused;
                    break;
                case ID_TOOL_BUS:
                    PlaceBus(dc);
                    break;
                case ID_TOOL_DASH:
                    PlaceDash(dc);
                    break;
                default:
                    PlaceSolidLine(dc);
                    break;
            }
        }
    }
    // A wire that ended on a pin ends the chain: no new line starts until the next press.
    // (The cross cursor is drawn once, at the end: a second XOR drawing would erase it.)
    if (m_bRightDown || m_bCapture) {
        DrawCrossCursor(dc, true);
        return;
    }

    if (restart) {
        m_ptCursor = g_Placement.m_ptRefusedStart;
        m_ptMouse = UnitsToClient(m_ptCursor);
    } else {
        m_ptMouse = point;
        m_ptCursor = ClientToUnits(point);
    }
    ShowCursorPos();

    m_nMoveMode = 0;
    bool justFixed = false;
    if (m_doc.GetTmpFlags()) {
        m_nMoveMode = m_doc.IsOnTmpData(m_ptCursor);
        if (m_nMoveMode == 0) {
            if (m_nTool == ID_TOOL_SELECT && m_bPlacementConflict) {
                // Refused: the pointer goes to the conflict so that the data can be moved away.
                DrawCrossCursor(dc, true);
                m_host.WarpPointer(UnitsToClient(m_ptConflict1));
                return;
            }
            FixFloating(dc);
            justFixed = true;
        }
    }

    if (IsLineTool(m_nTool) || IsSelectingTool(m_nTool) || m_nMoveMode != 0) {
        m_bCapture = true;
        m_ptAnchor = m_ptCurrent = m_ptCursor;
        if (m_nMoveMode == 0) {
            if (IsSelectingTool(m_nTool)) {
                m_bRubberBand = true;
            } else {
                SnapToGrid(m_ptAnchor);
                SnapToGrid(m_ptCurrent);
                m_bElbowFixed = false;
            }
        }
    } else {
        CSize sheet;
        m_doc.GetSheetSize(&sheet);
        const bool inside = m_ptCursor.x >= kSheetMargin &&
                            m_ptCursor.x <= sheet.cx - kSheetMargin &&
                            m_ptCursor.y >= kSheetMargin && m_ptCursor.y <= sheet.cy - kSheetMargin;
        if (inside) {
            if (IsMarkerTool(m_nTool)) {
                DrawLinePreview(dc, false);
                if (m_nTool == ID_TOOL_JUNCTION)
                    PlaceJunction(dc);
                else
                    PlaceEntry(dc);
                DrawLinePreview(dc, true);
            } else if (!justFixed) {
                // A click that fixed floating data places nothing: the next one does.
                switch (m_nTool) {
                    case ID_TOOL_TAG:
                        PlaceTag(dc, m_ptCursor);
                        break;
                    case ID_TOOL_LABEL:
                        PlaceLabel(dc, m_ptCursor);
                        break;
                    case ID_TOOL_COMMENT:
                        PlaceComment(dc, m_ptCursor);
                        break;
                    case ID_TOOL_PART: {
                        CPoint at = m_ptCursor;
                        PlacePart(dc, at);
                        break;
                    }
                    default:
                        break;
                }
            }
        }
    }
    DrawCrossCursor(dc, true);
    if (m_nTool != ID_TOOL_PART) m_nLastFixTool = 0;
}

void CQarnView::OnLButtonUp(CPoint point, unsigned keys) {
    m_nLastMouseKeys = keys;
    g_bMouseMoved = false;
    if (m_bRightDown || m_bShiftButton) return;

    m_ptMouse = point;
    if (!m_doc.GetTmpFlags()) g_ptLastClick = ClientToDevice(point);
    {
        CClientDC dc(*this);
        DrawCrossCursor(dc, false);
        m_ptCursor = ClientToUnits(point);
        ShowCursorPos();
        if (m_bCapture) {
            StopAutoScroll();
            if (EndDrag(dc)) {
                // The drag is over (a move too: letters, Enter and Shift work again at once).
                m_bCapture = false;
            } else if (IsLineTool(m_nTool)) {
                // The line follows the mouse until the next press lays it.
                DrawLinePreview(dc, false);
            }
        }
        DrawCrossCursor(dc, true);
    }
    m_bConflictSilent = false;

    if (m_nTool == ID_TOOL_SELECT || m_nTool == ID_TOOL_PART) {
        const int conflict = TestPlacementConflict();
        if (conflict > 0) {
            m_bPlacementConflict = true;
            if (!m_bConflictSilent)
                m_host.MessageBox(kPlacementConflictMessage, platform::interaction::Buttons::Ok,
                                  platform::interaction::Icon::Exclamation);
        } else if (conflict == 0) {
            m_bPlacementConflict = false;
        }
    }
}

void CQarnView::OnLButtonDblClk(CPoint point, unsigned keys) {
    m_nLastMouseKeys = keys;
    if (m_bRightDown) return;
    if (m_nTool == ID_TOOL_WIRE && !g_Placement.m_bWireRefused) {
        // A double click ends a chain of wires with a junction.
        CClientDC dc(*this);
        DrawCrossCursor(dc, false);
        m_ptCursor = ClientToUnits(point);
        ShowCursorPos();
        m_ptMarker = m_ptCursor;
        SnapToGrid(m_ptMarker);
        PlaceJunction(dc);
        m_bCapture = false;
        DrawCrossCursor(dc, true);
        return;
    }
    CCmdUI ui;
    ui.m_nID = ID_EDIT_ATTRIBUTE;
    if (OnUpdateCommand(ui) && ui.m_bEnabled) OnCommand(ID_EDIT_ATTRIBUTE);
}

// --- Right button and wheel ----------------------------------------------------------------------

void CQarnView::OnRButtonDown(CPoint point, unsigned keys) {
    m_nLastMouseKeys = keys;
    if (m_bRightDown || m_bShiftButton) return;
    CClientDC dc(*this);
    DrawCrossCursor(dc, false);
    m_ptCursor = ClientToUnits(point);
    ShowCursorPos();
    if (m_bCapture) {
        // The operation in progress ends: a move stops, a rubber band selects, a line being
        // drawn is dropped.
        StopAutoScroll();
        if (!EndDrag(dc) && IsLineTool(m_nTool)) DrawLinePreview(dc, false);
        m_bCapture = false;
    }
    // A grab: held for the pan-hold time it pans.
    m_bRightDown = true;
    m_bScrollHandMode = false;
    m_ptMouse = point;
    m_ptCursor = ClientToUnits(point);
    m_bCapture = true;
    m_ptAnchor = m_ptCurrent = m_ptCursor;
    if (m_timers.SetTimer(TIMER_PANHOLD, kPanHoldMs)) m_bTimerPanHold = true;
    DrawCrossCursor(dc, true);
}

void CQarnView::OnRButtonUp(CPoint point, unsigned keys) {
    m_nLastMouseKeys = keys;
    if (m_bRightDown) {
        if (m_bTimerPanHold) {
            m_timers.KillTimer(TIMER_PANHOLD);
            m_bTimerPanHold = false;
        }
        m_bRightDown = false;
        m_bCapture = false;
    }
    // The menu comes with the release, so that a press held for panning shows none.
    OnContextMenu(point);
}

void CQarnView::OnContextMenu(CPoint point) {
    if (IsLineTool(m_nTool) || m_bCapture) return;
    if (m_bScrollHandMode) {
        // A grab just ended.
        m_bScrollHandMode = false;
        return;
    }
    m_host.ShowContextMenu(point);
}

bool CQarnView::OnMouseWheel(int delta) {
    if (RefusedByConflict()) return false;
    m_nWheelDelta += static_cast<short>(delta);
    bool zoomed = false;
    while (m_nWheelDelta >= kWheelStep) {
        m_nWheelDelta -= kWheelStep;
        OnKeyDown(VIEWKEY_PAGEUP, false, false);
        zoomed = true;
    }
    while (m_nWheelDelta <= -kWheelStep) {
        m_nWheelDelta += kWheelStep;
        OnKeyDown(VIEWKEY_PAGEDOWN, false, false);
        zoomed = true;
    }
    return zoomed;
}

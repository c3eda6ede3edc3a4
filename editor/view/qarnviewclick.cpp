// The left button of the editing view: a press ends the operation in progress (a move, a
// rubber band, a line's second click), picks up or fixes the floating data, and starts a drag
// or places an object; the release ends a drag and tests the floating data for a placement
// conflict; a double click ends a chain of wires with a junction or opens the attributes.
#include <cstdlib>

#include "drawing/editorglobals.h"
#include "drawing/qarndoc.h"
#include "editor/view/qarnview.h"
#include "editor/view/waitcursor.h"

namespace {

using platform::raster::DeviceContext;

// A rubber band smaller than this in both axes (units) is a point selection.
constexpr int kPointSelection = 6;
// Placement clicks must keep this far (units) from the sheet's edges.
constexpr int kSheetMargin = 10;

}  // namespace

// --- Left button ---------------------------------------------------------------------------------

void CQarnView::FinishRubberBand(platform::raster::DeviceContext& dc) {
    DrawRubberBand(dc, false);
    m_capture.m_bRubberBand = false;
    CWaitCursor wait(m_host);
    const bool select = m_tool.IsSelect();
    const int dx = m_capture.m_ptCurrent.x - m_capture.m_ptAnchor.x;
    const int dy = m_capture.m_ptCurrent.y - m_capture.m_ptAnchor.y;
    int count = 0;
    if (std::abs(dx) < kPointSelection && std::abs(dy) < kPointSelection) {
        count =
            select ? m_doc.SetSel(m_capture.m_ptCurrent) : m_doc.SetDragAt(m_capture.m_ptCurrent);
    } else {
        CRect rect;
        MakeRectFromPoints(m_capture.m_ptAnchor, m_capture.m_ptCurrent, rect);
        count = select ? m_doc.SetSel(rect) : m_doc.SetDrag(rect);
    }
    if (count > 0) {
        // The selected objects leave the picture in black and float as the XOR image.
        PrepareBmpTmpCache();
        DrawTmp(dc, &m_doc, DRAW_BLACK, true);
        DrawTmp(dc, &m_doc, DRAW_XOR, true);
        DrawSelectFrame(dc, &m_doc, true);
        m_options.m_bMouseMoved = true;
    }
}

void CQarnView::EndMove(platform::raster::DeviceContext& dc) {
    m_capture.m_nMoveMode = 0;
    if (m_capture.m_bTimerRedraw) {
        m_timers.KillTimer(TIMER_REDRAW);
        m_capture.m_bTimerRedraw = false;
        DrawTmp(dc, &m_doc, DRAW_XOR, true);
    }
}

void CQarnView::StopAutoScroll() {
    if (!m_capture.m_bTimerAutoScroll) return;
    m_timers.KillTimer(TIMER_AUTOSCROLL);
    m_capture.m_bTimerAutoScroll = false;
}

bool CQarnView::EndDrag(platform::raster::DeviceContext& dc) {
    if (m_capture.m_nMoveMode != 0) {
        EndMove(dc);
        return true;
    }
    if (m_tool.Selects()) {
        if (m_capture.m_bRubberBand) FinishRubberBand(dc);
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
    m_tool.m_nLastFixTool = m_tool.m_nTool;
    m_doc.FixTmpData();
    m_overlay.m_pBmpTmpCache.reset();
}

void CQarnView::OnLButtonDown(CPoint point, unsigned keys) {
    m_pointer.m_nLastMouseKeys = keys;
    if (!m_doc.GetTmpFlags()) NotePressWithNothingFloating(point);
    // A held right button owns the mouse; the press that Shift sends comes before the flag.
    if (m_capture.m_bRightDown || m_pointer.m_bShiftButton) return;

    CClientDC dc(*this);
    DrawCrossCursor(dc, false);
    // An operation still open ends; for the line tools this is the second click.
    const bool restart = m_capture.m_bCapture && EndOperationAtPress(dc);
    // A wire that ended on a pin ends the chain: no new line starts until the next press.
    // (The cross cursor is drawn once, at the end: a second XOR drawing would erase it.)
    if (m_capture.m_bRightDown || m_capture.m_bCapture) {
        DrawCrossCursor(dc, true);
        return;
    }
    TakePressPoint(point, restart);

    const EPressOnFloating floating = PressOnFloating(dc);
    if (floating == EPressOnFloating::Refused) return;
    if (m_tool.DrawsLines() || m_tool.Selects() || m_capture.m_nMoveMode != 0)
        StartDrag();
    else
        PlaceAtCursor(dc, floating == EPressOnFloating::Fixed);
    DrawCrossCursor(dc, true);
    if (!m_tool.IsPart()) m_tool.m_nLastFixTool = 0;
}

void CQarnView::NotePressWithNothingFloating(CPoint point) {
    m_options.m_ptLastClick = ClientToDevice(point);
    m_options.m_bPageSwitched = false;
    if (m_options.m_bChainEnd) {
        m_options.m_bChainEnd = false;
        m_capture.m_bRightDown = false;
    }
    ClearNumberingOnPress();
}

bool CQarnView::EndOperationAtPress(DeviceContext& dc) {
    StopAutoScroll();
    m_capture.m_bCapture = false;
    if (EndDrag(dc) || !m_tool.DrawsLines()) return false;
    // The second click lays the line; the next one starts at its end.
    DrawLinePreview(dc, false);
    switch (m_tool.m_nTool) {
        case ID_TOOL_WIRE:
            PlaceWire(dc);
            return m_options.m_bWireRefused;
        case ID_TOOL_BUS:
            PlaceBus(dc);
            return false;
        case ID_TOOL_DASH:
            PlaceDash(dc);
            return false;
        default:
            PlaceSolidLine(dc);
            return false;
    }
}

void CQarnView::TakePressPoint(CPoint point, bool restart) {
    if (restart) {
        // A refused wire: the next line starts at its start again.
        m_pointer.m_ptCursor = m_options.m_ptRefusedStart;
        m_pointer.m_ptMouse = UnitsToClient(m_pointer.m_ptCursor);
    } else {
        m_pointer.m_ptMouse = point;
        m_pointer.m_ptCursor = ClientToUnits(point);
    }
    ShowCursorPos();
}

CQarnView::EPressOnFloating CQarnView::PressOnFloating(DeviceContext& dc) {
    m_capture.m_nMoveMode = 0;
    if (!m_doc.GetTmpFlags()) return EPressOnFloating::Nothing;
    m_capture.m_nMoveMode = m_doc.IsOnTmpData(m_pointer.m_ptCursor);
    if (m_capture.m_nMoveMode != 0) return EPressOnFloating::PickedUp;
    if (m_tool.IsSelect() && m_conflict.m_bPlacementConflict) {
        // Refused: the pointer goes to the conflict so that the data can be moved away.
        DrawCrossCursor(dc, true);
        m_host.WarpPointer(UnitsToClient(m_conflict.m_ptConflict1));
        return EPressOnFloating::Refused;
    }
    FixFloating(dc);
    return EPressOnFloating::Fixed;
}

void CQarnView::StartDrag() {
    m_capture.m_bCapture = true;
    m_capture.m_ptAnchor = m_capture.m_ptCurrent = m_pointer.m_ptCursor;
    if (m_capture.m_nMoveMode != 0) return;
    if (m_tool.Selects()) {
        m_capture.m_bRubberBand = true;
    } else {
        SnapToGrid(m_capture.m_ptAnchor);
        SnapToGrid(m_capture.m_ptCurrent);
        m_capture.m_bElbowFixed = false;
    }
}

void CQarnView::PlaceAtCursor(DeviceContext& dc, bool justFixed) {
    CSize sheet;
    m_doc.GetSheetSize(&sheet);
    const CPoint at = m_pointer.m_ptCursor;
    const bool inside = at.x >= kSheetMargin && at.x <= sheet.cx - kSheetMargin &&
                        at.y >= kSheetMargin && at.y <= sheet.cy - kSheetMargin;
    if (!inside) return;
    if (m_tool.PlacesMarker()) {
        DrawLinePreview(dc, false);
        if (m_tool.IsJunction())
            PlaceJunction(dc);
        else
            PlaceEntry(dc);
        DrawLinePreview(dc, true);
        return;
    }
    // A click that fixed floating data places nothing: the next one does.
    if (justFixed) return;
    switch (m_tool.m_nTool) {
        case ID_TOOL_TAG:
            PlaceTag(dc, at);
            break;
        case ID_TOOL_LABEL:
            PlaceLabel(dc, at);
            break;
        case ID_TOOL_COMMENT:
            PlaceComment(dc, at);
            break;
        case ID_TOOL_PART: {
            CPoint partAt = at;
            PlacePart(dc, partAt);
            break;
        }
        default:
            break;
    }
}

void CQarnView::OnLButtonUp(CPoint point, unsigned keys) {
    m_pointer.m_nLastMouseKeys = keys;
    m_options.m_bMouseMoved = false;
    if (m_capture.m_bRightDown || m_pointer.m_bShiftButton) return;

    m_pointer.m_ptMouse = point;
    if (!m_doc.GetTmpFlags()) m_options.m_ptLastClick = ClientToDevice(point);
    {
        CClientDC dc(*this);
        DrawCrossCursor(dc, false);
        m_pointer.m_ptCursor = ClientToUnits(point);
        ShowCursorPos();
        if (m_capture.m_bCapture) EndOperationAtRelease(dc);
        DrawCrossCursor(dc, true);
    }
    m_conflict.m_bConflictSilent = false;
    if (m_tool.IsSelect() || m_tool.IsPart()) LockOnPlacementConflict();
}

void CQarnView::EndOperationAtRelease(DeviceContext& dc) {
    StopAutoScroll();
    if (EndDrag(dc)) {
        // The drag is over (a move too: letters, Enter and Shift work again at once).
        m_capture.m_bCapture = false;
    } else if (m_tool.DrawsLines()) {
        // The line follows the mouse until the next press lays it.
        DrawLinePreview(dc, false);
    }
}

void CQarnView::LockOnPlacementConflict() {
    const int conflict = TestPlacementConflict();
    if (conflict > 0) {
        m_conflict.m_bPlacementConflict = true;
        if (!m_conflict.m_bConflictSilent)
            m_host.MessageBox(kPlacementConflictMessage, platform::interaction::Buttons::Ok,
                              platform::interaction::Icon::Exclamation);
    } else if (conflict == 0) {
        m_conflict.m_bPlacementConflict = false;
    }
}

void CQarnView::OnLButtonDblClk(CPoint point, unsigned keys) {
    m_pointer.m_nLastMouseKeys = keys;
    if (m_capture.m_bRightDown) return;
    if (m_tool.IsWire() && !m_options.m_bWireRefused) {
        // A double click ends a chain of wires with a junction.
        CClientDC dc(*this);
        DrawCrossCursor(dc, false);
        m_pointer.m_ptCursor = ClientToUnits(point);
        ShowCursorPos();
        m_tool.m_ptMarker = m_pointer.m_ptCursor;
        SnapToGrid(m_tool.m_ptMarker);
        PlaceJunction(dc);
        m_capture.m_bCapture = false;
        DrawCrossCursor(dc, true);
        return;
    }
    CCmdUI ui;
    ui.m_nID = ID_EDIT_ATTRIBUTE;
    if (OnUpdateCommand(ui) && ui.m_bEnabled) OnCommand(ID_EDIT_ATTRIBUTE);
}

// The view's command table, the tool commands with the placement-conflict lock, and the zoom
// and display commands.
#include "drawing/editorglobals.h"
#include "drawing/qarndoc.h"
#include "editor/view/qarnview.h"
#include "parts/partnumbering.h"

const char kPlacementConflictMessage[] =
    "配線が 部品端子を通過しています。  \t \r\n\r\n移動してください。";

// The table is a function-local static, built on the first call and shared by every view
// afterwards. Each entry gives a first and a last command id, a handler and an update handler. The
// layer entry covers the whole range from ID_EDIT_LAYER0 to ID_EDIT_LAYER7 with a single handler
// pair.
const CCommandTable<CQarnView>& CQarnView::GetCommandTable() {
    // The tools with a menu item (32778 and 32780 are reached only by rotating or mirroring an
    // entry tool), then the display commands.
    static const CCommandTable<CQarnView> table = {
        {ID_TOOL_WIRE, ID_TOOL_WIRE, &CQarnView::OnTool, &CQarnView::OnUpdateTool},
        {ID_TOOL_BUS, ID_TOOL_BUS, &CQarnView::OnTool, &CQarnView::OnUpdateTool},
        {ID_TOOL_DASH, ID_TOOL_DASH, &CQarnView::OnTool, &CQarnView::OnUpdateTool},
        {ID_TOOL_JUNCTION, ID_TOOL_JUNCTION, &CQarnView::OnTool, &CQarnView::OnUpdateTool},
        {ID_TOOL_BUSENTRY, ID_TOOL_BUSENTRY, &CQarnView::OnTool, &CQarnView::OnUpdateTool},
        {ID_TOOL_WIREENTRY, ID_TOOL_WIREENTRY, &CQarnView::OnTool, &CQarnView::OnUpdateTool},
        {ID_TOOL_LABEL, ID_TOOL_LABEL, &CQarnView::OnTool, &CQarnView::OnUpdateTool},
        {ID_TOOL_TAG, ID_TOOL_TAG, &CQarnView::OnTool, &CQarnView::OnUpdateTool},
        {ID_TOOL_COMMENT, ID_TOOL_COMMENT, &CQarnView::OnTool, &CQarnView::OnUpdateTool},
        {ID_TOOL_PART, ID_TOOL_PART, &CQarnView::OnTool, &CQarnView::OnUpdateTool},
        {ID_TOOL_SELECT, ID_TOOL_SELECT, &CQarnView::OnTool, &CQarnView::OnUpdateTool},
        {ID_TOOL_DRAG, ID_TOOL_DRAG, &CQarnView::OnTool, &CQarnView::OnUpdateTool},
        {ID_TOOL_SOLIDLINE, ID_TOOL_SOLIDLINE, &CQarnView::OnTool, &CQarnView::OnUpdateTool},
        {ID_VIEW_ZOOMIN, ID_VIEW_ZOOMIN, &CQarnView::OnViewZoomIn, &CQarnView::OnUpdateViewZoomIn},
        {ID_VIEW_ZOOMOUT, ID_VIEW_ZOOMOUT, &CQarnView::OnViewZoomOut,
         &CQarnView::OnUpdateViewZoomOut},
        {ID_VIEW_PARTFRAME, ID_VIEW_PARTFRAME, &CQarnView::OnViewPartFrame,
         &CQarnView::OnUpdateViewPartFrame},
        {ID_VIEW_GRID, ID_VIEW_GRID, &CQarnView::OnViewGrid, &CQarnView::OnUpdateViewGrid},
        {ID_VIEW_REFRESH, ID_VIEW_REFRESH, &CQarnView::OnViewRefresh, nullptr},
        // The Edit menu and the view's other edit commands.
        {ID_EDIT_UNDO, ID_EDIT_UNDO, &CQarnView::OnEditUndo, &CQarnView::OnUpdateEditUndo},
        {ID_EDIT_DELETE, ID_EDIT_DELETE, &CQarnView::OnEditDelete, &CQarnView::OnUpdateEditDelete},
        {ID_EDIT_DELETE_BUTTON, ID_EDIT_DELETE_BUTTON, &CQarnView::OnEditDelete, nullptr},
        {ID_EDIT_COPY, ID_EDIT_COPY, &CQarnView::OnEditCopy, &CQarnView::OnUpdateEditCopy},
        {ID_EDIT_CUT, ID_EDIT_CUT, &CQarnView::OnEditCut, &CQarnView::OnUpdateEditCopy},
        {ID_EDIT_BITMAPCOPY, ID_EDIT_BITMAPCOPY, &CQarnView::OnEditBitmapCopy,
         &CQarnView::OnUpdateEditCopy},
        {ID_EDIT_PASTE, ID_EDIT_PASTE, &CQarnView::OnEditPaste, &CQarnView::OnUpdateEditPaste},
        {ID_EDIT_ROTATE, ID_EDIT_ROTATE, &CQarnView::OnEditRotate, &CQarnView::OnUpdateEditRotate},
        {ID_EDIT_MIRROR, ID_EDIT_MIRROR, &CQarnView::OnEditMirror, &CQarnView::OnUpdateEditMirror},
        {ID_EDIT_ATTRIBUTE, ID_EDIT_ATTRIBUTE, &CQarnView::OnEditAttribute,
         &CQarnView::OnUpdateEditAttribute},
        {ID_EDIT_ALTERNATE, ID_EDIT_ALTERNATE, &CQarnView::OnEditAlternate,
         &CQarnView::OnUpdateEditAlternate},
        {ID_EDIT_LAYER0, ID_EDIT_LAYER7, &CQarnView::OnEditMoveToLayer,
         &CQarnView::OnUpdateEditMoveToLayer},
        {ID_FILE_OPEN_COMMENTFILE, ID_FILE_OPEN_COMMENTFILE, &CQarnView::OnFileOpenCommentFile,
         &CQarnView::OnUpdateFileOpenCommentFile},
        {ID_VIEW_CROSSCURSOR, ID_VIEW_CROSSCURSOR, &CQarnView::OnViewCrossCursor,
         &CQarnView::OnUpdateViewCrossCursor},
        // Without update rules: always enabled.
        {ID_EDIT_SETLAYER, ID_EDIT_SETLAYER, &CQarnView::OnEditSetLayer, nullptr},
        {ID_VIEW_JUMP, ID_VIEW_JUMP, &CQarnView::OnViewJump, nullptr},
        {ID_EDIT_FIND, ID_EDIT_FIND, &CQarnView::OnEditFind, nullptr},
        {ID_FILE_PRINT, ID_FILE_PRINT, &CQarnView::OnFilePrint, nullptr},
        {ID_FILE_PRINT_ALL, ID_FILE_PRINT_ALL, &CQarnView::OnFilePrintAll, nullptr},
        {ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_PREVIEW, &CQarnView::OnFilePrintPreview, nullptr},
        {ID_PRINT_OPTIONS, ID_PRINT_OPTIONS, &CQarnView::OnPrintOptions, nullptr},
        {ID_EXPORT_BMP, ID_EXPORT_BMP, &CQarnView::OnExportBmp, nullptr},
    };
    // The returned reference stays valid for the rest of the program, because the table is static.
    return table;
}

bool CQarnView::OnCommand(int id) {
    // The table finds the entry whose id range holds id, and its result is passed back unchanged.
    return GetCommandTable().Dispatch(*this, id);
}

bool CQarnView::OnUpdateCommand(CCmdUI& ui) {
    return GetCommandTable().Update(*this, ui);
}

// This returns true while a placement conflict is pending, and callers then return at once. The
// message is skipped when m_bConflictSilent is set, which TestPlacementConflict does for
// overlapping parts and tags.
bool CQarnView::RefusedByConflict() {
    if (!m_conflict.m_bPlacementConflict) return false;
    if (!m_conflict.m_bConflictSilent)
        m_host.MessageBox(kPlacementConflictMessage, platform::interaction::Buttons::Ok,
                          platform::interaction::Icon::Exclamation);
    return true;
}

// --- Tools ---------------------------------------------------------------------------------------

void CQarnView::OnTool(int id) {
    // The check comes first, so neither the screen nor the tool changes while a conflict is
    // pending.
    if (RefusedByConflict()) return;
    // This ends the body suppression that the zoom-in command may have left on.
    m_draw.m_bSuppressBody = false;
    const int old = m_tool.m_nTool;
    // Non-zero flags mean objects are floating. The select frame and the exclusive-or image are
    // taken off first. RequestNumberingCommit runs between that erase and the final screen draw.
    if (m_doc.GetTmpFlags()) {
        // The floating objects are drawn once in their final form before the operation ends.
        CClientDC dc(*this);
        DrawSelectFrame(dc, &m_doc, false);
        DrawTmp(dc, &m_doc, DRAW_XOR, false);
        RequestNumberingCommit();
        DrawTmp(dc, &m_doc, DRAW_SCREEN, true);
    }
    // ID_TOOL_SELECT is handled before the same-tool test below, so choosing it again still
    // finishes the operation.
    if (id == ID_TOOL_SELECT) {
        // Select fixes the floating data even when it is the tool already, and then redraws.
        FinishOperation(old, ID_TOOL_SELECT);
        // The refresh is posted, not called. It reaches OnViewRefresh through the command table
        // after this handler returns.
        if (old == ID_TOOL_SELECT) m_host.PostCommand(ID_VIEW_REFRESH);
        m_tool.m_nTool = ID_TOOL_SELECT;
        return;
    }
    // Choosing the current tool again changes nothing beyond the floating draw above.
    if (old == id) return;
    // FinishOperation runs while m_nTool still holds the old tool.
    FinishOperation(old, id);
    m_tool.m_nTool = id;
    switch (id) {
        case ID_TOOL_WIRE:
            // Switching to the wire tool clears m_bCapture.
            m_capture.m_bCapture = false;
            break;
        case ID_TOOL_JUNCTION:
        case ID_TOOL_BUSENTRY:
        case ID_TOOL_WIREENTRY:
            // No marker shows until the mouse moves.
            m_tool.m_ptMarker = {-100, -100};
            break;
        default:
            break;
    }
}

// The toolbar button is checked when its id equals the current tool.
void CQarnView::OnUpdateTool(CCmdUI& ui) {
    bool checked = m_tool.m_nTool == ui.m_nID;
    // The entry buttons also stay checked while the other-slant variant is active. For example,
    // with m_nTool at ID_TOOL_BUSENTRY2, the ID_TOOL_BUSENTRY button gets check 1.
    if (ui.m_nID == ID_TOOL_BUSENTRY) checked = checked || m_tool.m_nTool == ID_TOOL_BUSENTRY2;
    if (ui.m_nID == ID_TOOL_WIREENTRY) checked = checked || m_tool.m_nTool == ID_TOOL_WIREENTRY2;
    ui.SetCheck(checked ? 1 : 0);
}

// Both tool parameters are ignored, and nothing happens while a conflict is pending. The cross
// cursor is taken off before the drawing and put back afterwards. With nothing floating, only a
// shown line preview is erased; otherwise FixFloating settles the floating data.
void CQarnView::FinishOperation(int, int) {
    if (m_conflict.m_bPlacementConflict) return;
    CClientDC dc(*this);
    DrawCrossCursor(dc, false);
    if (!m_doc.GetTmpFlags()) {
        if (m_overlay.m_bLinePreviewShown) DrawLinePreview(dc, false);
    } else {
        FixFloating(dc);
    }
    DrawCrossCursor(dc, true);
    // The cached image of the floating data is dropped, since that data has just been settled.
    m_overlay.m_pBmpTmpCache.reset();
}

void CQarnView::CommitFloating() {
    // This acts only when something floats, passing the current tool as both the old and the new
    // tool.
    if (m_doc.GetTmpFlags()) FinishOperation(m_tool.m_nTool, m_tool.m_nTool);
}

// --- Zoom and display ------------------------------------------------------------------------

void CQarnView::OnViewZoomIn(int) {
    // Zooming is refused while a conflict is pending, like the tool commands.
    if (RefusedByConflict()) return;
    ChangeZoom(true, false);
}

void CQarnView::OnViewZoomOut(int) {
    if (RefusedByConflict()) return;
    ChangeZoom(false, false);
}

void CQarnView::OnUpdateViewZoomIn(CCmdUI&) {
    // Stays enabled at the largest level, where it only ends the body suppression.
}

void CQarnView::OnUpdateViewZoomOut(CCmdUI& ui) {
    // Zoom out is enabled only while m_nZoomLevel is below 2. For example, level 1 enables it and
    // level 2 disables it.
    ui.Enable(m_zoom.m_nZoomLevel < 2);
}

void CQarnView::OnViewRefresh(int) {
    // Refresh repaints all views through the host.
    m_host.UpdateAllViews();
}

void CQarnView::OnViewPartFrame(int) {
    // The view's flag is flipped first. SetDisplayPartFrame then gets it as 0 or 1, and every
    // document is updated to show the change.
    m_options.m_bDisplayPartFrame = !m_options.m_bDisplayPartFrame;
    SetDisplayPartFrame(m_options.m_bDisplayPartFrame ? 1 : 0);
    m_host.UpdateAllDocuments();
}

void CQarnView::OnUpdateViewPartFrame(CCmdUI& ui) {
    // The menu check follows the view's own flag, which the toggle handler keeps in step with
    // SetDisplayPartFrame.
    ui.SetCheck(m_options.m_bDisplayPartFrame ? 1 : 0);
}

void CQarnView::OnViewGrid(int) {
    // This works the same way as the part-frame toggle, but for the grid through SetDisplayGrid.
    m_options.m_bDisplayGrid = !m_options.m_bDisplayGrid;
    SetDisplayGrid(m_options.m_bDisplayGrid ? 1 : 0);
    m_host.UpdateAllDocuments();
}

void CQarnView::OnUpdateViewGrid(CCmdUI& ui) {
    ui.SetCheck(m_options.m_bDisplayGrid ? 1 : 0);
}

// The view's page commands: moving the floating selection to another page, the modeless page
// dialog and its message, and the jump dialog.
#include "drawing/editorglobals.h"
#include "drawing/partlibtable.h"
#include "drawing/qarndoc.h"
#include "editor/view/jumpdlg.h"
#include "editor/view/qarnview.h"
#include "editor/view/setlayer.h"
#include "editor/view/viewsettings.h"
#include "platform/fs/paths.h"
#include "platform/profile/profile.h"

// --- Move to a page ------------------------------------------------------------------------------

bool CQarnView::CanMoveToLayer(int layer) {
    return m_doc.IsTmpSelection() && m_tool.Selects() && layer != m_doc.m_nEditLayer &&
           ((m_doc.m_wLayerMask >> layer) & 1) != 0;
}

void CQarnView::OnEditMoveToLayer(int id) {
    MoveToLayer(id - ID_EDIT_LAYER0);
}

void CQarnView::OnUpdateEditMoveToLayer(CCmdUI& ui) {
    ui.Enable(CanMoveToLayer(ui.m_nID - ID_EDIT_LAYER0));
}

void CQarnView::MoveToLayer(int layer) {
    m_options.m_bLayerMoving = true;
    m_draw.m_bSuppressBody = false;
    const DrawMode mode = DRAW_SCREEN | (m_doc.m_bHighLightEditLayer ? DRAW_OTHER_LAYER : 0);
    if (!m_doc.SetTmpLayer(layer)) return;  // nothing floats: the marker stays
    if (m_doc.GetTmpFlags()) {
        CClientDC dc(*this);
        DrawCrossCursor(dc, false);
        // Fixed with the numbering commit, as every other fix: a pasted part moved to another
        // page keeps the number it was given.
        FixFloating(dc, mode);
        DrawCrossCursor(dc, true);
    }
    m_options.m_bLayerMoving = false;
}

// --- The page dialog -----------------------------------------------------------------------------

void CQarnView::OnEditSetLayer(int) {
    if (RefusedByConflict()) return;
    if (m_host.IsPageDialogOpen()) return;
    CSetLayer& dlg = *m_pSetLayerDlg;
    dlg.m_nEditLayer = m_doc.m_nEditLayer;
    dlg.m_wLayerMask = m_doc.m_wLayerMask;
    dlg.m_bHighLightEditLayer = m_doc.m_bHighLightEditLayer;
    m_host.OpenPageDialog(dlg);
}

void CQarnView::OnSetLayerMsg(int wParam) {
    if (wParam == 1 || wParam == CSetLayer::kClose) {
        m_host.ClosePageDialog();
    } else if (m_doc.GetTmpFlags()) {
        CClientDC dc(*this);
        FixFloating(dc);
    }
    const CSetLayer& dlg = *m_pSetLayerDlg;
    m_doc.m_nEditLayer = dlg.m_nEditLayer;
    m_doc.m_wLayerMask = dlg.m_wLayerMask;
    m_doc.m_bHighLightEditLayer = dlg.m_bHighLightEditLayer;
    platform::Profile profile(platform::ChooseSettingsFile(kEditorSettingsFile));
    if (!profile.Set(editorsettings::kHighLightEditLayer, dlg.m_bHighLightEditLayer))
        SaySettingsNotSaved(profile);
    m_host.UpdateAllViews();
}

void CQarnView::OnActivateView(bool activate) {
    if (!activate) m_host.ClosePageDialog();
}

// --- Jump ----------------------------------------------------------------------------------------

void CQarnView::OnViewJump(int) {
    FinishOperation(0, 0);
    CJumpDlg dlg(this);
    m_host.RunJumpDialog(dlg);
    if (dlg.m_bJumped) MovePointerToCursor();
}

void CQarnView::MovePointerToCursor() {
    m_host.WarpPointer(UnitsToClient(m_pointer.m_ptCursor));
}

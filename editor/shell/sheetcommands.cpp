#include "editor/shell/sheetcommands.h"

#include "editor/shell/commandids.h"
#include "editor/shell/editordoc.h"
#include "platform/fs/paths.h"
#include "platform/profile/profile.h"

const CCommandTable<CSheetCommands>& CSheetCommands::Table() {
    using S = CSheetCommands;
    static const CCommandTable<CSheetCommands> table{
        {ids::ID_CREATE_SHEET_FRAME, ids::ID_CREATE_SHEET_FRAME, &S::OnCreateSheetFrame,
         &S::OnUpdateCreateSheetFrame},
        {ids::ID_SHEET_SIZE_USER, ids::ID_SHEET_SIZE_USER, &S::OnSheetSizeUser, nullptr},
        // The back annotation itself is the view's; only its check mark is decided here.
        {ids::ID_BACK_ANNOTATION, ids::ID_BACK_ANNOTATION, nullptr, &S::OnUpdateBackAnnotation},
    };
    return table;
}

bool CSheetCommands::OnCommand(int id) {
    return Table().Dispatch(*this, id);
}

bool CSheetCommands::OnUpdateCommand(CCmdUI& ui) {
    return Table().Update(*this, ui);
}

bool CSheetCommands::HasHandler(int id) const {
    return Table().Has(id);
}

void CSheetCommands::OnCreateSheetFrame(int) {
    if (m_host.RefuseWhilePlacementConflict()) return;
    m_host.OpenDrawing(platform::fs::InProgramFolder(kFrameCreationTemplate));
    // Shown whether or not the template could be opened; its size button then acts on the
    // drawing that is active.
    CPtType dialog(CPtType::EPurpose::FrameCreation);
    m_host.RunFrameCreationDialog(dialog);
}

void CSheetCommands::OnUpdateCreateSheetFrame(CCmdUI&) {
    // Always enabled, never checked.
}

void CSheetCommands::OnSheetSizeUser(int) {
    if (m_host.RefuseWhilePlacementConflict()) return;
    // The dialog opens again after every OK, showing the size now in force, until Cancel.
    for (;;) {
        CEditorDoc& doc = m_host.Document();
        CSize size;
        doc.GetSheetSize(&size);
        CSetFSize dialog(m_profile, m_host);
        dialog.m_nWidth = size.cx;
        dialog.m_nHeight = size.cy;
        if (!m_host.RunSheetSizeDialog(dialog)) return;
        CSize entered{dialog.m_nWidth, dialog.m_nHeight};
        doc.SetSheetSize(255, &entered);
        if (!CQarnDoc::SaveSheetSize(m_profile, 255, &entered))
            m_host.Message(m_profile.WriteFailureMessage(), platform::interaction::Buttons::Ok,
                           platform::interaction::Icon::Exclamation);
        doc.SetModifiedFlag(true);
        doc.UpdateAllViews();
    }
}

void CSheetCommands::OnUpdateBackAnnotation(CCmdUI& ui) {
    ui.SetCheck(m_host.Document().GetSheetSize(nullptr) == 0 ? 1 : 0);
}

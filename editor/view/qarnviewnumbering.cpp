// The reference numbering as the view drives it: requests and commits around fixing floating
// data, the marks a left press sets and clears, and the binding of a newly placed part.
#include "drawing/partindex.h"
#include "editor/view/qarnview.h"
#include "parts/qarnpart.h"
#include "parts/refnumbertables.h"

void CQarnView::RequestNumberingCommit() {
    g_RefState.m_bRowPending = true;
    g_RefState.m_bInitialised = true;
}

void CQarnView::CommitNumberingOnFix() {
    // The commit of the reference numbering that a fixed part advances comes with the
    // numbering itself; until then fixing a part leaves the tables as they are.
}

void CQarnView::ClearNumberingOnPress() {
    g_RefState.m_bRowPending = false;
    g_RefState.m_bUndo1 = false;
    g_RefState.m_bUndo2 = false;
}

void CQarnView::MarkNumberingUndo() {
    g_RefState.m_bUndo1 = true;
}

void CQarnView::BindNewPart(CQarnPart& part, CPartIndex& entry, const CPartChoice& choice) {
    g_RefState.m_strFloatingPartName = choice.m_strPartName;
    part.SetGeometryFromEntry(&entry, 0, false);
    part.SetName(entry.GetName());
    // Until the numbering gives the reference, the part shows its prefix and "?".
    const std::string* prefix = entry.GetPrefix();
    part.SetRef(
        (choice.m_strPrefix.empty() ? (prefix ? *prefix : std::string{}) : choice.m_strPrefix) +
        "?");
}

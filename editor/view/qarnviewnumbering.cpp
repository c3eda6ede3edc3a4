// The reference numbering as the view drives it: the drawing's numbering (CPartNumbering) is
// asked to commit around fixing floating data, a left press with nothing floating closes the
// placement session's rows, and a newly placed part is bound with the drawing's next reference.
#include "drawing/partindex.h"
#include "editor/view/qarnview.h"
#include "parts/partnumbering.h"
#include "parts/qarnpart.h"

void CQarnView::RequestNumberingCommit() {
    PartNumbering(m_doc).RequestCommit();
}

void CQarnView::CommitNumberingOnFix() {
    // A placed or numbered pasted part that floats advances the drawing's numbering; the
    // tables before the commit come back when the fix is undone.
    PartNumbering(m_doc).Commit(m_tool.m_nTool == ID_TOOL_PART);
}

void CQarnView::ClearNumberingOnPress() {
    PartNumbering(m_doc).ClearRowPending();
}

void CQarnView::BindNewPart(CQarnPart& part, CPartIndex& entry, const CPartChoice& choice) {
    part.BindPartIndex(&entry, PartNumbering(m_doc), choice.m_strPrefix);
}

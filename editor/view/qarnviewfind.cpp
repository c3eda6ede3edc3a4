// The find command of the view.
#include "editor/view/find.h"
#include "editor/view/qarnview.h"

void CQarnView::OnEditFind(int) {
    // The rows point into the drawing: nothing may float (and be fixed) while they are shown.
    FinishOperation(m_tool.m_nTool, m_tool.m_nTool);
    CFind dlg(this);
    m_host.RunFindDialog(dlg);
    if (dlg.m_bJumped) MovePointerToCursor();
}

/*
 * Moves the view to a typed point and filters what the two coordinate edits accept.
 */
#include "editor/view/jumpdlg.h"

#include <algorithm>

#include "editor/view/qarnview.h"
#include "platform/text/leadingint.h"

void CJumpDlg::OnOK(std::string_view xText, std::string_view yText) {
    m_ptJump = {platform::text::LeadingInt(xText), platform::text::LeadingInt(yText)};
    if (m_pView) m_pView->JumpToPoint(m_ptJump);
    m_bJumped = true;
}

bool CJumpDlg::IsAcceptable(std::string_view text) {
    // An empty text passes; a fifth character or any non-digit, a minus sign too, is refused.
    return text.size() <= static_cast<std::size_t>(kMaxChars) &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

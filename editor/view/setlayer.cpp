/*
 * Keeps the page dialog's thirty boxes down to at most one checked and passes each choice to the
 * owner view. A click, or closing, copies the lowest checked page and the highlight box into the
 * public fields and copies the options' mouse-moved flag into its page-switched flag. It then
 * posts kApply, plus kClose on cancel, and clears the mouse-moved flag.
 */
#include "editor/view/setlayer.h"

#include <cstdio>

#include "editor/view/editoroptions.h"
#include "platform/trace/trace.h"

void CSetLayer::CheckOnly(int page) {
    m_bChecked.fill(false);
    // An out-of-range page leaves every box unchecked.
    if (page >= 0 && page < kPageCount) m_bChecked[static_cast<std::size_t>(page)] = true;
}

void CSetLayer::OnInitDialog() {
    if (m_options.m_nRememberedPage < 0 || m_options.m_nRememberedPage >= kPageCount)
        m_options.m_nRememberedPage = 0;
    m_nEditLayer = m_options.m_nRememberedPage;
    CheckOnly(m_nEditLayer);
    m_bHighLightBox = m_bHighLightEditLayer != 0;
    m_options.m_nRememberedPage = m_nEditLayer;
}

void CSetLayer::SaveChkBoxData() {
    for (int page = 0; page < kPageCount; ++page) {
        if (m_bChecked[static_cast<std::size_t>(page)]) {
            m_nEditLayer = page;
            break;
        }
    }
    m_bHighLightEditLayer = m_bHighLightBox ? 1 : 0;
    char line[64];
    // Trace line with the layer mask and the edit page as two-digit hex.
    std::snprintf(line, sizeof line, "CSetLayer::SaveChkBoxData() %02X  %02X\n", m_wLayerMask,
                  m_nEditLayer);
    platform::trace::TraceRaw(line);
}

void CSetLayer::NoteMouseMoved() {
    m_options.m_bPageSwitched = m_options.m_bMouseMoved;
}

void CSetLayer::SelectEditPage(int page) {
    if (page < 0 || page >= kPageCount) return;
    CheckOnly(page);
    SaveChkBoxData();
    NoteMouseMoved();
    if (m_post) m_post(kApply);
    // Cleared after the post, so the next choice sees only the moves made since this one.
    m_options.m_bMouseMoved = false;
    m_options.m_nRememberedPage = page;
}

void CSetLayer::OnCancel() {
    SaveChkBoxData();
    NoteMouseMoved();
    if (m_post) {
        m_post(kApply);
        m_post(kClose);
    }
    m_options.m_bMouseMoved = false;
}

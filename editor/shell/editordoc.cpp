/*
 * Keeps the drawing's file path and caption title, reports title changes and recent files to the
 * template, and forwards view redraws to the window's callback.
 */
#include "editor/shell/editordoc.h"

#include "editor/shell/doctemplate.h"
#include "platform/fs/paths.h"

void CEditorDoc::SetPathName(const std::string& path, bool addToRecent) {
    m_strPathName = path;
    // The title is the path's file name.
    SetTitle(platform::fs::FileName(path));
    if (addToRecent && m_pTemplate) m_pTemplate->AddToRecentFileList(path);
}

void CEditorDoc::SetTitle(std::string title) {
    m_strTitle = std::move(title);
    if (m_pTemplate) m_pTemplate->NotifyTitleChanged(*this);
}

void CEditorDoc::MakeUntitled(std::string title) {
    m_strPathName.clear();
    // The path is cleared first, so the drawing has no file by the time the template hears about
    // the new title.
    SetTitle(std::move(title));
}

void CEditorDoc::UpdateAllViews() {
    if (m_viewUpdater) m_viewUpdater();
}

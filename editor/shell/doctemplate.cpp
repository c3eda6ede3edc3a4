/*
 * Owns the open drawings and tells the frame host when to make, show, activate and destroy their
 * windows. Each new drawing is made after the per-window state is reset, gets a window, and is
 * then loaded or started afresh. If any step fails, it is discarded again, window included. Files
 * of the sheet-frame folder always open as new untitled drawings titled "draw1", "draw2", and so
 * on.
 */
#include "editor/shell/doctemplate.h"

#include <algorithm>

#include "editor/shell/editorstate.h"
#include "parts/pinnumbertable.h"
#include "platform/fs/files.h"
#include "platform/fs/handoverfiles.h"
#include "platform/fs/paths.h"

namespace fs = platform::fs;

namespace {

// The document string's name for new drawings.
constexpr char kUntitledBase[] = "draw";

}  // namespace

void PrepareDrawingWindow() {
    ResetEditorStateForNewWindow();
}

CDrawingTemplate::~CDrawingTemplate() = default;

bool CDrawingTemplate::IsFrameTemplate(const std::string& path) {
    // Both sides are spelled as they exist on disk, so a differently cased path still matches; an
    // empty folder never does.
    const std::string frames = fs::ResolveCase(fs::InProgramFolder(kFrameFolder));
    const std::string folder = fs::FolderOf(fs::ResolveCase(path));
    return !folder.empty() && folder == frames + "/";
}

std::string CDrawingTemplate::NextUntitledTitle() {
    // The counter is incremented before use, so the first title is "draw1" and a failed opening
    // still uses up its number.
    return kUntitledBase + std::to_string(++m_nUntitledCount);
}

CEditorDoc* CDrawingTemplate::CreateDocumentWithFrame() {
    PrepareDrawingWindow();
    // The document is stored before its window is made so CreateFrame gets a live document; on
    // failure it is still the last element, so pop_back removes exactly it.
    m_docs.push_back(std::make_unique<CEditorDoc>(m_services, this));
    CEditorDoc* doc = m_docs.back().get();
    doc->SetNewFrame(true);
    if (!m_host.CreateFrame(*doc)) {
        m_docs.pop_back();
        return nullptr;
    }
    return doc;
}

void CDrawingTemplate::Discard(CEditorDoc* doc) {
    auto it =
        std::find_if(m_docs.begin(), m_docs.end(), [doc](const auto& d) { return d.get() == doc; });
    if (it == m_docs.end()) return;
    // Ownership goes to the host, which destroys the window before the document its view may still
    // reach.
    std::unique_ptr<CEditorDoc> owned = std::move(*it);
    m_docs.erase(it);
    m_host.DestroyFrame(std::move(owned));
}

CEditorDoc* CDrawingTemplate::FindDocument(const std::string& path) const {
    if (path.empty()) return nullptr;
    for (const auto& doc : m_docs)
        if (doc->GetPathName() == path) return doc.get();
    return nullptr;
}

CEditorDoc* CDrawingTemplate::OpenDocumentFile(const std::string& path) {
    const bool copy = IsFrameTemplate(path);
    // Only a non-template file reuses an open window; every opening of a frame template makes a
    // fresh copy.
    if (!copy)
        if (CEditorDoc* open = FindDocument(path)) {
            m_host.ActivateFrame(*open);
            return open;
        }
    CEditorDoc* doc = CreateDocumentWithFrame();
    if (!doc) return nullptr;
    if (!doc->OnOpenDocument(path)) {
        Discard(doc);
        return nullptr;
    }
    // A template copy gets no path, so saving it asks for a name instead of writing over the
    // template.
    if (copy)
        doc->MakeUntitled(NextUntitledTitle());
    else
        doc->SetPathName(path);
    m_host.InitialUpdateFrame(*doc);
    return doc;
}

CEditorDoc* CDrawingTemplate::OpenNewDocument() {
    CEditorDoc* doc = CreateDocumentWithFrame();
    if (!doc) return nullptr;
    doc->MakeUntitled(NextUntitledTitle());
    if (!doc->OnNewDocument()) {
        Discard(doc);
        return nullptr;
    }
    m_host.InitialUpdateFrame(*doc);
    return doc;
}

void CDrawingTemplate::NotifyTitleChanged(CEditorDoc& doc) {
    m_host.TitleChanged(doc);
}

void CDrawingTemplate::CloseDocument(CEditorDoc& doc) {
    // The document's own closing runs while its window still exists; only then are both destroyed.
    doc.OnCloseDocument();
    Discard(&doc);
}

void CDrawingTemplate::CloseAllDocuments() {
    while (!m_docs.empty()) CloseDocument(*m_docs.back());
}

// The drawing template: the open drawings of the editor, each in its own drawing window with
// one editing view. Opening a file that is open already activates its window; a file of the
// sheet-frame folder opens as an untitled copy, so that saving cannot overwrite the template.
//
// The windows themselves belong to the frame host (the Qt main window); the template decides
// when they are made, shown and destroyed. Before each window is made the per-drawing state is
// reset (PrepareDrawingWindow).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/shell/editordoc.h"

class CFrameHost {
public:
    virtual ~CFrameHost() = default;
    // Makes the drawing window of a new drawing (not shown yet). False when it cannot.
    virtual bool CreateFrame(CEditorDoc& doc) = 0;
    // Shows the new window, makes it the active one and gives its view the first update.
    virtual void InitialUpdateFrame(CEditorDoc& doc) = 0;
    // Destroys the drawing's window and then the drawing, which the window's view may still
    // reach until the window is gone.
    virtual void DestroyFrame(std::unique_ptr<CEditorDoc> doc) = 0;
    virtual void ActivateFrame(CEditorDoc& doc) = 0;
    // The drawing's title changed: the captions follow. Also called for a drawing whose window
    // is being made.
    virtual void TitleChanged(CEditorDoc& doc) = 0;
};

// What happens before every drawing window is made: the per-drawing editor state takes its
// start values. (The drawing's pin-number table is its own and starts empty with it;
// "tmp.pto99" beside the program belongs to the last hand-over and stays.)
void PrepareDrawingWindow();

class CDrawingTemplate {
public:
    // Every drawing is made with the services, which outlive the template.
    CDrawingTemplate(CFrameHost& host, CDocServices& services)
        : m_host(host), m_services(services) {}
    ~CDrawingTemplate();

    CDocServices& Services() const { return m_services; }

    // Opens the drawing file in a new window, or activates the window that shows it already.
    // A file in the program folder's "図面枠" folder opens as an untitled copy. Null when the
    // file cannot be read as a drawing (the document has said why) or no window could be made.
    CEditorDoc* OpenDocumentFile(const std::string& path);
    // A new untitled drawing with the sheet size of the settings.
    CEditorDoc* OpenNewDocument();
    // Destroys the drawing's window and the drawing, without asking.
    void CloseDocument(CEditorDoc& doc);
    void CloseAllDocuments();
    // The next untitled drawing is "draw1" again (after all drawings have been closed).
    void ResetUntitledCount() { m_nUntitledCount = 0; }

    const std::vector<std::unique_ptr<CEditorDoc>>& Documents() const { return m_docs; }
    // The open drawing of that file (compared as the file system spells it); null when none.
    CEditorDoc* FindDocument(const std::string& path) const;
    // True when the path lies in the program folder's sheet-frame folder.
    static bool IsFrameTemplate(const std::string& path);

    // Receives every path that goes to the front of the recent-file list.
    void SetRecentFileSink(std::function<void(const std::string&)> sink) {
        m_recentSink = std::move(sink);
    }
    void AddToRecentFileList(const std::string& path) {
        if (m_recentSink) m_recentSink(path);
    }
    void NotifyTitleChanged(CEditorDoc& doc);

private:
    // The next untitled title: "draw1", "draw2", ...
    std::string NextUntitledTitle();
    CEditorDoc* CreateDocumentWithFrame();
    void Discard(CEditorDoc* doc);

    CFrameHost& m_host;
    CDocServices& m_services;
    std::vector<std::unique_ptr<CEditorDoc>> m_docs;
    int m_nUntitledCount = 0;
    std::function<void(const std::string&)> m_recentSink;
};

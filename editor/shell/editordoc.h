// A drawing open in the editor: the drawing document with what its window shows of it, the
// file it belongs to and the title in its caption.
#pragma once

#include <functional>
#include <string>

#include "drawing/qarndoc.h"

class CDrawingTemplate;

class CEditorDoc : public CQarnDoc {
public:
    explicit CEditorDoc(CDocServices& services, CDrawingTemplate* pTemplate = nullptr)
        : CQarnDoc(services), m_pTemplate(pTemplate) {}

    // The drawing's file (UTF-8 file-system path); empty for an untitled drawing.
    const std::string& GetPathName() const { return m_strPathName; }
    // The caption title (UTF-8): the file name, or "draw" + number for an untitled drawing.
    const std::string& GetTitle() const { return m_strTitle; }
    // The drawing now belongs to this file; its title becomes the file name. With
    // `addToRecent` the path goes to the front of the recent-file list.
    void SetPathName(const std::string& path, bool addToRecent = true);
    void SetTitle(std::string title);
    // Makes the drawing untitled under the given title (a frame template opened as a copy).
    void MakeUntitled(std::string title);

    // Every view of the drawing redraws (the document's view sets its scroll sizes anew).
    void UpdateAllViews() override;
    // Who is told: the drawing window, for its view.
    void SetViewUpdater(std::function<void()> updater) { m_viewUpdater = std::move(updater); }

private:
    CDrawingTemplate* m_pTemplate;
    std::string m_strPathName;
    std::string m_strTitle;
    std::function<void()> m_viewUpdater;
};

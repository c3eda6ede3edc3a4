// The main frame's logic: its bars, the status panes that show where the cursor is, and its
// own commands (bar toggles, part preview, snapping, library settings, comment font,
// manual). The Qt main window is its host.
#pragma once

#include <array>
#include <string>

#include "drawing/geometry.h"
#include "drawing/logfont.h"
#include "editor/shell/shellhost.h"
#include "platform/interaction/commandtarget.h"

namespace platform {
class Profile;
}
struct CEditorOptions;

// Its message boxes tell the user of a choice the settings could not keep.
class CMainFrameHost : public CMessageHost {
public:
    virtual ~CMainFrameHost() = default;
    virtual void ShowToolBar(bool visible) = 0;
    virtual void ShowStatusBar(bool visible) = 0;
    // Pane 3, 4 or 5 of the status bar.
    virtual void SetStatusPane(int pane, const std::string& text) = 0;
    // The library settings dialog, modal.
    virtual void RunLibrarySettings() = 0;
    // The desktop's font dialog on `font`; true for OK with the choice in `font`.
    virtual bool ChooseCommentFont(LOGFONT& font) = 0;
    // Opens a file with the desktop's program for it; false when that could not be started.
    virtual bool OpenWithDesktop(const std::string& path) = 0;
};

// The user's manual in the program folder.
inline constexpr char kManualFile[] = "Tebrix_Drafter_manual.pdf";

class CMainFrame : public CCommandTarget {
public:
    // `options` are the editor's: the part preview and snapping are toggled there.
    CMainFrame(CMainFrameHost& host, platform::Profile& profile, CEditorOptions& options)
        : m_host(host), m_profile(profile), m_options(options) {}

    // The bars as the settings left them: [Option] DisplayToolBar and DisplayStatusBar (1 when
    // missing).
    void OnCreate();
    // Status panes 3, 4 and 5 for a cursor position in drawing units: x and y as "%5d" and
    // the sheet zone " %c%d", letter 'A' + x / 200, number y / 200 + 1 (both divisions
    // truncate toward zero, so -1 is still in zone A1).
    void SetStatusPosition(CPoint pt);
    static std::array<std::string, 3> StatusTexts(CPoint pt);

    bool IsToolBarVisible() const { return m_bToolBar; }
    bool IsStatusBarVisible() const { return m_bStatusBar; }

    bool OnCommand(int id) override;
    bool OnUpdateCommand(CCmdUI& ui) override;
    bool HasHandler(int id) const override;

private:
    void OnViewToolBar(int);
    void OnUpdateViewToolBar(CCmdUI& ui);
    void OnViewStatusBar(int);
    void OnUpdateViewStatusBar(CCmdUI& ui);
    void OnViewPartPreview(int);
    void OnUpdateViewPartPreview(CCmdUI& ui);
    void OnSnapToGrid(int);
    void OnUpdateSnapToGrid(CCmdUI& ui);
    void OnSetLibrary(int);
    void OnCommentFont(int);
    void OnHelp(int);
    // The choice just made is in force but the settings file could not keep it: says so,
    // naming the file.
    void SayNotSaved();

    static const CCommandTable<CMainFrame>& Table();

    CMainFrameHost& m_host;
    platform::Profile& m_profile;
    CEditorOptions& m_options;
    bool m_bToolBar = true;
    bool m_bStatusBar = true;
};

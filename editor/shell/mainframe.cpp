/*
 * Handles the main frame's view and settings commands through a static command table. The tool-bar
 * and status-bar toggles are kept in the profile. The part-preview and snap flags live in the
 * editor options. It also runs library settings, the comment font and help. It formats the cursor
 * position into the status bar's panes 3 to 5. OnCreate loads the bar states that the toggles
 * later flip, so it must run before them.
 */
#include "editor/shell/mainframe.h"

#include <cstdio>
#include <cstdlib>

#include "drawing/editorglobals.h"
#include "drawing/qarnfont.h"
#include "editor/shell/commandids.h"
#include "editor/shell/editorstate.h"
#include "editor/shell/shellsettings.h"
#include "editor/view/editoroptions.h"
#include "platform/fs/paths.h"
#include "platform/profile/profile.h"
#include "platform/trace/trace.h"

void CMainFrame::OnCreate() {
    // Any non-zero stored value counts as shown.
    m_bToolBar = m_profile.Get(editorsettings::kDisplayToolBar) != 0;
    m_bStatusBar = m_profile.Get(editorsettings::kDisplayStatusBar) != 0;
    m_host.ShowToolBar(m_bToolBar);
    m_host.ShowStatusBar(m_bStatusBar);
}

std::array<std::string, 3> CMainFrame::StatusTexts(CPoint pt) {
    char x[16], y[16], zone[16];
    std::snprintf(x, sizeof x, "%5d", pt.x);
    std::snprintf(y, sizeof y, "%5d", pt.y);
    // A position far off the sheet gives a letter past 'Z', as the zone rule makes it; only
    // its byte is kept printable.
    const int letter = 'A' + pt.x / 200;
    // For x = -13000, -13000/200 = -65 and 'A' - 65 = 0, which is shown as '?'.
    const char shown = letter >= 0x20 && letter < 0x7F ? static_cast<char>(letter) : '?';
    std::snprintf(zone, sizeof zone, " %c%d", shown, pt.y / 200 + 1);
    return {x, y, zone};
}

void CMainFrame::SetStatusPosition(CPoint pt) {
    const std::array<std::string, 3> texts = StatusTexts(pt);
    // The x, y and zone texts go to panes 3, 4 and 5 in that order.
    for (int i = 0; i < 3; ++i) m_host.SetStatusPane(3 + i, texts[i]);
}

const CCommandTable<CMainFrame>& CMainFrame::Table() {
    using F = CMainFrame;
    static const CCommandTable<CMainFrame> table{
        {ids::ID_VIEW_TOOLBAR, ids::ID_VIEW_TOOLBAR, &F::OnViewToolBar, &F::OnUpdateViewToolBar},
        {ids::ID_VIEW_STATUS_BAR, ids::ID_VIEW_STATUS_BAR, &F::OnViewStatusBar,
         &F::OnUpdateViewStatusBar},
        {ids::ID_VIEW_PART_PREVIEW, ids::ID_VIEW_PART_PREVIEW, &F::OnViewPartPreview,
         &F::OnUpdateViewPartPreview},
        {ids::ID_SNAP_TO_GRID, ids::ID_SNAP_TO_GRID, &F::OnSnapToGrid, &F::OnUpdateSnapToGrid},
        {ids::ID_SETTING_LIBRARY, ids::ID_SETTING_LIBRARY, &F::OnSetLibrary, nullptr},
        {ids::ID_SETTING_COMMENT_FONT, ids::ID_SETTING_COMMENT_FONT, &F::OnCommentFont, nullptr},
        {ids::ID_HELP, ids::ID_HELP, &F::OnHelp, nullptr},
    };
    return table;
}

bool CMainFrame::OnCommand(int id) {
    return Table().Dispatch(*this, id);
}

bool CMainFrame::OnUpdateCommand(CCmdUI& ui) {
    return Table().Update(*this, ui);
}

bool CMainFrame::HasHandler(int id) const {
    return Table().Has(id);
}

// The settings always hold the state shown: the new state is written before the bar follows.
// A state the settings could not keep is still shown, and the user is told that the next start
// will not have it.
void CMainFrame::OnViewToolBar(int) {
    m_bToolBar = !m_bToolBar;
    if (!m_profile.Set(editorsettings::kDisplayToolBar, m_bToolBar ? 1 : 0)) SayNotSaved();
    m_host.ShowToolBar(m_bToolBar);
}

void CMainFrame::OnUpdateViewToolBar(CCmdUI& ui) {
    ui.SetCheck(m_bToolBar ? 1 : 0);
}

void CMainFrame::OnViewStatusBar(int) {
    m_bStatusBar = !m_bStatusBar;
    if (!m_profile.Set(editorsettings::kDisplayStatusBar, m_bStatusBar ? 1 : 0)) SayNotSaved();
    m_host.ShowStatusBar(m_bStatusBar);
}

void CMainFrame::OnUpdateViewStatusBar(CCmdUI& ui) {
    ui.SetCheck(m_bStatusBar ? 1 : 0);
}

void CMainFrame::OnViewPartPreview(int) {
    // The flag changes at once, and a failed profile write only warns.
    m_options.UsePreviewFlag = !m_options.UsePreviewFlag;
    if (!SetUsePreviewOption(m_profile, m_options.UsePreviewFlag)) SayNotSaved();
}

void CMainFrame::OnUpdateViewPartPreview(CCmdUI& ui) {
    ui.SetCheck(m_options.UsePreviewFlag ? 1 : 0);
}

void CMainFrame::OnSnapToGrid(int) {
    // Nothing is written to the profile, so snap lasts only for this session.
    m_options.SnapFlag = !m_options.SnapFlag;
}

void CMainFrame::OnUpdateSnapToGrid(CCmdUI& ui) {
    ui.SetCheck(m_options.SnapFlag ? 1 : 0);
}

void CMainFrame::OnSetLibrary(int) {
    m_host.RunLibrarySettings();
}

void CMainFrame::OnCommentFont(int) {
    LOGFONT font;
    LoadCommentFont(m_profile, font);
    if (!m_host.ChooseCommentFont(font)) return;
    // The height is stored positive, so -16 becomes 16, both in the global settings and in the
    // profile.
    font.lfHeight = std::abs(font.lfHeight);
    // The global takes the font even when the profile write below fails.
    CommentFontSettings = font;
    if (!SaveCommentFont(m_profile, font)) SayNotSaved();
}

void CMainFrame::SayNotSaved() {
    m_host.Message(m_profile.WriteFailureMessage(), platform::interaction::Buttons::Ok,
                   platform::interaction::Icon::Exclamation);
}

void CMainFrame::OnHelp(int) {
    // Without the manual nothing is started: the desktop's opener would only complain.
    const std::string manual = platform::fs::InProgramFolder(kManualFile);
    if (!platform::fs::Exists(manual)) {
        platform::trace::Trace("the manual is not installed", "CMainFrame::OnHelp()");
        return;
    }
    // The manual is handed to the desktop's opener, and the editor does not wait for it.
    m_host.OpenWithDesktop(manual);
}

// The pattern dialog (dialog 141, "パターンの編集"): the library's patterns in a sorted combo box
// (1035), a tool bar (104) with the four tools and the half-grid guide, a menu bar (142) and
// the pattern editor (CPEditor, 105). Here the user creates, renames, resizes, deletes and
// draws the library's patterns. The main dialog runs it modally.
//
// The dialog works on the library's own pattern list and changes it in place; a part still
// named in the part-name list is never left with a deleted pattern. Esc does not close the
// dialog; only its close box does, and the caller then reads IsModified().
//
// This is the dialog's logic; the Qt form (libedit/ui/ptnedform.h) shows it.
#pragma once

#include <string>
#include <vector>

#include "libedit/dvodlg.h"
#include "libedit/libedithost.h"
#include "libedit/peditor.h"
#include "platform/interaction/commandtarget.h"
#include "platform/interaction/standardcommandids.h"

class CColList;
class CDvoData;
class CPtnData;

// Command ids of menu 142, accelerator table 143 and the tool bar; the edit commands keep the
// window class library's numbers.
enum EPtnEdCommand : int {
    ID_PTN_UNDO = platform::interaction::ID_EDIT_UNDO,
    ID_PTN_CUT = platform::interaction::ID_EDIT_CUT,
    ID_PTN_COPY = platform::interaction::ID_EDIT_COPY,
    ID_PTN_PASTE = platform::interaction::ID_EDIT_PASTE,
    ID_PTN_CLEAR = platform::interaction::ID_EDIT_CLEAR,
    ID_PTN_NEW = 32781,
    ID_PTN_RENAME = 32782,
    ID_PTN_RESIZE = 32783,
    ID_PTN_DELETE = 32791,
    ID_PTN_ZOOM_IN = 32788,
    ID_PTN_ZOOM_OUT = 32789,
    ID_PTN_TOOL_SELECT = 32777,
    ID_PTN_TOOL_PEN = 32778,
    ID_PTN_TOOL_LINE = 32779,
    ID_PTN_TOOL_CIRCLE = 32790,
    ID_PTN_GUIDE = 32806,
};

class CPtnEd : public CCommandTarget {
public:
    static constexpr int kResourceId = 141;
    static constexpr int kComboId = 1035;
    static constexpr int kToolBarId = 104;
    // A new pattern: 2 x 2 grid steps.
    static constexpr int kNewSize = 21;

    // One line of the combo box: "%dx%d  %s" of the pattern's size in grid steps and its name.
    struct SItem {
        std::string text;  // CP932
        CPtnData* pattern;
    };

    // `library`: whose pattern list is edited; `list`: the part-name list, whose parts may use
    // the patterns; `first`: the pattern to show first, or none.
    CPtnEd(libedit::CLibEditHost& host, CDvoData& library, const CColList& list, CPtnData* first);

    // Fills the combo box and edits the first pattern: the given one when it is listed, else
    // (without one) the first line.
    void OnInitDialog();

    // --- The combo box ---------------------------------------------------------------------------
    const std::vector<SItem>& Items() const { return m_Items; }
    int GetCurSel() const { return m_nSel; }
    // The user chose another line.
    void OnSelChange(int index);

    // --- Commands --------------------------------------------------------------------------------
    // Runs the command (the handlers check what they need, so an accelerator may call them
    // while the menu entry would be greyed); true when it is a command of this dialog.
    bool OnCommand(int id) override;
    bool OnUpdateCommand(CCmdUI& ui) override;
    bool IsCommandEnabled(int id);
    static const std::vector<SLibEditMenuPopup>& Menu();
    static const std::vector<SLibEditAccelerator>& Accelerators();
    // The tool bar's buttons in order (image i is button i).
    static const std::vector<int>& ToolBar();
    // The tool button shown pressed.
    int PressedTool() const;

    // --- Closing ---------------------------------------------------------------------------------
    // Esc: does nothing (false) until the close box has been used.
    bool OnCancel() const;
    // The close box: takes the editor's changes into the dialog's flag and lets it end.
    void OnClose();
    bool IsClosing() const { return m_bClosing; }
    bool IsModified() const { return m_bModified; }

    CPEditor& Editor() { return m_Editor; }
    CPtnData* CurrentPattern() const;

private:
    static const CCommandTable<CPtnEd>& Commands();
    void OnUndo(int);
    void OnCut(int);
    void OnCopy(int);
    void OnPaste(int);
    void OnClear(int);
    void OnNewPattern(int);
    void OnRenamePattern(int);
    void OnResizePattern(int);
    void OnDeletePattern(int);
    void OnZoomIn(int);
    void OnZoomOut(int);
    void OnTool(int id);
    void OnGuide(int);
    void UpdateNeedsPattern(CCmdUI& ui);
    void UpdateNeedsSelection(CCmdUI& ui);
    void UpdatePaste(CCmdUI& ui);
    void UpdateUndo(CCmdUI& ui);

    // Adds a line for the pattern at its sorted place; its index.
    int AddItem(CPtnData* pattern);
    int FindItem(const CPtnData* pattern) const;
    // The pattern's line anew (its text changed) and selected.
    void ReplaceItem(CPtnData* pattern);
    // Merges the floating selection and repaints (before the pattern commands).
    void MergeAndRedraw();

    libedit::CLibEditHost& m_Host;
    CDvoData& m_Library;
    const CColList& m_List;
    CPtnData* m_pFirst;
    CPEditor m_Editor;
    std::vector<SItem> m_Items;
    int m_nSel = -1;
    bool m_bModified = false;
    bool m_bClosing = false;
};

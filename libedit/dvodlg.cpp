// The main dialog's frame: start, commands and their menu state, the part commands, the list's
// and the view's notifications.
#include "libedit/dvodlg.h"

#include <algorithm>

#include "libedit/dvoattb.h"
#include "libedit/namerules.h"
#include "libedit/ptned.h"
#include "libedit/rename.h"
#include "platform/text/cp932.h"

using libedit::Answer;
using libedit::Buttons;
using libedit::EWindow;
using libedit::Icon;

namespace {

// Red marks every name whose item data is the same part as the selected name, so aliases stand
// out.
constexpr platform::raster::ColorRef kSamePartColour = platform::raster::RGB(255, 0, 0);

}  // namespace

// Runs a modal window; a timed backup that fell due meanwhile runs when it has closed.
template <class F>
auto CDvoDlg::Modal(F&& f) {
    // The counter makes IsModalOpen true while f runs and nests correctly. The pending backup runs
    // only after the count has dropped.
    ++m_nModal;
    auto result = f();
    --m_nModal;
    RunPendingBackup();
    return result;
}

// The list's notifications all go to OnListNotify. The view reports only cursor moves. The
// pin-number buffer starts as kBlockBufferSize copies of "D".
CDvoDlg::CDvoDlg(libedit::CLibEditHost& host)
    : m_Host(host),
      m_List(host, [this](int code) { OnListNotify(code); }),
      m_View(host,
             [this](int code) {
                 if (code == CPartView::kNotifyCursorMoved) OnPinCursorMove();
             }),
      m_PinNumberBuffer(kBlockBufferSize, "D") {}

CDvoDlg::~CDvoDlg() {
    // The view lets go of its part before the library destroys it.
    m_View.SetPartInfo(nullptr);
}

// The panel starts in its no-pin state at cursor (0, 0) before the backup timer is armed and the
// controls are refreshed.
void CDvoDlg::OnInitDialog() {
    m_View.SetPinCursor(0, 0);
    UpdateBlockControls();
    SetPinShape(kShapeNone);
    EnablePinControls(true);
    ShowPin(nullptr);
    m_Host.SetFocus(EWindow::List);
    ArmBackupTimer();
    m_Host.UpdateControls();
}

std::string CDvoDlg::Caption() const {
    return "部品作成１　Tebrix_LibEdt : " + m_Data.m_strTitle;
}

// --- Commands ------------------------------------------------------------------------------------

const CCommandTable<CDvoDlg>& CDvoDlg::Commands() {
    using D = CDvoDlg;
    static const CCommandTable<CDvoDlg> table{
        {ID_LIB_NEW_LIBRARY, ID_LIB_NEW_LIBRARY, &D::OnNewLibrary, nullptr},
        {ID_LIB_NEW_PART, ID_LIB_NEW_PART, &D::OnNewPart, nullptr},
        {ID_LIB_FILE_OPEN, ID_LIB_FILE_OPEN, &D::OnFileOpen, nullptr},
        {ID_LIB_FILE_SAVE_AS, ID_LIB_FILE_SAVE_AS, &D::OnFileSaveAs, nullptr},
        {ID_LIB_FILE_SAVE, ID_LIB_FILE_SAVE, &D::OnFileSave, nullptr},
        {ID_LIB_APP_EXIT, ID_LIB_APP_EXIT, &D::OnExit, nullptr},
        {ID_LIB_FILE_NEW, ID_LIB_FILE_NEW, &D::OnFileNew, nullptr},
        {ID_LIB_EDIT_CLEAR, ID_LIB_EDIT_CLEAR, &D::OnEditClear, &D::UpdateListEdit},
        {ID_LIB_EDIT_COPY, ID_LIB_EDIT_COPY, &D::OnEditCopy, &D::UpdateListEdit},
        {ID_LIB_EDIT_CUT, ID_LIB_EDIT_CUT, &D::OnEditCut, &D::UpdateListEdit},
        {ID_LIB_EDIT_PASTE, ID_LIB_EDIT_PASTE, &D::OnEditPaste, &D::UpdatePaste},
        {ID_LIB_EDIT_PATTERN, ID_LIB_EDIT_PATTERN, &D::OnEditPattern, nullptr},
        {ID_LIB_LIST_ALL, ID_LIB_LIST_ALL, &D::OnPrintAllLibraries, nullptr},
        {ID_LIB_LIST_CHOSEN, ID_LIB_LIST_CHOSEN, &D::OnPrintChosenLibraries, nullptr},
        {ID_LIB_RENAME_PART, ID_LIB_RENAME_PART, &D::OnRenamePart, &D::UpdateNeedsSelection},
        {ID_LIB_NEW_ALIAS, ID_LIB_NEW_ALIAS, &D::OnNewAlias, &D::UpdateNeedsSelection},
        {ID_LIB_ATTRIBUTES, ID_LIB_ATTRIBUTES, &D::OnAttributes, &D::UpdateNeedsSelection},
        {ID_LIB_INSERT_PIN, ID_LIB_INSERT_PIN, &D::OnInsertPin, &D::UpdateNeedsSelection},
        {ID_LIB_DELETE_PIN, ID_LIB_DELETE_PIN, &D::OnDeletePin, &D::UpdateNeedsSelection},
        {ID_LIB_APP_ABOUT, ID_LIB_APP_ABOUT, &D::OnAbout, nullptr},
        {ID_LIB_UPDATE_PIN, ID_LIB_UPDATE_PIN, &D::OnUpdatePin, nullptr},
        {ID_LIB_RELOAD_PIN, ID_LIB_RELOAD_PIN, &D::OnReloadPin, nullptr},
    };
    return table;
}

const std::vector<SLibEditMenuPopup>& CDvoDlg::Menu() {
    static const std::vector<SLibEditMenuPopup> menu{
        {"部品の作成/保存(&M)",
         {{ID_LIB_NEW_LIBRARY, "新しい部品ﾗｲﾌﾞﾗﾘの作成(&L)"},
          {ID_LIB_NEW_PART, "新しい部品の作成(&N)..."},
          {0, ""},
          {ID_LIB_FILE_OPEN, "保存済み部品を開く(&O)"},
          {ID_LIB_FILE_SAVE_AS, "部品と部品ﾗｲﾌﾞﾗﾘの保存(&H)"},
          {ID_LIB_FILE_SAVE, "部品と部品ﾗｲﾌﾞﾗﾘの上書き保存(&S)\tCtrl+S"},
          {0, ""},
          {ID_LIB_APP_EXIT, "終了(&X)"}}},
        {"部品の編集(&E)",
         {{ID_LIB_EDIT_CUT, "部品の切り取り(&t)\tCtrl+X"},
          {ID_LIB_EDIT_COPY, "部品のコピー(&C)\tCtrl+C"},
          {ID_LIB_EDIT_PASTE, "部品の貼り付け(&P)\tCtrl+V"},
          {ID_LIB_EDIT_CLEAR, "部品の削除(&D)\tDel"},
          {0, ""},
          {ID_LIB_RENAME_PART, "部品名の変更(&R)..."},
          {ID_LIB_NEW_ALIAS, "別名の作成(&S)..."},
          {ID_LIB_ATTRIBUTES, "図形属性変更(&A)..."}}},
        {"ピン(&P)",
         {{ID_LIB_INSERT_PIN, "空きピンの挿入(&I)\tCtrl+I"},
          {ID_LIB_DELETE_PIN, "ピンの削除(&D)\tCtrl+D"}}},
        {"パターン(&T)", {{ID_LIB_EDIT_PATTERN, "パターンの編集(&E)..."}}},
        {"ヘルプ(&H)", {{ID_LIB_APP_ABOUT, "Tebrix_LibEditorバージョン情報(&A)..."}}},
    };
    return menu;
}

const std::vector<SLibEditAccelerator>& CDvoDlg::Accelerators() {
    static const std::vector<SLibEditAccelerator> table{
        {'C', ID_LIB_EDIT_COPY},  {'D', ID_LIB_DELETE_PIN}, {'I', ID_LIB_INSERT_PIN},
        {'N', ID_LIB_FILE_NEW},   {'O', ID_LIB_FILE_OPEN},  {'S', ID_LIB_FILE_SAVE},
        {'V', ID_LIB_EDIT_PASTE}, {'X', ID_LIB_EDIT_CUT},   {0, ID_LIB_EDIT_CLEAR},
    };
    return table;
}

bool CDvoDlg::OnUpdateCommand(CCmdUI& ui) {
    return Commands().Update(*this, ui);
}

// Runs the command's update handler on a fresh CCmdUI and reports the enabled state it leaves.
bool CDvoDlg::IsCommandEnabled(int id) {
    CCmdUI ui;
    ui.m_nID = id;
    OnUpdateCommand(ui);
    return ui.m_bEnabled;
}

bool CDvoDlg::OnCommand(int id) {
    const auto* entry = Commands().Find(id);
    // Ids with no entry or handler, and commands whose update reports them disabled, are refused.
    // A key therefore cannot run what the menu shows greyed.
    if (!entry || !entry->m_pfnCommand || !IsCommandEnabled(id)) return false;
    Commands().Dispatch(*this, id);
    // Every command that ran is followed by a refresh of the controls, so menu states follow the
    // change.
    m_Host.UpdateControls();
    return true;
}

void CDvoDlg::UpdateNeedsSelection(CCmdUI& ui) {
    ui.Enable(m_List.GetCurSel() >= 0);
}

void CDvoDlg::UpdateListEdit(CCmdUI& ui) {
    // Cut, copy and delete need both a selected name and the focus in the list.
    ui.Enable(m_List.HasFocus() && m_List.GetCurSel() >= 0);
}

void CDvoDlg::UpdatePaste(CCmdUI& ui) {
    ui.Enable(m_List.HasFocus() && IsPartOnClipboard());
}

bool CDvoDlg::OnClose() {
    // If the changes question is cancelled or saving fails, the controls are refreshed and the
    // dialog stays open.
    if (!SaveModified()) {
        m_Host.UpdateControls();
        return false;
    }
    // Only after the question passes does the dialog mark itself closing, cancel any list drag and
    // stop the backup timer.
    m_bClosing = true;
    m_List.CancelDrag();
    m_Host.KillTimer(kTimerBackup);
    return true;
}

void CDvoDlg::OnExit(int) {
    m_Host.RequestClose();
}

void CDvoDlg::OnAbout(int) {
    Modal([&] {
        m_Host.ShowAbout();
        return 0;
    });
}

// --- Modal windows -------------------------------------------------------------------------------

Answer CDvoDlg::Ask(std::string_view text, Buttons buttons, Icon icon) {
    return Modal([&] { return m_Host.Message(text, buttons, icon); });
}

std::optional<libedit::SFileChoice> CDvoDlg::AskPath(const libedit::SFileDialog& dialog) {
    return Modal([&] { return m_Host.AskPath(dialog); });
}

// --- Notifications -------------------------------------------------------------------------------

void CDvoDlg::OnListNotify(int code) {
    if (code == CColList::kNotifySelChange) {
        OnPartListSelChange();
    } else if (code == CColList::kNotifyReorder) {
        // Reordering names changes the saved library, because each save rebuilds the name list
        // from the list.
        m_Data.m_bModified = 1;
    } else if (code == CColList::kNotifyDragEnd) {
        // A pending backup gets its chance to run once the drag has ended.
        RunPendingBackup();
    }
    m_Host.UpdateControls();
}

void CDvoDlg::OnPartListSelChange() {
    // Highlighting comes first, then the view takes the selected name's part, then the name field
    // and the pin panel follow it.
    const int sel = m_List.GetCurSel();
    HighlightSamePart(sel);
    m_View.SetPartInfo(m_List.GetItemData(sel), m_List.GetCount() > 0);
    UpdateNameField();
    ShowFirstPin();
}

void CDvoDlg::ShowFirstPin() {
    UpdateBlockControls();
    // The panel shows the pin at side 0, position 0. With no pin there, the no-pin shape and
    // no-pin control state are used.
    const CPinInfo* pin = FindPin(0, 0);
    SetShapeFromPin(pin == nullptr);
    EnablePinControls(pin == nullptr);
    ShowPin(pin);
}

void CDvoDlg::UpdateNameField() {
    m_strNameField = m_List.GetItemText(m_List.GetCurSel());
}

void CDvoDlg::HighlightSamePart(int index) {
    const CPartInfo* part = m_List.GetItemData(index);
    // With no part at index, every name gets the default colour.
    for (int i = 0; i < m_List.GetCount(); ++i)
        m_List.SetItemColor(
            i, part && m_List.GetItemData(i) == part ? kSamePartColour : CColList::kDefaultColour);
}

// --- Part commands -------------------------------------------------------------------------------

void CDvoDlg::OnNewPart(int) {
    CRename dialog(&m_List);
    dialog.m_strName = MakeNewPartName(m_List);
    dialog.m_strCaption = "新しい部品";
    if (!Modal([&] { return m_Host.RunRename(dialog); })) return;
    // The library owns the new part; the list item only points at it.
    m_Data.m_Parts.push_back(std::make_unique<CPartInfo>());
    CPartInfo* part = m_Data.m_Parts.back().get();
    const int sel = m_List.GetCurSel();
    m_List.InsertItem(sel, dialog.m_strName, part);
    // The name goes above the selection. With no selection it is appended: in a list of five
    // names, InsertItem(-1) makes six and index 5 is selected.
    const int index = sel >= 0 ? sel : m_List.GetCount() - 1;
    m_List.SetCurSel(index);
    HighlightSamePart(index);
    UpdateNameField();
    // The half-pitch choice from the dialog sets both the part and the view's drawing mode.
    m_View.SetPartInfoHalfPitch(part, dialog.m_nHalfPitch);
    m_View.SetHalfPitch(dialog.m_nHalfPitch != 0);
    ShowFirstPin();
    m_Data.m_bModified = 1;
}

void CDvoDlg::OnNewAlias(int) {
    const int sel = m_List.GetCurSel();
    if (sel < 0) return;
    CRename1 dialog(&m_List);
    dialog.m_strName = MakeNewPartName(m_List);
    dialog.m_strCaption = "新しい別名";
    if (!Modal([&] { return m_Host.RunRename1(dialog); })) return;
    CPartInfo* part = m_List.GetItemData(sel);
    // The alias points at the same part as the selected name, so both names show and edit one set
    // of pins. The new alias takes the selected row.
    m_List.InsertItem(sel, dialog.m_strName, part);
    m_List.SetCurSel(sel);
    HighlightSamePart(sel);
    UpdateNameField();
    m_View.SetPartInfo(part);
    ShowFirstPin();
    m_Data.m_bModified = 1;
}

void CDvoDlg::OnRenamePart(int) {
    const int sel = m_List.GetCurSel();
    if (sel < 0) return;
    CRename1 dialog(&m_List);
    dialog.m_strName = m_List.GetItemText(sel);
    if (!Modal([&] { return m_Host.RunRename1(dialog); })) return;
    // Only the name's text changes; the part and any aliases stay as they were.
    m_List.SetItemText(sel, dialog.m_strName);
    UpdateNameField();
    m_Data.m_bModified = 1;
}

void CDvoDlg::OnEditClear(int) {
    const int sel = m_List.GetCurSel();
    if (sel < 0) return;
    CPartInfo* part = m_List.GetItemData(sel);
    // The list shows the next name (and the view its part) before the part may go.
    m_List.DeleteItem(sel);
    bool named = false;
    // Another name pointing at the part, such as an alias, keeps the part alive. Deleting one of
    // two names removes only that name.
    for (int i = 0; i < m_List.GetCount() && !named; ++i) named = m_List.GetItemData(i) == part;
    if (!named) {
        // The view drops the part before the owning pointer is erased, so it never holds a
        // destroyed part.
        if (m_View.GetPartInfo() == part) m_View.SetPartInfo(nullptr);
        auto& parts = m_Data.m_Parts;
        parts.erase(std::remove_if(parts.begin(), parts.end(),
                                   [part](const auto& p) { return p.get() == part; }),
                    parts.end());
    }
    UpdateNameField();
    m_Data.m_bModified = 1;
}

void CDvoDlg::OnAttributes(int) {
    // The dialog works on the part the view shows, not on the list selection. A cancelled dialog
    // leaves the part untouched.
    CPartInfo* part = m_View.GetPartInfo();
    if (!part) return;
    CDvoAttb dialog(m_Host);
    dialog.m_nX = part->m_nX;
    dialog.m_nY = part->m_nY;
    dialog.m_strPrefix = part->m_strPrefix;
    dialog.m_nBlocks = part->m_nBlocks;
    dialog.m_pPattern = part->m_pPattern;
    dialog.m_pPatterns = &m_Data.m_Patterns;
    if (!Modal([&] { return m_Host.RunAttributes(dialog); })) return;
    part->m_strPrefix = dialog.m_strPrefix;
    // The block count is applied through SetBlockCount, and only when it changed.
    if (dialog.m_nBlocks != part->m_nBlocks) part->SetBlockCount(dialog.m_nBlocks);
    part->m_nX = dialog.m_nX;
    part->m_nY = dialog.m_nY;
    part->m_pPattern = dialog.m_pPattern;
    // The view reloads the part and the panel its first pin, so the new size and blocks show at
    // once.
    m_View.SetPartInfo(part);
    ShowFirstPin();
    m_Data.m_bModified = 1;
}

void CDvoDlg::OnEditPattern(int) {
    CPartInfo* part = m_View.GetPartInfo();
    // The pattern editor opens even when no part is shown, starting then from no pattern.
    CPtnEd dialog(m_Host, m_Data, m_List, part ? part->m_pPattern : nullptr);
    Modal([&] {
        m_Host.RunPatternEditor(dialog);
        return 0;
    });
    // The library is marked changed and the view redrawn only when the editor reports a change.
    if (!dialog.IsModified()) return;
    m_Data.m_bModified = 1;
    m_View.Invalidate();
}

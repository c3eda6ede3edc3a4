/*
 * Drives the pattern dialog. It keeps m_Items, the library's patterns sorted by their line text,
 * and m_nSel, the index of the entry whose pattern the CPEditor edits. Menu, accelerator and
 * tool-bar commands go through one command table, either to the editor or to the pattern commands.
 * The pattern commands first merge a floating selection, run a CRnPtn, CPtnSize or CUsePtn dialog
 * through the host and change the library. They then reinsert the changed entry, so the list stays
 * sorted and m_nSel follows it. m_bModified records library changes; closing adds the editor's own
 * flag to it.
 */
#include "libedit/ptned.h"

#include <algorithm>

#include "libedit/collist.h"
#include "libedit/patternlines.h"
#include "libedit/ptndialogs.h"
#include "libstore/dvodata.h"
#include "platform/clipboard/clipboard.h"
#include "platform/trace/trace.h"

using libedit::Answer;
using libedit::Buttons;
using libedit::Icon;

namespace {

constexpr const char* kCopyFailed = "クリップボードにコピーできませんでした。";

// The tool bar's buttons and the editor's tools, in the bar's order.
struct SToolButton {
    int id;
    int tool;  // -1: the guide, which is not a tool
};
// The order here is the tool bar's order; the guide's -1 never equals a tool, so PressedTool and
// OnTool skip it.
constexpr SToolButton kToolButtons[] = {
    {ID_PTN_TOOL_SELECT, CPEditor::kToolSelect},
    {ID_PTN_TOOL_PEN, CPEditor::kToolPen},
    {ID_PTN_TOOL_LINE, CPEditor::kToolLine},
    {ID_PTN_TOOL_CIRCLE, CPEditor::kToolCircle},
    {ID_PTN_GUIDE, -1},
};

// The rows of a pattern at a new size: the dots that both sizes hold are kept, new dots are
// clear.
std::vector<unsigned char> ResizedBits(const CPtnData& old, int width, int height) {
    CPtnData resized;
    resized.m_nWidth = width;
    resized.m_nHeight = height;
    resized.Allocate();
    // Only the overlap of the two sizes is copied: a 31 x 21 pattern resized to 21 x 31 keeps its
    // top-left 21 x 21 dots.
    const int w = std::min(old.m_nWidth, width);
    const int h = std::min(old.m_nHeight, height);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (old.GetDot(x, y)) resized.SetDot(x, y, true);
    // The old pattern is only read here, so the caller can still use its old width and height
    // until it stores this result.
    return resized.m_Bitmap;
}

}  // namespace

CPtnEd::CPtnEd(libedit::CLibEditHost& host, CDvoData& library, const CColList& list,
               CPtnData* first)
    : m_Host(host), m_Library(library), m_List(list), m_pFirst(first), m_Editor(host) {}

void CPtnEd::OnInitDialog() {
    m_Items.clear();
    // There is one entry per library pattern, each inserted in sorted place.
    for (const auto& p : m_Library.m_Patterns) AddItem(p.get());
    m_nSel = -1;
    if (m_Items.empty()) return;
    // A first pattern that is not in the list gives -1, so CurrentPattern returns nullptr and the
    // editor shows nothing.
    m_nSel = m_pFirst ? FindItem(m_pFirst) : 0;
    m_Editor.SetPattern(CurrentPattern());
}

CPtnData* CPtnEd::CurrentPattern() const {
    // Any index outside the list, -1 included, means no pattern.
    return m_nSel >= 0 && m_nSel < static_cast<int>(m_Items.size()) ? m_Items[m_nSel].pattern
                                                                    : nullptr;
}

int CPtnEd::AddItem(CPtnData* pattern) {
    SItem item{PatternLineText(*pattern), pattern};
    // upper_bound places the new entry after any entries with an equal text; the index it returns
    // becomes m_nSel for the callers.
    auto at = std::upper_bound(
        m_Items.begin(), m_Items.end(), item,
        [](const SItem& a, const SItem& b) { return SortedLineBefore(a.text, b.text); });
    const auto inserted = m_Items.insert(at, std::move(item));
    return static_cast<int>(inserted - m_Items.begin());
}

int CPtnEd::FindItem(const CPtnData* pattern) const {
    for (std::size_t i = 0; i < m_Items.size(); ++i)
        if (m_Items[i].pattern == pattern) return static_cast<int>(i);
    return -1;
}

void CPtnEd::ReplaceItem(CPtnData* pattern) {
    const int index = FindItem(pattern);
    // The entry is removed and inserted again because its text may have changed, which can move
    // its place in the sort.
    if (index >= 0) m_Items.erase(m_Items.begin() + index);
    m_nSel = AddItem(pattern);
}

void CPtnEd::OnSelChange(int index) {
    // -1 is accepted and leaves the editor without a pattern; any other out-of-range index is
    // ignored.
    if (index < -1 || index >= static_cast<int>(m_Items.size())) return;
    m_nSel = index;
    m_Editor.SetPattern(CurrentPattern());
}

void CPtnEd::MergeAndRedraw() {
    // Redraw merges a floating selection into the pattern before repainting, so dialogs that
    // follow see its dots in place.
    m_Editor.Redraw();
}

// --- Commands ------------------------------------------------------------------------------------

const CCommandTable<CPtnEd>& CPtnEd::Commands() {
    using D = CPtnEd;
    // One tool entry covers the ids from select to line, and circle has its own; entries with
    // nullptr have no update handler.
    static const CCommandTable<CPtnEd> table{
        {ID_PTN_UNDO, ID_PTN_UNDO, &D::OnUndo, &D::UpdateUndo},
        {ID_PTN_CUT, ID_PTN_CUT, &D::OnCut, &D::UpdateNeedsSelection},
        {ID_PTN_COPY, ID_PTN_COPY, &D::OnCopy, &D::UpdateNeedsSelection},
        {ID_PTN_PASTE, ID_PTN_PASTE, &D::OnPaste, &D::UpdatePaste},
        {ID_PTN_CLEAR, ID_PTN_CLEAR, &D::OnClear, &D::UpdateNeedsSelection},
        {ID_PTN_NEW, ID_PTN_NEW, &D::OnNewPattern, nullptr},
        {ID_PTN_RENAME, ID_PTN_RENAME, &D::OnRenamePattern, &D::UpdateNeedsPattern},
        {ID_PTN_RESIZE, ID_PTN_RESIZE, &D::OnResizePattern, &D::UpdateNeedsPattern},
        {ID_PTN_DELETE, ID_PTN_DELETE, &D::OnDeletePattern, &D::UpdateNeedsPattern},
        {ID_PTN_ZOOM_IN, ID_PTN_ZOOM_IN, &D::OnZoomIn, &D::UpdateNeedsPattern},
        {ID_PTN_ZOOM_OUT, ID_PTN_ZOOM_OUT, &D::OnZoomOut, &D::UpdateNeedsPattern},
        {ID_PTN_TOOL_SELECT, ID_PTN_TOOL_LINE, &D::OnTool, nullptr},
        {ID_PTN_TOOL_CIRCLE, ID_PTN_TOOL_CIRCLE, &D::OnTool, nullptr},
        {ID_PTN_GUIDE, ID_PTN_GUIDE, &D::OnGuide, nullptr},
    };
    return table;
}

const std::vector<SLibEditMenuPopup>& CPtnEd::Menu() {
    static const std::vector<SLibEditMenuPopup> menu{
        {"編集(&E)",
         {{ID_PTN_UNDO, "元に戻す(&U)\tCtrl+Z"},
          {0, ""},
          {ID_PTN_CUT, "切り取り(&T)\tCtrl+X"},
          {ID_PTN_COPY, "コピー(&C)\tCtrl+C"},
          {ID_PTN_PASTE, "貼り付け(&P)\tCtrl+V"},
          {ID_PTN_CLEAR, "削除(&D)\tDel"},
          {0, ""},
          {ID_PTN_NEW, "新しいパターン(&N)..."},
          {ID_PTN_RENAME, "パターン名の変更(&R)..."},
          {ID_PTN_RESIZE, "パターンサイズの変更(&S)..."},
          {ID_PTN_DELETE, "パターンの削除(&L)..."}}},
        {"ビュー(&V)", {{ID_PTN_ZOOM_IN, "拡大(&I)"}, {ID_PTN_ZOOM_OUT, "縮小(&O)"}}},
    };
    return menu;
}

const std::vector<SLibEditAccelerator>& CPtnEd::Accelerators() {
    static const std::vector<SLibEditAccelerator> table{
        {'Z', ID_PTN_UNDO},  {'X', ID_PTN_CUT}, {'C', ID_PTN_COPY},
        {'V', ID_PTN_PASTE}, {0, ID_PTN_CLEAR},
    };
    return table;
}

const std::vector<int>& CPtnEd::ToolBar() {
    // The id list is built once, from kToolButtons.
    static const std::vector<int> ids = [] {
        std::vector<int> out;
        for (const SToolButton& b : kToolButtons) out.push_back(b.id);
        return out;
    }();
    return ids;
}

int CPtnEd::PressedTool() const {
    for (const SToolButton& b : kToolButtons)
        if (b.tool == m_Editor.GetTool()) return b.id;
    // Select is the fallback button when no button matches the editor's tool.
    return ID_PTN_TOOL_SELECT;
}

bool CPtnEd::OnCommand(int id) {
    // After a command it handled, the host refreshes its controls, so enabled states and the
    // pressed tool follow the change.
    if (!Commands().Dispatch(*this, id)) return false;
    m_Host.UpdateControls();
    return true;
}

bool CPtnEd::OnUpdateCommand(CCmdUI& ui) {
    return Commands().Update(*this, ui);
}

bool CPtnEd::IsCommandEnabled(int id) {
    CCmdUI ui;
    ui.m_nID = id;
    // The result is whatever m_bEnabled the table's update left in the fresh CCmdUI.
    OnUpdateCommand(ui);
    return ui.m_bEnabled;
}

void CPtnEd::UpdateNeedsPattern(CCmdUI& ui) {
    ui.Enable(m_Editor.GetPattern() != nullptr);
}

void CPtnEd::UpdateNeedsSelection(CCmdUI& ui) {
    ui.Enable(m_Editor.CanCopy());
}

void CPtnEd::UpdatePaste(CCmdUI& ui) {
    // Paste needs a pattern to paste into and a DIB on the clipboard.
    ui.Enable(m_Editor.GetPattern() != nullptr &&
              m_Host.Clipboard().IsFormatAvailable(platform::kClipFormatDib));
}

void CPtnEd::UpdateUndo(CCmdUI& ui) {
    ui.Enable(m_Editor.CanUndo());
}

void CPtnEd::OnUndo(int) {
    m_Editor.Undo();
}

void CPtnEd::OnCopy(int) {
    // The update's condition is tested again here, so the command does nothing when there is no
    // selection to copy.
    if (!m_Editor.CanCopy()) return;
    if (!m_Editor.CopyToClipboard()) m_Host.Message(kCopyFailed, Buttons::Ok, Icon::Exclamation);
}

void CPtnEd::OnCut(int) {
    if (!m_Editor.CanCopy()) return;
    // The selection goes only once it is safe on the clipboard.
    if (!m_Editor.CopyToClipboard()) {
        m_Host.Message(kCopyFailed, Buttons::Ok, Icon::Exclamation);
        return;
    }
    // DeleteFloating runs only after a successful copy.
    m_Editor.DeleteFloating();
}

void CPtnEd::OnPaste(int) {
    m_Editor.PasteFromClipboard();
}

void CPtnEd::OnClear(int) {
    m_Editor.DeleteFloating();
}

void CPtnEd::OnZoomIn(int) {
    m_Editor.ZoomIn();
}

void CPtnEd::OnZoomOut(int) {
    m_Editor.ZoomOut();
}

void CPtnEd::OnTool(int id) {
    for (const SToolButton& b : kToolButtons)
        if (b.id == id && b.tool >= 0) m_Editor.SetTool(b.tool);
}

void CPtnEd::OnGuide(int) {
    m_Editor.ToggleGuide();
    // Redraw is needed because the guide lines are painted with the grid.
    m_Editor.Redraw();
}

// --- Pattern commands ----------------------------------------------------------------------------

void CPtnEd::OnNewPattern(int) {
    // Merging first puts a floating selection's dots back into the current pattern before
    // SetPattern switches to the new one.
    MergeAndRedraw();
    CRnPtn dialog(m_Library);
    // The name is left empty, so OnInitDialog proposes a free generated name.
    dialog.m_strCaption = "新しいパターン";
    if (!m_Host.RunPatternName(dialog)) return;
    auto pattern = std::make_unique<CPtnData>();
    pattern->m_strName = dialog.m_strName;
    pattern->m_nWidth = kNewSize;
    pattern->m_nHeight = kNewSize;
    pattern->Allocate();
    CPtnData* added = pattern.get();
    // The library now owns the pattern; the list and the editor keep the raw pointer, which stays
    // valid because only the unique_ptr moved.
    m_Library.m_Patterns.push_back(std::move(pattern));
    m_nSel = AddItem(added);
    m_Editor.SetPattern(added);
    m_bModified = true;
}

void CPtnEd::OnRenamePattern(int) {
    CPtnData* pattern = m_Editor.GetPattern();
    if (!pattern) return;
    MergeAndRedraw();
    CRnPtn dialog(m_Library);
    dialog.m_strName = pattern->m_strName;
    if (!m_Host.RunPatternName(dialog)) return;
    pattern->m_strName = dialog.m_strName;
    // The entry is reinserted even for an unchanged name, and m_bModified is set either way.
    ReplaceItem(pattern);
    m_bModified = true;
}

void CPtnEd::OnResizePattern(int) {
    CPtnData* pattern = m_Editor.GetPattern();
    if (!pattern) return;
    MergeAndRedraw();
    CPtnSize dialog;
    dialog.m_nWidth = pattern->m_nWidth;
    dialog.m_nHeight = pattern->m_nHeight;
    if (!m_Host.RunPatternSize(dialog)) return;
    // An unchanged step count comes back as the pattern's own size, so nothing changes here.
    if (dialog.m_nWidth == pattern->m_nWidth && dialog.m_nHeight == pattern->m_nHeight) return;
    // The rows are rebuilt before width and height change, because ResizedBits reads the old size.
    pattern->m_Bitmap = ResizedBits(*pattern, dialog.m_nWidth, dialog.m_nHeight);
    pattern->m_nWidth = dialog.m_nWidth;
    pattern->m_nHeight = dialog.m_nHeight;
    ReplaceItem(pattern);
    // Setting the same pattern again resets scroll and undo and repaints everything for the new
    // size.
    m_Editor.SetPattern(pattern);
    m_bModified = true;
}

void CPtnEd::OnDeletePattern(int) {
    CPtnData* pattern = m_Editor.GetPattern();
    if (m_Items.empty() || !pattern) return;
    m_Editor.MergeFloating();
    CUsePtn used;
    // Only parts listed in m_List are checked; if any uses the pattern, their names are shown and
    // the pattern stays.
    for (int i = 0; i < m_List.GetCount(); ++i) {
        const CPartInfo* part = m_List.GetItemData(i);
        if (part && part->m_pPattern == pattern) used.m_Names.push_back(m_List.GetItemText(i));
    }
    if (!used.m_Names.empty()) {
        m_Host.ShowUsedPattern(used);
        return;
    }
    if (m_Host.Message("作業中のパターンを削除します", Buttons::YesNo, Icon::Question) !=
        Answer::Yes)
        return;
    // No part keeps a pointer to it, not even one that no name shows.
    for (const auto& part : m_Library.m_Parts)
        if (part->m_pPattern == pattern) part->m_pPattern = nullptr;
    const int index = FindItem(pattern);
    // The editor lets go of the pattern before the library frees it, so it never holds a freed
    // pattern.
    m_Editor.SetPattern(nullptr);
    if (index >= 0) m_Items.erase(m_Items.begin() + index);
    auto& patterns = m_Library.m_Patterns;
    // This destroys the pattern, so `pattern` must not be dereferenced after this line.
    patterns.erase(std::remove_if(patterns.begin(), patterns.end(),
                                  [pattern](const auto& p) { return p.get() == pattern; }),
                   patterns.end());
    // The entry that took the deleted one's place is selected, or the new last one: deleting index
    // 4 of 5 entries selects 3.
    m_nSel = m_Items.empty() ? -1 : std::min(index, static_cast<int>(m_Items.size()) - 1);
    m_Editor.SetPattern(CurrentPattern());
    m_bModified = true;
}

// --- Closing -------------------------------------------------------------------------------------

bool CPtnEd::OnCancel() const {
    platform::trace::TraceRaw("CPtnEd::OnCancel()\n");
    // Returns true only after OnClose has set m_bClosing.
    return m_bClosing;
}

void CPtnEd::OnClose() {
    platform::trace::TraceRaw("CPtnEd::OnClose()\n");
    // The editor's flag is added to the dialog's own, so either kind of change marks the library
    // modified.
    m_bModified = m_bModified || m_Editor.IsModified();
    m_bClosing = true;
    // The editor's window goes with the dialog.
    m_Editor.OnDestroy();
}

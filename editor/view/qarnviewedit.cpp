// The edit commands of the view: undo, delete, copy, cut, bitmap copy, paste, rotate, mirror,
// attribute, logic inversion, the cross-cursor option and the comment's file. The document
// does the work; the view keeps the screen right around it and drops its cached image of the
// floating data whenever that data is replaced.
#include <sys/stat.h>

#include "drawing/editorglobals.h"
#include "drawing/qarnclip.h"
#include "drawing/qarncmnt.h"
#include "drawing/qarndoc.h"
#include "editor/view/pttype.h"
#include "editor/view/qarnview.h"
#include "editor/view/viewglobals.h"
#include "parts/partalternate.h"
#include "parts/partnumbering.h"
#include "parts/qarnpart.h"
#include "platform/fs/paths.h"
#include "platform/text/cp932.h"

namespace {

// String 61462.
const char kCommentFileMessage[] = "ｺﾒﾝﾄ値の名前のﾌｧｲﾙのｵｰﾌﾟﾝに失敗しました";
// What erases the old image of an object whose attributes changed: its exclusive-or image
// with every area bit.
constexpr DrawMode kEraseOldImage = 0xFF000004u;

bool IsCopyTool(int tool) {
    return IsSelectingTool(tool) || tool == ID_TOOL_PART || tool == ID_TOOL_TAG ||
           tool == ID_TOOL_LABEL || tool == ID_TOOL_COMMENT;
}

// The entry tool of the other slant: 32777 <-> 32778, 32779 <-> 32780.
int OtherSlant(int tool) {
    return (tool - ID_TOOL_BUSENTRY) % 2 == 0 ? tool + 1 : tool - 1;
}

// The comment's visible text: up to its font suffix.
std::string VisibleText(const CQarnComment& comment) {
    const std::string* text = comment.GetText();
    if (!text) return {};
    // "&", "!" and ":" lie below 0x40: no trail byte of a double-byte character matches.
    return text->substr(0, text->find("&!:"));
}

// An existing regular file that is not a program (no execute bit).
bool IsOpenableFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    return S_ISREG(st.st_mode) && (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) == 0;
}

}  // namespace

// --- Undo and delete -----------------------------------------------------------------------------

void CQarnView::OnEditUndo(int) {
    m_doc.Undo();
    m_pBmpTmpCache.reset();
    if (!m_doc.GetTmpFlags()) {
        // What floated is gone with the repaint below.
        m_bTmpShown = false;
        m_bSelectFrameShown = false;
    }
    // The numbering tables come back with the undone generation (CPartNumbering).
    m_host.UpdateAllViews();
    m_bSuppressBody = false;
}

void CQarnView::OnUpdateEditUndo(CCmdUI& ui) {
    ui.Enable(m_doc.CanUndo());
}

namespace {

// Delete and cut: the floating data is erased from the screen (drawn in black) and its cached
// image dropped before `take` removes it; `take` returns false when it stays, and it is then
// shown again.
template <class Take>
void TakeFloating(CQarnView& view, CQarnDoc& doc, Take take) {
    view.m_bSuppressBody = false;
    CQarnView::CClientDC dc(view);
    view.DrawCrossCursor(dc, false);
    view.DrawSelectFrame(dc, &doc, false);
    view.DrawTmp(dc, &doc, DRAW_BLACK, false);
    view.m_pBmpTmpCache.reset();
    if (!take()) {
        view.DrawTmp(dc, &doc, DRAW_XOR, true);
        view.DrawSelectFrame(dc, &doc, true);
    }
    view.DrawCrossCursor(dc, true);
}

}  // namespace

void CQarnView::OnEditDelete(int) {
    TakeFloating(*this, m_doc, [this] {
        m_doc.DelTmpData();
        return true;
    });
}

void CQarnView::OnUpdateEditDelete(CCmdUI& ui) {
    ui.Enable(m_doc.IsTmpSelection());
}

// --- Clipboard -----------------------------------------------------------------------------------

void CQarnView::OnEditCopy(int) {
    (void)m_doc.Copy(0);
}

void CQarnView::OnEditCut(int) {
    // When nothing reached the clipboard the data stays and floats as before.
    TakeFloating(*this, m_doc, [this] { return m_doc.Cut(); });
}

void CQarnView::OnEditBitmapCopy(int) {
    // The picture is drawn as printed: 1:1, no grid and no part frames, the print options'
    // texts; the screen's settings come back afterwards.
    LoadPrintOptions();
    (void)m_doc.Copy(1);
    RestorePrintOptions();
}

void CQarnView::OnUpdateEditCopy(CCmdUI& ui) {
    ui.Enable(m_doc.IsTmpSelection() && IsCopyTool(m_nTool));
}

void CQarnView::OnEditPaste(int) {
    PartNumbering(m_doc).m_State.m_strFloatingPartName.clear();
    if (m_nTool != ID_TOOL_SELECT) {
        FinishOperation(m_nTool, ID_TOOL_SELECT);
        m_nTool = ID_TOOL_SELECT;
    }
    g_bPastePending = true;

    const unsigned format = m_doc.CanPaste();
    if (format == 0) return;
    if (format == platform::kClipFormatText) {
        CPtType kind;
        kind.m_nType = m_nTextPasteKind;
        kind.m_bAskKind = true;
        if (!m_host.AskPasteKind(kind)) return;
        m_nTextPasteKind = kind.m_nType;
    }

    // At the pointer while it is over the view and not at the sheet's right or bottom edge,
    // else at the centre of what is visible; never nearer than 10 to the top-left corner.
    CPoint at = GetViewCenter();
    const CPoint pointer = m_host.GetPointerPos();
    if (IsInClient(pointer)) {
        CSize sheet;
        m_doc.GetSheetSize(&sheet);
        const CPoint units = ClientToUnits(pointer);
        if (units.x <= sheet.cx - 20 && units.y <= sheet.cy - 20) at = units;
    }
    if (at.x < 10) at.x = 10;
    if (at.y < 10) at.y = 10;
    SnapToGrid(at);

    CClientDC dc(*this);
    DrawCrossCursor(dc, false);
    g_bPasteDrawing = false;
    if (m_doc.GetTmpFlags()) FixFloating(dc);
    m_pBmpTmpCache.reset();

    if (m_doc.Paste(at, m_nTextPasteKind)) {
        g_bPasteDrawing = true;
        DrawSelectFrame(dc, &m_doc, true);
        PrepareBmpTmpCache();
        // A part that came alone takes the drawing's next free reference.
        CQarnObj* single = (m_doc.GetTmpFlags() & TMP_SINGLE) ? m_doc.GetTmpObj() : nullptr;
        if (single && single->GetType() == QARN_PART)
            PartNumbering(m_doc).NumberPastedPart(static_cast<CQarnPart&>(*single));
        DrawTmp(dc, &m_doc, DRAW_XOR, true);
        g_bPasteDrawing = false;
    }
    DrawCrossCursor(dc, true);
}

void CQarnView::OnUpdateEditPaste(CCmdUI& ui) {
    ui.Enable(m_doc.CanPaste() != 0);
}

// --- Rotate, mirror, attribute, inversion --------------------------------------------------------

namespace {

// Rotate and mirror with an entry tool: the other slant, its marker 10 units to the right
// (or back).
void SwitchSlant(CQarnView& view) {
    CQarnView::CClientDC dc(view);
    view.DrawLinePreview(dc, false);
    const int other = OtherSlant(view.m_nTool);
    view.m_ptMarker.x += other > view.m_nTool ? 10 : -10;
    view.m_nTool = other;
    view.DrawLinePreview(dc, true);
}

// Runs `edit` on the floating data between erasing its image and frame and drawing them again.
// The erasing drawing notes whether it drew footprint arcs: `edit` then leaves a part as it
// is.
template <class Edit>
void EditFloating(CQarnView& view, CQarnDoc& doc, Edit edit) {
    CQarnView::CClientDC dc(view);
    view.m_bFootprintArcsDrawn = false;
    view.DrawSelectFrame(dc, &doc, false);
    view.DrawTmp(dc, &doc, DRAW_BLACK, false);
    edit();
    view.DrawTmp(dc, &doc, DRAW_XOR, true);
    view.DrawSelectFrame(dc, &doc, true);
}

}  // namespace

void CQarnView::OnEditRotate(int) {
    if (IsEntryTool(m_nTool)) {
        SwitchSlant(*this);
        return;
    }
    EditFloating(*this, m_doc, [this] {
        if (!m_bFootprintArcsDrawn) m_doc.RotateTmp();
    });
}

void CQarnView::OnUpdateEditRotate(CCmdUI& ui) {
    ui.Enable(m_doc.CanRotate() || IsEntryTool(m_nTool));
}

void CQarnView::OnEditMirror(int) {
    m_bSuppressBody = false;
    if (IsEntryTool(m_nTool)) {
        SwitchSlant(*this);
        return;
    }
    EditFloating(*this, m_doc, [this] {
        if (m_bFootprintArcsDrawn) return;
        if (m_doc.CanMirror()) {
            m_doc.MirrorTmp();
        } else if (m_doc.CanEditTmpAll()) {
            m_doc.MirrorTmpAll();
            PrepareBmpTmpCache();
        }
    });
}

void CQarnView::OnUpdateEditMirror(CCmdUI& ui) {
    ui.Enable(m_doc.CanMirror() || m_doc.CanEditTmpAll() || IsEntryTool(m_nTool));
}

void CQarnView::OnEditAttribute(int) {
    CQarnObj* obj = m_doc.GetTmpObj();
    if (!obj) return;
    std::unique_ptr<CQarnObj> before = obj->Duplicate();
    {
        // The frame is taken off while the dialog runs: its place follows the changed object.
        CClientDC dc(*this);
        DrawSelectFrame(dc, &m_doc, false);
    }
    const bool changed = m_doc.AttributeTmp();
    CClientDC dc(*this);
    if (changed) {
        // The old image goes, the new one comes; the frame then finds the clicked text again.
        if (m_bTmpShown && before)
            before->Draw(dc, kEraseOldImage, m_nZoomMul, m_nZoomDiv, nullptr, DrawContext());
        m_bTmpShown = false;
        DrawTmp(dc, &m_doc, DRAW_XOR, true);
        if (CQarnObj* now = m_doc.GetTmpObj()) m_doc.SetTmpArea(now->GetArea());
    }
    DrawSelectFrame(dc, &m_doc, true);
}

void CQarnView::OnUpdateEditAttribute(CCmdUI& ui) {
    ui.Enable(m_doc.CanAttribute());
}

void CQarnView::OnEditAlternate(int) {
    {
        CClientDC dc(*this);
        DrawCrossCursor(dc, false);
    }
    EditFloating(*this, m_doc, [this] { ChangeAlternate(m_doc); });
    CClientDC dc(*this);
    DrawCrossCursor(dc, true);
}

void CQarnView::OnUpdateEditAlternate(CCmdUI& ui) {
    ui.Enable(CanChangeAlternate(m_doc));
}

// --- Options and the comment's file --------------------------------------------------------------

void CQarnView::OnViewCrossCursor(int) {
    g_bUseCrossCursor = !g_bUseCrossCursor;
    SetUseCrossCursor(g_bUseCrossCursor ? 1 : 0);
    m_host.UpdateAllDocuments();
}

void CQarnView::OnUpdateViewCrossCursor(CCmdUI& ui) {
    ui.SetCheck(g_bUseCrossCursor ? 1 : 0);
}

void CQarnView::OnFileOpenCommentFile(int) {
    CQarnObj* obj = m_doc.GetTmpObj();
    if (!obj || obj->GetType() != QARN_COMMENT) return;
    // The name is CP932 as the drawing holds it, "\" or "/" between folders; a relative name
    // is taken from the drawing's folder. Only an existing regular file that is not a program
    // is handed to the desktop, never through a shell.
    const std::string name = platform::fs::Slashes(
        platform::text::Cp932ToUtf8(VisibleText(*static_cast<CQarnComment*>(obj))));
    std::string path = name;
    const std::string docPath = m_host.GetDocumentPath();
    if (!name.empty() && name.front() != '/' && !docPath.empty())
        path = platform::fs::FolderOf(docPath) + name;
    if (name.empty() || !IsOpenableFile(path) || !m_host.OpenWithDesktop(path))
        m_host.MessageBox(kCommentFileMessage, platform::interaction::Buttons::Ok,
                          platform::interaction::Icon::Exclamation);
}

void CQarnView::OnUpdateFileOpenCommentFile(CCmdUI& ui) {
    CQarnObj* obj = m_doc.GetTmpObj();
    ui.Enable(obj && obj->GetType() == QARN_COMMENT);
}

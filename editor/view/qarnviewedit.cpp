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
    m_overlay.m_pBmpTmpCache.reset();
    if (!m_doc.GetTmpFlags()) {
        // What floated is gone with the repaint below.
        m_overlay.m_bTmpShown = false;
        m_overlay.m_bSelectFrameShown = false;
    }
    // The numbering tables come back with the undone generation (CPartNumbering).
    m_host.UpdateAllViews();
    m_draw.m_bSuppressBody = false;
}

void CQarnView::OnUpdateEditUndo(CCmdUI& ui) {
    ui.Enable(m_doc.CanUndo());
}

void CQarnView::TakeFloating(const std::function<bool()>& take) {
    m_draw.m_bSuppressBody = false;
    CClientDC dc(*this);
    DrawCrossCursor(dc, false);
    DrawSelectFrame(dc, &m_doc, false);
    DrawTmp(dc, &m_doc, DRAW_BLACK, false);
    m_overlay.m_pBmpTmpCache.reset();
    if (!take()) {
        DrawTmp(dc, &m_doc, DRAW_XOR, true);
        DrawSelectFrame(dc, &m_doc, true);
    }
    DrawCrossCursor(dc, true);
}

void CQarnView::OnEditDelete(int) {
    TakeFloating([this] {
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
    TakeFloating([this] { return m_doc.Cut(); });
}

void CQarnView::OnEditBitmapCopy(int) {
    // The picture is drawn as printed: 1:1, no grid and no part frames, the print options'
    // texts; the screen's settings come back afterwards.
    LoadPrintOptions();
    (void)m_doc.Copy(1);
    RestorePrintOptions();
}

void CQarnView::OnUpdateEditCopy(CCmdUI& ui) {
    ui.Enable(m_doc.IsTmpSelection() && IsCopyTool(m_tool.m_nTool));
}

void CQarnView::OnEditPaste(int) {
    PartNumbering(m_doc).m_State.m_strFloatingPartName.clear();
    if (!m_tool.IsSelect()) {
        FinishOperation(m_tool.m_nTool, ID_TOOL_SELECT);
        m_tool.m_nTool = ID_TOOL_SELECT;
    }
    m_options.m_bPastePending = true;

    const unsigned format = m_doc.CanPaste();
    if (format == 0) return;
    if (format == platform::kClipFormatText) {
        CPtType kind(CPtType::EPurpose::PasteKind);
        kind.m_nType = m_tool.m_nTextPasteKind;
        if (!m_host.AskPasteKind(kind)) return;
        m_tool.m_nTextPasteKind = kind.m_nType;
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
    m_options.m_bPasteDrawing = false;
    if (m_doc.GetTmpFlags()) FixFloating(dc);
    m_overlay.m_pBmpTmpCache.reset();

    if (m_doc.Paste(at, m_tool.m_nTextPasteKind)) {
        m_options.m_bPasteDrawing = true;
        DrawSelectFrame(dc, &m_doc, true);
        PrepareBmpTmpCache();
        // A part that came alone takes the drawing's next free reference.
        CQarnObj* single = (m_doc.GetTmpFlags() & TMP_SINGLE) ? m_doc.GetTmpObj() : nullptr;
        if (single && single->GetType() == QARN_PART)
            PartNumbering(m_doc).NumberPastedPart(static_cast<CQarnPart&>(*single));
        DrawTmp(dc, &m_doc, DRAW_XOR, true);
        m_options.m_bPasteDrawing = false;
    }
    DrawCrossCursor(dc, true);
}

void CQarnView::OnUpdateEditPaste(CCmdUI& ui) {
    ui.Enable(m_doc.CanPaste() != 0);
}

// --- Rotate, mirror, attribute, inversion --------------------------------------------------------

void CQarnView::SwitchSlant() {
    CClientDC dc(*this);
    DrawLinePreview(dc, false);
    const int other = OtherSlant(m_tool.m_nTool);
    m_tool.m_ptMarker.x += other > m_tool.m_nTool ? 10 : -10;
    m_tool.m_nTool = other;
    DrawLinePreview(dc, true);
}

void CQarnView::EditFloating(const std::function<void()>& edit) {
    CClientDC dc(*this);
    m_draw.m_bFootprintArcsDrawn = false;
    DrawSelectFrame(dc, &m_doc, false);
    DrawTmp(dc, &m_doc, DRAW_BLACK, false);
    edit();
    DrawTmp(dc, &m_doc, DRAW_XOR, true);
    DrawSelectFrame(dc, &m_doc, true);
}

void CQarnView::OnEditRotate(int) {
    if (m_tool.PlacesEntry()) {
        SwitchSlant();
        return;
    }
    EditFloating([this] {
        if (!m_draw.m_bFootprintArcsDrawn) m_doc.RotateTmp();
    });
}

void CQarnView::OnUpdateEditRotate(CCmdUI& ui) {
    ui.Enable(m_doc.CanRotate() || m_tool.PlacesEntry());
}

void CQarnView::OnEditMirror(int) {
    m_draw.m_bSuppressBody = false;
    if (m_tool.PlacesEntry()) {
        SwitchSlant();
        return;
    }
    EditFloating([this] {
        if (m_draw.m_bFootprintArcsDrawn) return;
        if (m_doc.CanMirror()) {
            m_doc.MirrorTmp();
        } else if (m_doc.CanEditTmpAll()) {
            m_doc.MirrorTmpAll();
            PrepareBmpTmpCache();
        }
    });
}

void CQarnView::OnUpdateEditMirror(CCmdUI& ui) {
    ui.Enable(m_doc.CanMirror() || m_doc.CanEditTmpAll() || m_tool.PlacesEntry());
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
        if (m_overlay.m_bTmpShown && before)
            before->Draw(dc, kEraseOldImage, m_zoom.m_nZoomMul, m_zoom.m_nZoomDiv, nullptr,
                         DrawContext());
        m_overlay.m_bTmpShown = false;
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
    EditFloating([this] { ChangeAlternate(m_doc); });
    CClientDC dc(*this);
    DrawCrossCursor(dc, true);
}

void CQarnView::OnUpdateEditAlternate(CCmdUI& ui) {
    ui.Enable(CanChangeAlternate(m_doc));
}

// --- Options and the comment's file --------------------------------------------------------------

void CQarnView::OnViewCrossCursor(int) {
    m_options.m_bUseCrossCursor = !m_options.m_bUseCrossCursor;
    SetUseCrossCursor(m_options.m_bUseCrossCursor ? 1 : 0);
    m_host.UpdateAllDocuments();
}

void CQarnView::OnUpdateViewCrossCursor(CCmdUI& ui) {
    ui.SetCheck(m_options.m_bUseCrossCursor ? 1 : 0);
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

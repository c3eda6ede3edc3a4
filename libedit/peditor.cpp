// The pattern editor's state and input: tools, mouse, selection, clipboard and undo. Painting
// is peditordraw.cpp.
#include "libedit/peditor.h"

#include <algorithm>
#include <cstdlib>

#include "libedit/ptnshapes.h"
#include "platform/clipboard/clipboard.h"
#include "platform/raster/dib.h"

using libedit::EButton;
using libedit::ECursor;
using libedit::EScroll;
using libedit::EWindow;
using platform::raster::MonoBitmap;
using platform::raster::Point;
using platform::raster::Rect;
using platform::raster::Size;

CPEditor::CPEditor(libedit::CLibEditHost& host) : m_Host(host) {}

// --- What is edited ------------------------------------------------------------------------------

void CPEditor::SetPattern(CPtnData* pattern) {
    // Both run while m_pPattern is still the old one, so a floating selection lands in the old
    // pattern's bits.
    CancelDrag();
    MergeFloating();
    m_pPattern = pattern;
    m_bUndo = false;
    m_bSelShown = false;
    m_UndoBits.clear();
    if (pattern) {
        // Every dot of the size has its bits (a pattern that came without them is all clear).
        if (pattern->m_Bitmap.size() < pattern->GetBitmapSize())
            pattern->m_Bitmap.resize(pattern->GetBitmapSize(), 0);
        // Unused until SaveUndo, since m_bUndo was just cleared.
        m_UndoBits.assign(pattern->m_Bitmap.size(), 0);
    }
    m_Scroll[0].Reset();
    m_Scroll[1].Reset();
    UpdateTotal();
    InvalidateAll();
}

void CPEditor::SetTool(int tool) {
    // Any tool change ends a drag and writes a floating selection into the pattern.
    CancelDrag();
    m_nTool = tool;
    m_bSelShown = false;
    MergeFloating();
}

void CPEditor::SetZoom(int zoom) {
    // Stored even without a pattern, so the next SetPattern uses it.
    if (m_nZoom == zoom) return;
    m_nZoom = zoom;
    if (!m_pPattern) return;
    CancelDrag();
    UpdateTotal();
    InvalidateAll();
}

void CPEditor::Redraw() {
    MergeFloating();
    InvalidateAll();
}

Size CPEditor::TotalSize() const {
    if (!m_pPattern) return {0, 0};
    return {m_pPattern->m_nWidth * m_nZoom + 2 * kMargin,
            m_pPattern->m_nHeight * m_nZoom + 2 * kMargin};
}

void CPEditor::UpdateTotal() {
    const Size total = TotalSize();
    m_Scroll[0].SetTotal(total.cx);
    m_Scroll[1].SetTotal(total.cy);
    m_Scroll[0].SetClient(m_Scroll[0].Client());
    m_Scroll[1].SetClient(m_Scroll[1].Client());
}

// --- Geometry ------------------------------------------------------------------------------------

Point CPEditor::DotToPoint(Point dot) const {
    // The centre of a dot's square: at zoom 8, dot (2, 3) lies at (kMargin + 20, kMargin + 28).
    return {kMargin + dot.x * m_nZoom + m_nZoom / 2, kMargin + dot.y * m_nZoom + m_nZoom / 2};
}

bool CPEditor::PointToDot(Point logical, Point& dot) const {
    if (!m_pPattern) {
        dot = {0, 0};
        return false;
    }
    const int x = (logical.x - kMargin) / m_nZoom;
    const int y = (logical.y - kMargin) / m_nZoom;
    // True only when clamping changed nothing: width 16, zoom 8 and x = kMargin + 130 give 16,
    // clamped to 15, so false.
    dot = {std::clamp(x, 0, std::max(0, m_pPattern->m_nWidth - 1)),
           std::clamp(y, 0, std::max(0, m_pPattern->m_nHeight - 1))};
    return dot.x == x && dot.y == y;
}

Point CPEditor::Logical(int x, int y) const {
    return {x + m_Scroll[0].Pos(), y + m_Scroll[1].Pos()};
}

bool CPEditor::OnFloating(Point dot) const {
    if (!m_pFloat) return false;
    return dot.x >= m_FloatPos.x && dot.y >= m_FloatPos.y &&
           dot.x < m_FloatPos.x + m_pFloat->m_nWidth && dot.y < m_FloatPos.y + m_pFloat->m_nHeight;
}

Rect CPEditor::DotBox(Point a, Point b) {
    // An inclusive box with its corners in order: (5, 2) and (1, 7) give {1, 2, 5, 7}.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// --- Selection, clipboard, undo ------------------------------------------------------------------

bool CPEditor::CanCopy() const {
    return m_nTool == kToolSelect && m_pFloat != nullptr;
}

void CPEditor::SaveUndo() {
    // One level of undo: each call replaces the saved copy of the whole bitmap.
    if (!m_pPattern) return;
    m_UndoBits = m_pPattern->m_Bitmap;
    m_bUndo = true;
}

void CPEditor::Undo() {
    if (!m_bUndo || !m_pPattern) return;
    // Ends a drag first so no band or overlay stays drawn; a second Undo does nothing until the
    // next SaveUndo.
    CancelDrag();
    // The floating selection goes without being merged: the saved bits held its dots.
    m_pFloat.reset();
    m_pPattern->m_Bitmap = m_UndoBits;
    m_bUndo = false;
    m_bSelShown = false;
    InvalidateAll();
}

void CPEditor::LiftSelection() {
    // Needs a pattern. The set dots of the inclusive box move into a new floating pattern and are
    // cleared here; (1, 2) to (5, 7) gives 5 x 6.
    const Rect box = DotBox(m_P1, m_P2);
    auto lifted = std::make_unique<CPtnData>();
    lifted->m_nWidth = box.right - box.left + 1;
    lifted->m_nHeight = box.bottom - box.top + 1;
    lifted->Allocate();
    bool any = false;
    for (int y = box.top; y <= box.bottom; ++y) {
        for (int x = box.left; x <= box.right; ++x) {
            if (!m_pPattern->GetDot(x, y)) continue;
            any = true;
            lifted->SetDot(x - box.left, y - box.top, true);
            m_pPattern->SetDot(x, y, false);
        }
    }
    if (!any) {
        // Nothing was taken: nothing to undo either.
        m_bUndo = false;
        return;
    }
    m_pFloat = std::move(lifted);
    m_FloatPos = {box.left, box.top};
    m_P1 = {box.left, box.top};
    m_P2 = {box.right, box.bottom};
    m_bSelShown = true;
    InvalidateDots(m_P1, m_P2);
}

bool CPEditor::MergeFloating() {
    // Dots are ORed in: clear dots of the selection leave the pattern's dots under them set.
    if (!m_pFloat) return false;
    const Point far{m_FloatPos.x + m_pFloat->m_nWidth - 1, m_FloatPos.y + m_pFloat->m_nHeight - 1};
    if (m_pPattern) {
        // What lies outside the pattern is dropped.
        const int w = std::min(m_pFloat->m_nWidth, m_pPattern->m_nWidth - m_FloatPos.x);
        const int h = std::min(m_pFloat->m_nHeight, m_pPattern->m_nHeight - m_FloatPos.y);
        // With width 32 and an 8-wide selection at x = 28, w is 4: only four columns are written.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (m_pFloat->GetDot(x, y))
                    m_pPattern->SetDot(m_FloatPos.x + x, m_FloatPos.y + y, true);
    }
    // The whole box, also where it reached past the pattern's edge.
    InvalidateDots(m_FloatPos, far);
    m_P1 = m_FloatPos;
    m_P2 = far;
    m_pFloat.reset();
    m_bSelShown = false;
    return true;
}

bool CPEditor::CopyToClipboard() {
    // The selection stays floating; the result is what the clipboard reports.
    if (!CanCopy()) return false;
    // Set dots become black (0), clear dots white (1).
    MonoBitmap picture(m_pFloat->m_nWidth, m_pFloat->m_nHeight, true);
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            if (m_pFloat->GetDot(x, y)) picture.SetBit(x, y, false);
    return m_Host.Clipboard().SetData(platform::kClipFormatDib,
                                      platform::raster::PackedDibFromMono(picture));
}

void CPEditor::DeleteFloating() {
    // The lifted dots were cleared from the pattern at the lift, so dropping the selection erases
    // them; Undo can bring them back.
    if (!CanCopy()) return;
    CancelDrag();
    InvalidateDots(m_FloatPos,
                   {m_FloatPos.x + m_pFloat->m_nWidth - 1, m_FloatPos.y + m_pFloat->m_nHeight - 1});
    m_pFloat.reset();
    m_bSelShown = false;
    m_bModified = true;
}

void CPEditor::PasteFromClipboard() {
    if (!m_pPattern) return;
    // SetTool merges any floating selection before SaveUndo, so Undo returns to the pattern before
    // the paste; an empty clipboard still leaves this undo point.
    SetTool(kToolSelect);
    SaveUndo();
    const auto dib = m_Host.Clipboard().GetData(platform::kClipFormatDib);
    if (!dib) return;
    const auto picture =
        platform::raster::MonoFromPackedDib(*dib, m_pPattern->m_nWidth, m_pPattern->m_nHeight);
    if (!picture || picture->Width() <= 0 || picture->Height() <= 0) return;
    auto pasted = std::make_unique<CPtnData>();
    pasted->m_nWidth = picture->Width();
    pasted->m_nHeight = picture->Height();
    pasted->Allocate();
    // Every pixel that is not white is a set dot.
    for (int y = 0; y < picture->Height(); ++y)
        for (int x = 0; x < picture->Width(); ++x)
            if (!picture->Bit(x, y)) pasted->SetDot(x, y, true);
    // The dot under the window's top-left corner, clamped into the pattern: at scroll (0, 0) that
    // is dot (0, 0). Parts past the pattern's edge are dropped at merge.
    Point at;
    PointToDot({m_Scroll[0].Pos(), m_Scroll[1].Pos()}, at);
    m_pFloat = std::move(pasted);
    m_FloatPos = at;
    m_P1 = at;
    m_P2 = {at.x + m_pFloat->m_nWidth - 1, at.y + m_pFloat->m_nHeight - 1};
    m_bSelShown = true;
    m_bModified = true;
    InvalidateDots(m_P1, m_P2);
}

// --- Input ---------------------------------------------------------------------------------------

void CPEditor::OnSize(int width, int height) {
    m_Screen.Resize(std::max(0, width), std::max(0, height), kBackground);
    m_Scroll[0].SetClient(width);
    m_Scroll[1].SetClient(height);
    InvalidateAll();
}

void CPEditor::OnScroll(bool horizontal, EScroll code, int thumb) {
    // Takes focus on any scroll; repaints only when the axis reports a move.
    m_Host.SetFocus(EWindow::PatternEditor);
    libedit::CScrollAxis& axis = m_Scroll[horizontal ? 0 : 1];
    if (axis.ScrollTo(axis.Requested(code, thumb))) InvalidateAll();
}

void CPEditor::SetCapture(std::optional<SCapture> capture) {
    const bool was = m_Capture.has_value();
    m_Capture = capture;
    // The host is told only when a capture starts or ends; !was is true when one starts.
    if (was != capture.has_value()) m_Host.CaptureMouse(EWindow::PatternEditor, !was);
}

void CPEditor::CancelDrag() {
    if (!m_Capture) return;
    // Band and overlay are drawn by toggling, so a second toggle erases them. A floating selection
    // is not merged here.
    if (m_Capture->band && m_bSelShown) ToggleSelectRect();
    if (m_pOverlay) {
        if (m_bOverlayShown) ToggleOverlay();
        m_pOverlay.reset();
    }
    SetCapture(std::nullopt);
}

void CPEditor::OnButtonDown(EButton button, int x, int y) {
    // While a capture is held, another press is ignored.
    if (m_Capture || !m_pPattern) return;
    Point dot;
    const bool inside = PointToDot(Logical(x, y), dot);
    switch (m_nTool) {
        case kToolSelect:
            if (button != EButton::Left) return;
            if (inside && OnFloating(dot)) {
                // Keeps the grip: a selection at (10, 4) pressed at (12, 5) gives offset (-2, -1).
                m_DragOffset = {m_FloatPos.x - dot.x, m_FloatPos.y - dot.y};
                SetCapture(SCapture{button, false});
                return;
            }
            // A press off the selection merges it; a band starts only inside the pattern.
            MergeFloating();
            if (!inside) return;
            m_P1 = m_P2 = dot;
            SetCapture(SCapture{button, true});
            ToggleSelectRect();
            return;
        case kToolPen:
            if (!inside) return;
            // One undo point per stroke, saved at the press; the left button sets dots, the right
            // one clears them.
            SaveUndo();
            m_pPattern->SetDot(dot.x, dot.y, button == EButton::Left);
            InvalidateDots(dot, dot);
            SetCapture(SCapture{button, false});
            m_bModified = true;
            return;
        default:  // line, circle
            // Not started while a selection floats.
            if (!inside || m_pFloat) return;
            SaveUndo();
            m_P1 = m_P2 = dot;
            SetCapture(SCapture{button, false});
            BuildOverlay();
            ToggleOverlay();
            return;
    }
}

void CPEditor::OnMouseMove(int x, int y) {
    if (!m_pPattern) return;
    Point dot;
    const bool inside = PointToDot(Logical(x, y), dot);
    // The move cursor shows over a floating selection even when no button is held.
    SetCursor(m_nTool == kToolSelect && inside && OnFloating(dot) ? ECursor::Move : ECursor::Arrow);
    if (!m_Capture) return;
    switch (m_nTool) {
        case kToolSelect:
            if (m_Capture->band) {
                // Redrawn only when the dot changed: erased at the old corner, drawn at the new.
                if (dot == m_P2) return;
                ToggleSelectRect();
                m_P2 = dot;
                ToggleSelectRect();
            } else if (m_pFloat) {
                // The selection stays inside the pattern.
                const Point at{
                    std::clamp(dot.x + m_DragOffset.x, 0,
                               std::max(0, m_pPattern->m_nWidth - m_pFloat->m_nWidth)),
                    std::clamp(dot.y + m_DragOffset.y, 0,
                               std::max(0, m_pPattern->m_nHeight - m_pFloat->m_nHeight))};
                // Erased at the old place, drawn at the new; a drag of the selection marks the
                // pattern modified.
                if (at == m_FloatPos) return;
                XorFloatingNow();
                m_FloatPos = at;
                m_P1 = at;
                m_P2 = {at.x + m_pFloat->m_nWidth - 1, at.y + m_pFloat->m_nHeight - 1};
                XorFloatingNow();
                m_bModified = true;
            }
            return;
        case kToolPen:
            // No undo point is saved while dragging, so the whole stroke is one undo step.
            if (!inside) return;
            m_pPattern->SetDot(dot.x, dot.y, m_Capture->button == EButton::Left);
            InvalidateDots(dot, dot);
            return;
        default:
            // The preview is erased, rebuilt for the new end and drawn again.
            if (dot == m_P2) return;
            ToggleOverlay();
            m_P2 = dot;
            BuildOverlay();
            ToggleOverlay();
            return;
    }
}

void CPEditor::OnButtonUp(EButton button, int, int) {
    if (!m_Capture || m_Capture->button != button) return;
    // Copied before SetCapture clears it, so its band flag can still be read.
    const SCapture capture = *m_Capture;
    SetCapture(std::nullopt);
    switch (m_nTool) {
        case kToolSelect:
            // Releasing a moved selection leaves it floating until merged.
            if (!capture.band) return;
            if (m_bSelShown) ToggleSelectRect();
            // A band that moved at most one dot each way lifts nothing: (3, 3) to (4, 4) lifts
            // nothing, (3, 3) to (5, 3) lifts.
            if (std::abs(m_P1.x - m_P2.x) > 1 || std::abs(m_P1.y - m_P2.y) > 1) {
                SaveUndo();
                LiftSelection();
            }
            return;
        case kToolPen:
            return;
        default:
            if (m_bOverlayShown) ToggleOverlay();
            m_pOverlay.reset();
            // The left button draws the shape, the right one erases it; the undo point was saved
            // at the press.
            PutShape(button == EButton::Left);
            m_bModified = true;
            InvalidateDots(m_P1, m_P2);
            return;
    }
}

void CPEditor::BuildOverlay() {
    // Needs a pattern. Uses the same point lists as PutShape, so the preview matches what is put;
    // tools other than the line get the ellipse.
    m_pOverlay = std::make_unique<CPtnData>();
    m_pOverlay->m_nWidth = m_pPattern->m_nWidth;
    m_pOverlay->m_nHeight = m_pPattern->m_nHeight;
    m_pOverlay->Allocate();
    const auto dots =
        m_nTool == kToolLine ? libedit::LinePoints(m_P1, m_P2) : libedit::EllipsePoints(m_P1, m_P2);
    for (const Point& p : dots) m_pOverlay->SetDot(p.x, p.y, true);
}

void CPEditor::PutShape(bool ink) {
    const auto dots =
        m_nTool == kToolLine ? libedit::LinePoints(m_P1, m_P2) : libedit::EllipsePoints(m_P1, m_P2);
    for (const Point& p : dots) m_pPattern->SetDot(p.x, p.y, ink);
}

void CPEditor::SetCursor(ECursor cursor) {
    // The host is told only when the cursor actually changes.
    if (cursor == m_Cursor) return;
    m_Cursor = cursor;
    m_Host.SetCursor(EWindow::PatternEditor, cursor);
}

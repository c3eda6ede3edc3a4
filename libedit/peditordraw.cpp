// The pattern editor's picture: dots, grid or ticks, and the inverted overlays.
#include <algorithm>

#include "libedit/peditor.h"
#include "platform/raster/devicecontext.h"

using namespace platform::raster;
using libedit::EWindow;

namespace {

// The grid lines of one colour are drawn together, the stronger colours last, so that the blue
// grid runs unbroken through the guide and the fine lines.
enum ELineKind { kFine, kGuide, kGrid };

}  // namespace

// --- Out of date ---------------------------------------------------------------------------------

void CPEditor::InvalidateDots(Point a, Point b) {
    const Point ca = DotToPoint(a);
    const Point cb = DotToPoint(b);
    const int half = m_nZoom / 2;
    const Rect logical{std::min(ca.x, cb.x) - half, std::min(ca.y, cb.y) - half,
                       std::max(ca.x, cb.x) + half + 1, std::max(ca.y, cb.y) + half + 1};
    m_Screen.Invalidate(logical.Offset(-m_Scroll[0].Pos(), -m_Scroll[1].Pos()));
    m_Host.Invalidate(EWindow::PatternEditor);
}

void CPEditor::InvalidateAll() {
    m_Screen.InvalidateAll();
    m_Host.Invalidate(EWindow::PatternEditor);
}

template <class F>
void CPEditor::DrawNow(F&& draw) {
    Flush();
    DeviceContext dc(m_Screen.Pixels());
    dc.SetWindowOrigin({m_Scroll[0].Pos(), m_Scroll[1].Pos()});
    draw(dc);
    m_Host.Invalidate(EWindow::PatternEditor);
}

void CPEditor::ToggleSelectRect() {
    DrawNow([this](DeviceContext& dc) { DrawSelectRect(dc); });
    m_bSelShown = !m_bSelShown;
}

void CPEditor::ToggleOverlay() {
    if (!m_pOverlay) return;
    DrawNow([this](DeviceContext& dc) { DrawOverlay(dc); });
    m_bOverlayShown = !m_bOverlayShown;
}

void CPEditor::XorFloatingNow() {
    DrawNow([this](DeviceContext& dc) {
        DrawFloating(dc);
        if (m_bSelShown) DrawSelectRect(dc);
    });
}

// --- Painting ------------------------------------------------------------------------------------

void CPEditor::Flush() {
    if (!m_Screen.IsDirty()) return;
    const Rect dirty = m_Screen.TakeDirty();
    DeviceContext dc(m_Screen.Pixels());
    dc.SetClipRect(dirty);
    dc.FillSolidRect(dirty, kBackground);
    const Point origin{m_Scroll[0].Pos(), m_Scroll[1].Pos()};
    dc.SetWindowOrigin(origin);
    Paint(dc, dirty.Offset(origin.x, origin.y));
}

void CPEditor::Paint(DeviceContext& dc, const Rect& paint) const {
    if (!m_pPattern) return;
    DrawDots(dc);
    DrawGrid(dc, paint);
    if (m_pFloat) DrawFloating(dc);
    if (m_pOverlay && m_bOverlayShown) DrawOverlay(dc);
    if (m_bSelShown) DrawSelectRect(dc);
}

void CPEditor::DrawDots(DeviceContext& dc) const {
    const int w = m_pPattern->m_nWidth;
    const int h = m_pPattern->m_nHeight;
    if (w <= 0 || h <= 0) return;
    const MonoBitmap bits(w, h, m_pPattern->m_Bitmap);
    // A set bit (1) takes the background colour: black; a clear bit the text colour: white.
    const DCState saved = dc.SaveState();
    dc.SetBkColor(kBlack);
    dc.SetTextColor(kWhite);
    dc.StretchBlt(kMargin, kMargin, w * m_nZoom, h * m_nZoom, bits, 0, 0, w, h, kSrcCopy);
    dc.RestoreState(saved);
}

void CPEditor::DrawGrid(DeviceContext& dc, const Rect& paint) const {
    const int w = m_pPattern->m_nWidth;
    const int h = m_pPattern->m_nHeight;
    const DCState saved = dc.SaveState();
    if (m_nZoom == kZoomSmall) {
        // Ticks 10 pixels long outside the dots at every tenth row and column.
        dc.SetPen(Pen::Solid(kGridColour));
        for (int j = 0; j < h; j += 10) {
            const int y = kMargin + j;
            if (y < paint.top || y >= paint.bottom) continue;
            dc.MoveTo(10, y);
            dc.LineTo(20, y);
            dc.MoveTo(w + 29, y);
            dc.LineTo(w + 19, y);
        }
        for (int i = 0; i < w; i += 10) {
            const int x = kMargin + i;
            if (x < paint.left || x >= paint.right) continue;
            dc.MoveTo(x, 10);
            dc.LineTo(x, 20);
            dc.MoveTo(x, h + 29);
            dc.LineTo(x, h + 19);
        }
        dc.RestoreState(saved);
        return;
    }
    // A line along every dot boundary k, counted from the dots' left or top edge.
    auto kindOf = [this](int k) {
        if (k % 10 <= 1) return kGrid;
        if (m_bGuide && k % 5 <= 1) return kGuide;
        return kFine;
    };
    const int right = kMargin + w * m_nZoom;  // the last vertical line, drawn too
    const int bottom = kMargin + h * m_nZoom;
    for (ELineKind kind : {kFine, kGuide, kGrid}) {
        dc.SetPen(Pen::Solid(kind == kGrid    ? kGridColour
                             : kind == kGuide ? kGuideColour
                                              : kLineColour));
        for (int k = 0; k <= h; ++k) {
            const int y = kMargin + k * m_nZoom;
            if (y < paint.top || y >= paint.bottom || kindOf(k) != kind) continue;
            dc.MoveTo(kMargin, y);
            dc.LineTo(right + 1, y);
        }
        for (int k = 0; k <= w; ++k) {
            const int x = kMargin + k * m_nZoom;
            if (x < paint.left || x >= paint.right || kindOf(k) != kind) continue;
            dc.MoveTo(x, kMargin);
            dc.LineTo(x, bottom + 1);
        }
    }
    dc.RestoreState(saved);
}

void CPEditor::XorDots(DeviceContext& dc, const CPtnData& bits, Point at, const Rect& part) const {
    if (part.IsEmpty()) return;
    const MonoBitmap mono(bits.m_nWidth, bits.m_nHeight, bits.m_Bitmap);
    // A set bit (1) is the red of the background colour, combined by exclusive-or; a clear
    // bit is black, which leaves the picture as it is.
    const DCState saved = dc.SaveState();
    dc.SetBkColor(kXorColour);
    dc.SetTextColor(kBlack);
    dc.StretchBlt(kMargin + (at.x + part.left) * m_nZoom, kMargin + (at.y + part.top) * m_nZoom,
                  part.Width() * m_nZoom, part.Height() * m_nZoom, mono, part.left, part.top,
                  part.Width(), part.Height(), kSrcInvert);
    dc.RestoreState(saved);
}

void CPEditor::DrawFloating(DeviceContext& dc) const {
    XorDots(dc, *m_pFloat, m_FloatPos, {0, 0, m_pFloat->m_nWidth, m_pFloat->m_nHeight});
}

void CPEditor::DrawOverlay(DeviceContext& dc) const {
    // Only the part inside the drag's box.
    const Rect box = DotBox(m_P1, m_P2);
    XorDots(dc, *m_pOverlay, {0, 0}, {box.left, box.top, box.right + 1, box.bottom + 1});
}

void CPEditor::DrawSelectRect(DeviceContext& dc) const {
    const Point a = DotToPoint(m_P1);
    const Point b = DotToPoint(m_P2);
    dc.DrawFocusRect(
        {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1});
}

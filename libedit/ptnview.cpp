/*
 * Draws one pattern into a backing image that the host shows as the preview window. SetPattern and
 * OnSize set the scroll totals and client sizes, and any change goes through Invalidate.
 * Invalidate marks the image dirty and asks the host to repaint. Flush redraws only when the image
 * is dirty, shifting the drawing by the scroll position, so repeated repaint requests cost one
 * redraw.
 */
#include "libedit/ptnview.h"

#include <algorithm>

#include "libedit/maskpaint.h"
#include "libstore/ptndata.h"
#include "platform/raster/devicecontext.h"

using namespace platform::raster;

void CPtnView::SetPattern(const CPtnData* pattern) {
    m_pPattern = pattern;
    const bool shown = pattern != nullptr;
    // The total is the pattern plus a margin on both sides; with no pattern both axes get a total
    // of 0, so nothing can scroll.
    m_Scroll[0].SetTotal(shown ? pattern->m_nWidth + 2 * kMargin : 0);
    m_Scroll[1].SetTotal(shown ? pattern->m_nHeight + 2 * kMargin : 0);
    for (auto& axis : m_Scroll) {
        axis.Reset();
        // With the position just reset to 0, this applies the size handler's limit against the new
        // total.
        axis.SetClient(axis.Client());
    }
    Invalidate();
}

void CPtnView::OnSize(int width, int height) {
    m_Screen.Resize(std::max(0, width), std::max(0, height), kWhite);
    m_Scroll[0].SetClient(width);
    m_Scroll[1].SetClient(height);
    Invalidate();
}

void CPtnView::OnScroll(bool horizontal, libedit::EScroll code, int thumb) {
    // The preview takes the focus before the scroll is applied.
    m_Host.SetFocus(libedit::EWindow::Preview);
    libedit::CScrollAxis& axis = m_Scroll[horizontal ? 0 : 1];
    // Only a scroll that actually moves the position repaints; a request at the limit does
    // nothing.
    if (axis.ScrollTo(axis.Requested(code, thumb))) Invalidate();
}

void CPtnView::Invalidate() {
    m_bDirty = true;
    m_Host.Invalidate(libedit::EWindow::Preview);
}

void CPtnView::Flush() {
    if (!m_bDirty) return;
    m_bDirty = false;
    // The whole image is cleared first, because Paint draws only the set dots.
    m_Screen.Fill(kWhite);
    DeviceContext dc(m_Screen);
    // The origin is the scroll position, so a pattern scrolled by (30, 0) has its first dot at x =
    // kMargin - 30 = -10, off the left edge.
    dc.SetWindowOrigin({m_Scroll[0].Pos(), m_Scroll[1].Pos()});
    Paint(dc);
}

void CPtnView::Paint(DeviceContext& dc) const {
    // A pattern without a bitmap leaves the cleared white image.
    if (!m_pPattern || !m_pPattern->HasBitmap()) return;
    const MonoBitmap bitmap(m_pPattern->m_nWidth, m_pPattern->m_nHeight, m_pPattern->m_Bitmap);
    libedit::PaintMask(dc, kMargin, kMargin, bitmap, kBlack);
}

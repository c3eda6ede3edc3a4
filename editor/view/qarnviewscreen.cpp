// The view's screen: the backing image, the coalesced repaint, scrolling and the client
// context of the overlays.
#include <algorithm>

#include "drawing/qarndoc.h"
#include "editor/view/qarnview.h"
#include "editor/view/viewgeometry.h"

namespace {

// The window's background: the view's window class paints black.
constexpr platform::raster::ColorRef kBackground = platform::raster::kBlack;

}  // namespace

CQarnView::CClientDC::CClientDC(CQarnView& view) : m_view(view), m_dc(view.m_screen.Pixels()) {
    view.OnPrepareDC(m_dc);
}

CQarnView::CClientDC::~CClientDC() {
    const CSize client = m_view.GetClientSize();
    m_view.m_host.UpdateScreen({0, 0, client.cx, client.cy});
}

void CQarnView::RequestFlush() {
    if (m_bFlushPending || !m_screen.IsDirty()) return;
    m_bFlushPending = true;
    m_host.RequestFlush();
}

void CQarnView::Invalidate() {
    m_screen.InvalidateAll();
    RequestFlush();
}

void CQarnView::Invalidate(const CRect& client) {
    m_screen.Invalidate(ToRasterRect(client));
    RequestFlush();
}

void CQarnView::Flush() {
    m_bFlushPending = false;
    const platform::raster::Rect dirty = m_screen.TakeDirty();
    if (dirty.IsEmpty()) return;
    platform::raster::DeviceContext dc(m_screen.Pixels());
    dc.FillSolidRect(dirty, kBackground);
    dc.SetClipRect(dirty);
    OnPrepareDC(dc);
    OnDraw(dc);
    m_host.UpdateScreen(FromRasterRect(dirty));
}

void CQarnView::OnSize(int cx, int cy) {
    cx = std::max(cx, 0);
    cy = std::max(cy, 0);
    if (cx == m_screen.Width() && cy == m_screen.Height()) return;
    m_screen.Resize(cx, cy, kBackground);
    // A larger window may show more of the sheet than the position allows.
    const CPoint clamped = ClampScroll(m_zoom.m_ptScroll);
    if (clamped != m_zoom.m_ptScroll) m_zoom.m_ptScroll = clamped;
    UpdateScrollBars();
    RequestFlush();
}

void CQarnView::ScrollToPosition(CPoint pos) {
    pos = ClampScroll(pos);
    if (pos == m_zoom.m_ptScroll) return;
    const CPoint delta = pos - m_zoom.m_ptScroll;
    m_zoom.m_ptScroll = pos;
    // The picture moves against the scroll direction; the strip it uncovers is repainted.
    if (!m_screen.IsAllDirty()) m_screen.Scroll(-delta.x, -delta.y);
    RequestFlush();
    const CSize client = GetClientSize();
    m_host.UpdateScreen({0, 0, client.cx, client.cy});
    UpdateScrollBars();
}

bool CQarnView::OnScrollBy(CSize delta, bool doScroll) {
    const CPoint target =
        ClampScroll({m_zoom.m_ptScroll.x + delta.cx, m_zoom.m_ptScroll.y + delta.cy});
    if (target == m_zoom.m_ptScroll) return false;
    if (!doScroll) return true;

    // The overlays are erased before the pixels move and drawn again after, so that none of
    // them is torn between the moved pixels and the repainted strip.
    bool crossCursor = false;
    bool selectFrame = false;
    bool rubberBand = false;
    {
        CClientDC dc(*this);
        if (m_overlay.m_bCrossCursorShown) {
            DrawCrossCursor(dc, false);
            crossCursor = true;
        }
        if (m_overlay.m_bSelectFrameShown) {
            DrawSelectFrame(dc, &m_doc, false);
            selectFrame = true;
        } else if (m_overlay.m_bRubberBandShown) {
            DrawRubberBand(dc, false);
            rubberBand = true;
        }
    }
    ScrollToPosition(target);
    CClientDC dc(*this);
    if (selectFrame) DrawSelectFrame(dc, &m_doc, true);
    if (rubberBand) DrawRubberBand(dc, true);
    if (crossCursor) DrawCrossCursor(dc, true);
    return true;
}

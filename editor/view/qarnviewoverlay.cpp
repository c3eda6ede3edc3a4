// The exclusive-or overlays of the view: the floating objects' image (with its cached bitmap),
// the selection frame, the rubber band, the cross cursor and the line, junction and entry
// previews. Each routine records in its "shown" flag what it left on the screen.
#include <algorithm>
#include <memory>

#include "drawing/editorglobals.h"
#include "drawing/qarndoc.h"
#include "drawing/qarnentr.h"
#include "drawing/qarnjunc.h"
#include "editor/view/qarnview.h"
#include "editor/view/viewgeometry.h"
#include "editor/view/waitcursor.h"
#include "platform/trace/trace.h"

namespace {

using platform::raster::ColorRef;
using platform::raster::DeviceContext;
using platform::raster::RGB;

constexpr ColorRef kOverlayColour = RGB(255, 0, 0);
// The cached image is made only up to this size in pixels (margin included).
constexpr int kBmpCacheMaxWidth = 3000;
constexpr int kBmpCacheMaxHeight = 2000;
// Pixels added to the cached image's width and height (and blitted with it).
constexpr int kBmpCacheMargin = 20;
// The mode word of the cached image: black, bodies only, every area bit.
constexpr DrawMode kBmpCacheMode = 0xFF00000Au;

}  // namespace

void CQarnView::DrawTmp(DeviceContext& dc, CQarnDoc* pDoc, DrawMode mode, bool show) {
    if (mode == DRAW_XOR && !show && !m_overlay.m_bTmpShown) return;  // nothing to erase
    if (!pDoc) return;
    // Parts show the pin swaps of this drawing's pin-number table.
    CDocPartData* const partData = pDoc->GetPartData();
    // Floating objects are drawn whatever their page, except in their final form.
    const int extra = (mode & DRAW_SCREEN) ? 0 : DRAWFILTER_ALL_PAGES;

    if (m_overlay.m_pBmpTmpCache && mode == DRAW_XOR) {
        // The fast path: the bodies come from the cached image in one transfer; only the
        // texts (and, with the drag tool, the stretched wires) are drawn object by object.
        CPoint origin{pDoc->GetTmpArea().left - m_overlay.m_sizeBmpTmpCache.cx,
                      pDoc->GetTmpArea().top - m_overlay.m_sizeBmpTmpCache.cy};
        CRect area = pDoc->GetTmpArea();
        LogToDevPoint(origin);
        LogToDevRect(area);
        const ColorRef oldBk = dc.GetBkColor();
        const ColorRef oldText = dc.GetTextColor();
        // White bits (the image's background) leave the screen alone, black bits (the
        // objects) turn red by exclusive-or.
        dc.SetBkColor(platform::raster::kBlack);
        dc.SetTextColor(kOverlayColour);
        dc.BitBlt(origin.x, origin.y, area.right - area.left + kBmpCacheMargin,
                  area.bottom - area.top + kBmpCacheMargin, *m_overlay.m_pBmpTmpCache, 0, 0,
                  platform::raster::kSrcInvert);
        dc.SetBkColor(oldBk);
        dc.SetTextColor(oldText);

        CQarnObjList& list = pDoc->GetTmpList();
        const bool selecting = m_tool.Selects();
        if (selecting && !m_options.m_bLayerMoving) m_draw.m_bSuppressBody = true;
        if (!m_options.m_bPasteDrawing && m_options.m_bPastePending) {
            m_options.m_bPastePending = false;
            m_draw.m_bSuppressBody = false;
        }
        if (m_options.m_bPageSwitched) {
            m_draw.m_bSuppressBody = false;
            if (m_options.m_bPasteDrawing) m_draw.m_bSuppressBody = true;
        }
        m_draw.m_bDragDraw = m_tool.IsDrag();
        DrawTmpData(dc, list, mode, extra | (m_tool.IsDrag() ? DRAWFILTER_ONE_PICKED_END : 0),
                    partData);
        // The bodies came from the image for this drawing only: every other drawing (a
        // repaint, the final form, the next cached image) draws them.
        m_draw.m_bSuppressBody = false;
    } else {
        CQarnObjList& list = pDoc->GetTmpList();
        m_options.m_bPastePending = false;
        if (DrawTmpData(dc, list, mode, extra, partData) && (mode & DRAW_SCREEN))
            AfterObjectsDrawn();
        // Erased in black, the objects leave black where they covered grid dots, the frame or
        // other objects: what they covered is painted again at the next flush.
        if (mode == DRAW_BLACK) InvalidateDrawn(list, mode, extra, partData);
    }
    m_overlay.m_bTmpShown = mode == DRAW_XOR ? show : false;
}

void CQarnView::InvalidateDrawn(CQarnObjList& list, DrawMode mode, int filter,
                                CDocPartData* partData) {
    // The objects are drawn once more onto a scratch copy of the client area prepared as the
    // screen is; every pixel they change there is one they changed on the screen.
    constexpr ColorRef kUntouched = RGB(1, 2, 3);  // a colour no drawing mode paints
    platform::raster::PixelBuffer scratch(m_screen.Width(), m_screen.Height(), kUntouched);
    DeviceContext dc(scratch);
    OnPrepareDC(dc);
    if (DrawTmpData(dc, list, mode, filter, partData) == 0) return;
    CRect drawn{scratch.Width(), scratch.Height(), 0, 0};
    for (int y = 0; y < scratch.Height(); ++y) {
        const ColorRef* row = scratch.Row(y);
        int first = 0;
        while (first < scratch.Width() && row[first] == kUntouched) ++first;
        if (first == scratch.Width()) continue;
        int last = scratch.Width() - 1;
        while (row[last] == kUntouched) --last;
        drawn.left = std::min(drawn.left, first);
        drawn.right = std::max(drawn.right, last + 1);
        drawn.top = std::min(drawn.top, y);
        drawn.bottom = y + 1;
    }
    if (drawn.left < drawn.right) Invalidate(drawn);
}

bool CQarnView::PrepareBmpTmpCache() {
    platform::trace::TraceRaw("\nCalled CQarnView::PrepareBmpTmpCache()");
    m_overlay.m_pBmpTmpCache.reset();
    const int flags = m_doc.GetTmpFlags();
    if (flags == 0 || ((flags & TMP_SINGLE) && !(flags & TMP_DRAG))) {
        platform::trace::TraceRaw("\nCanceled CQarnView::PrepareBmpTmpCache()");
        return false;
    }
    const CRect area = m_doc.GetTmpArea();
    CSize size{area.right - area.left, area.bottom - area.top};
    LogToDevSize(size);
    size.cx += kBmpCacheMargin;
    size.cy += kBmpCacheMargin;
    if (size.cx > kBmpCacheMaxWidth || size.cy > kBmpCacheMaxHeight || size.cx <= 0 || size.cy <= 0)
        return false;

    auto bitmap = std::make_unique<platform::raster::MonoBitmap>(size.cx, size.cy, true);
    DeviceContext mdc(*bitmap);
    CQarnObjList& list = m_doc.GetTmpList();

    // The image is drawn relative to the grid point at or before the area's corner; the offset
    // of the corner against it is kept to place the image again.
    const CSize snap{area.left / 10 * 10, area.top / 10 * 10};
    m_overlay.m_sizeBmpTmpCache = {area.left - snap.cx, area.top - snap.cy};

    // Each object is moved to the image's origin, drawn and moved back, rather than drawn
    // through a shifted window origin: the zoomed coordinates of (v - snap) and of v round
    // differently at some levels, and the image must match what the objects draw themselves.
    CWaitCursor wait(m_host);
    const CDrawContext context = DrawContext();
    for (auto& node : list) {
        CQarnObj* obj = node.get();
        if (!obj || obj->IsDeleted() || HasOnePickedEnd(*obj)) continue;
        obj->Move({-snap.cx, -snap.cy});
        obj->Draw(mdc, kBmpCacheMode, m_zoom.m_nZoomMul, m_zoom.m_nZoomDiv, nullptr, context);
        obj->Move({snap.cx, snap.cy});
    }
    m_overlay.m_pBmpTmpCache = std::move(bitmap);
    return true;
}

void CQarnView::DrawSelectFrame(DeviceContext& dc, CQarnDoc* pDoc, bool show) {
    if (!show && !m_overlay.m_bSelectFrameShown) return;
    if (!pDoc) return;
    if (!pDoc->GetTmpFlags()) {
        m_overlay.m_bSelectFrameShown = false;
        return;
    }
    CRect rect = pDoc->GetTmpArea();
    LogToDevRect(rect);

    CRect body = rect;
    CRect name = rect;
    CRect ref = rect;
    auto byTarget = [&] {
        switch (g_nFrameTarget) {
            case 1:
                return body;
            case 2:
                return name;
            case 3:
                return ref;
            default:
                return rect;
        }
    };
    CPoint click = m_options.m_ptLastClick;
    DevToLogPoint(click);
    const int hit =
        pDoc->HitTestTmpData(click, body, name, ref, m_zoom.m_nZoomMul, m_zoom.m_nZoomDiv);
    // The three rectangles are supplied only for a single floating object; for a selection of
    // several the frame stays around the whole area.
    const bool single = pDoc->GetTmpObj() != nullptr && !(pDoc->GetTmpFlags() & TMP_DRAG);
    if (single) {
        if (m_capture.m_nMoveMode != 0) {
            rect = byTarget();
        } else if (hit == 2) {
            rect = name;
            g_nPartRotateSelector = 2;
            g_nFrameTarget = 2;
        } else if (hit == 4) {
            rect = ref;
            g_nPartRotateSelector = 3;
            g_nFrameTarget = 3;
        } else {
            rect = byTarget();
        }
    }
    rect.left -= 1;
    rect.top -= 1;
    rect.right += 2;
    rect.bottom += 2;
    dc.DrawFocusRect(ToRasterRect(rect));
    m_overlay.m_bSelectFrameShown = show;
}

void CQarnView::DrawRubberBand(DeviceContext& dc, bool show) {
    if (!show && !m_overlay.m_bRubberBandShown) return;
    CRect rect;
    MakeRectFromPoints(m_capture.m_ptAnchor, m_capture.m_ptCurrent, rect);
    LogToDevRect(rect);
    dc.DrawFocusRect(ToRasterRect(rect));
    m_overlay.m_bRubberBandShown = show;
}

void CQarnView::DrawCrossCursor(DeviceContext& dc, bool show) {
    // A virtual pointer (a platform that cannot move the real one) is shown by the cross
    // cursor whatever the option says; one that is on the screen can always be erased.
    if (!m_options.m_bUseCrossCursor && !m_host.IsPointerVirtual() &&
        !m_overlay.m_bCrossCursorShown)
        return;
    if (!show && !m_overlay.m_bCrossCursorShown) return;
    // The top edge of the first rectangle is the horizontal hair, the left edge of the second
    // the vertical one; their other edges lie outside the sheet.
    CRect horizontal{-10, m_pointer.m_ptCursor.y, 5000, 4000};
    CRect vertical{m_pointer.m_ptCursor.x, -10, 5000, 4000};
    LogToDevRect(horizontal);
    LogToDevRect(vertical);
    dc.DrawFocusRect(ToRasterRect(horizontal));
    dc.DrawFocusRect(ToRasterRect(vertical));
    m_overlay.m_bCrossCursorShown = show;
}

void CQarnView::DrawLinePreview(DeviceContext& dc, bool show) {
    if (!show && !m_overlay.m_bLinePreviewShown) return;
    const platform::raster::DCState saved = dc.SaveState();
    dc.SetRop2(platform::raster::Rop2::XorPen);
    auto line = [&](CPoint a, CPoint b) {
        LogToDevPoint(a);
        LogToDevPoint(b);
        dc.MoveTo(a.x, a.y);
        dc.LineTo(b.x, b.y);
    };
    auto marker = [&](std::unique_ptr<CQarnObj> obj) {
        if (!obj) return;
        obj->SetP1(m_tool.m_ptMarker);
        obj->Draw(dc, DRAW_XOR, m_zoom.m_nZoomMul, m_zoom.m_nZoomDiv, nullptr, DrawContext());
    };
    switch (m_tool.m_nTool) {
        case ID_TOOL_WIRE:
        case ID_TOOL_BUS: {
            dc.SetPen(platform::raster::Pen::Solid(kOverlayColour,
                                                   m_tool.m_nTool == ID_TOOL_BUS ? 3 : 1));
            const CPoint elbow = m_capture.m_bHorzFirst
                                     ? CPoint{m_capture.m_ptCurrent.x, m_capture.m_ptAnchor.y}
                                     : CPoint{m_capture.m_ptAnchor.x, m_capture.m_ptCurrent.y};
            line(m_capture.m_ptAnchor, elbow);
            line(elbow, m_capture.m_ptCurrent);
            break;
        }
        case ID_TOOL_DASH:
        case ID_TOOL_SOLIDLINE:
            dc.SetPen(m_tool.m_nTool == ID_TOOL_DASH
                          ? platform::raster::Pen::Dotted(kOverlayColour)
                          : platform::raster::Pen::Solid(kOverlayColour, 1));
            dc.SetBkMode(platform::raster::BkMode::Transparent);
            line(m_capture.m_ptAnchor, m_capture.m_ptCurrent);
            break;
        case ID_TOOL_BUSENTRY:
        case ID_TOOL_BUSENTRY2:
        case ID_TOOL_WIREENTRY:
        case ID_TOOL_WIREENTRY2: {
            auto entry = NewQarnObj<CQarnEntry>();
            if (entry) entry->SetStyle(m_tool.m_nTool - ID_TOOL_BUSENTRY);
            marker(std::move(entry));
            break;
        }
        case ID_TOOL_JUNCTION:
            marker(NewQarnObj<CQarnJunc>());
            break;
        default:
            break;
    }
    dc.RestoreState(saved);
    m_overlay.m_bLinePreviewShown = show;
}

// Painting of the sheet: grid, sheet frame with its zone labels, and the objects of the current
// page. The overlays are in qarnviewoverlay.cpp.
#include <algorithm>
#include <optional>
#include <string>

#include "drawing/editorglobals.h"
#include "drawing/qarndoc.h"
#include "drawing/qarnfont.h"
#include "editor/view/qarnview.h"
#include "platform/fs/files.h"
#include "platform/fs/handoverfiles.h"
#include "platform/fs/paths.h"
#include "platform/trace/trace.h"

namespace {

using platform::raster::ColorRef;
using platform::raster::DeviceContext;
using platform::raster::RGB;

constexpr ColorRef kGridColour = RGB(255, 0, 0);
constexpr ColorRef kFrameColour = RGB(255, 255, 0);
// Zones of the sheet frame: 200 units each, labelled at their middles.
constexpr int kZoneSize = 200;
constexpr int kZoneFirstLabel = 100;

int Scale(int v, int mul, int div) {
    return static_cast<int>(static_cast<long long>(v) * mul / div);
}

// The drawing-name marker "99.tmpf": the compressed save takes the drawing's name from it (the
// text up to its first "."). The file is written over its start, never shortened, so a shorter
// name leaves the tail of a longer one, which the reader does not look at. It is written when
// the name of the drawing read last differs from the name written last, not for every object.
// Painting shows no message: a write that fails is tried again when objects are next drawn.
// The name written last is kept for the process, as the marker is one file of the program folder
// that every view writes.
void WriteDrawingNameMarker() {
    static std::optional<std::string> written;
    if (written && *written == g_strLastOpenedName) return;
    const std::string bytes =
        platform::fs::ToFilePath(g_strLastOpenedName).value_or(g_strLastOpenedName);
    if (platform::fs::OverwriteStart(platform::fs::InProgramFolder(kDrawingNameFile), bytes))
        written = g_strLastOpenedName;
}

}  // namespace

bool CQarnView::HasOnePickedEnd(const CQarnObj& obj) {
    const int picked = obj.GetStatus() & (OBJ_PICK_P1 | OBJ_PICK_P2);
    return picked == OBJ_PICK_P1 || picked == OBJ_PICK_P2;
}

void CQarnView::OnDraw(DeviceContext& dc) {
    // Every repaint restarts the backup countdown: the backup runs after an interval without
    // repaints. The interval was read when the view was first shown.
    m_timers.SetTimer(TIMER_BACKUP, m_options.m_nBackupInterval);

    DrawGrid(dc);
    DrawSheetFrame(dc, DRAW_SCREEN);
    DrawDocData(dc, &m_doc, DRAW_SCREEN);
    if (m_options.m_bPrintPreview) {
        m_options.m_bPrintPreview = false;
        m_draw.m_bPrintingMode = false;
    }
    if (m_overlay.m_bTmpShown) DrawTmp(dc, &m_doc, DRAW_XOR, true);
    if (m_overlay.m_bSelectFrameShown) DrawSelectFrame(dc, &m_doc, true);
    if (m_overlay.m_bRubberBandShown) DrawRubberBand(dc, true);
    if (m_overlay.m_bLinePreviewShown) DrawLinePreview(dc, true);
    if (m_overlay.m_bCrossCursorShown) DrawCrossCursor(dc, true);
}

void CQarnView::DrawGrid(DeviceContext& dc) {
    if (!m_options.m_bDisplayGrid) return;
    const int band = m_zoom.m_nZoomMul * 10 / m_zoom.m_nZoomDiv;
    const int pitch = m_zoom.m_nZoomMul * (m_options.HalfGridFlag ? 5 : 10) / m_zoom.m_nZoomDiv;
    if (pitch <= 0) return;
    const CSize sheet = DeviceSheetSize();
    const int lastX = Scale(m_zoom.m_rcPrintArea.right, m_zoom.m_nZoomMul, m_zoom.m_nZoomDiv) + 1;
    const int lastY = Scale(m_zoom.m_rcPrintArea.bottom, m_zoom.m_nZoomMul, m_zoom.m_nZoomDiv) + 1;
    // Dots stand on the multiples of the pitch strictly inside the frame band. Only the
    // multiples within the context's clip are visited; the others would be clipped.
    const platform::raster::Rect clip = dc.ClipBox();
    auto firstMultiple = [pitch](int from) {
        return std::max(0, (from + pitch - 1) / pitch) * pitch;
    };
    const int x0 = firstMultiple(std::max(clip.left, band + 1));
    const int y0 = firstMultiple(std::max(clip.top, band + 1));
    const int x1 = std::min({lastX, clip.right - 1, sheet.cx - band - 1});
    const int y1 = std::min({lastY, clip.bottom - 1, sheet.cy - band - 1});
    for (int y = y0; y <= y1; y += pitch)
        for (int x = x0; x <= x1; x += pitch) dc.SetPixel(x, y, kGridColour);
}

void CQarnView::DrawSheetFrame(DeviceContext& dc, DrawMode flags) {
    CSize sheet;
    m_doc.GetSheetSize(&sheet);
    const int w = sheet.cx;
    const int h = sheet.cy;
    const int wd = Scale(w, m_zoom.m_nZoomMul, m_zoom.m_nZoomDiv);
    const int hd = Scale(h, m_zoom.m_nZoomMul, m_zoom.m_nZoomDiv);
    const int f = m_zoom.m_nZoomMul * 10 / m_zoom.m_nZoomDiv;
    const ColorRef colour = (flags & DRAW_SCREEN) ? kFrameColour : platform::raster::kBlack;

    const platform::raster::DCState saved = dc.SaveState();
    dc.SetPen(platform::raster::Pen::Solid(colour, 1));
    dc.SetRop2(platform::raster::Rop2::CopyPen);
    auto line = [&dc](int x1, int y1, int x2, int y2) {
        dc.MoveTo(x1, y1);
        dc.LineTo(x2, y2);
    };
    if (m_zoom.m_rcPrintArea.left <= 10) {
        line(f, f, f, hd - f);
        DrawZoneDigits(dc, colour, 2, flags);
        if (m_zoom.m_rcPrintArea.left <= 0) line(0, 0, 0, hd - 1);
    }
    if (m_zoom.m_rcPrintArea.top <= 10) {
        line(f, f, wd - f, f);
        DrawZoneLetters(dc, colour, f - 2, flags);
        if (m_zoom.m_rcPrintArea.top <= 0) line(0, 0, wd - 1, 0);
    }
    if (m_zoom.m_rcPrintArea.right >= w - 10) {
        line(wd - f, f, wd - f, hd - f + 1);
        DrawZoneDigits(dc, colour, wd - f + 1, flags);
        if (m_zoom.m_rcPrintArea.right >= w - 1) line(wd - 1, 0, wd - 1, hd);
    }
    if (m_zoom.m_rcPrintArea.bottom >= h - 10) {
        line(f, hd - f, wd - f, hd - f);
        // The bottom row of letters only at 1:1, where the band is wide enough for it.
        if (m_zoom.m_nZoomMul == m_zoom.m_nZoomDiv) DrawZoneLetters(dc, colour, hd - 2, flags);
        if (m_zoom.m_rcPrintArea.bottom >= h - 1) line(0, hd - 1, wd - 1, hd - 1);
    }
    dc.RestoreState(saved);
}

void CQarnView::DrawZoneLetters(DeviceContext& dc, ColorRef colour, int y, DrawMode flags) {
    CSize sheet;
    m_doc.GetSheetSize(&sheet);
    char letter = 'A';
    for (int at = kZoneFirstLabel; at < sheet.cx; at += kZoneSize, ++letter) {
        const char text[1] = {letter};
        theQarnFont.PutFont(dc, Scale(at, m_zoom.m_nZoomMul, m_zoom.m_nZoomDiv), y,
                            std::string_view(text, 1), 1, colour, flags, false, true, 1, 1);
    }
}

void CQarnView::DrawZoneDigits(DeviceContext& dc, ColorRef colour, int x, DrawMode flags) {
    CSize sheet;
    m_doc.GetSheetSize(&sheet);
    // "1" .. "9", then "0", then "1" again.
    int k = 0;
    for (int at = kZoneFirstLabel; at < sheet.cy; at += kZoneSize, ++k) {
        const char text[1] = {static_cast<char>('0' + (k + 1) % 10)};
        theQarnFont.PutFont(dc, x, Scale(at, m_zoom.m_nZoomMul, m_zoom.m_nZoomDiv),
                            std::string_view(text, 1), 1, colour, flags, false, true, 1, 1);
    }
}

void CQarnView::DrawDocData(DeviceContext& dc, CQarnDoc* pDoc, DrawMode flags) {
    if (!pDoc) return;
    // Parts show the pin swaps of this drawing's pin-number table.
    CDocPartData* const partData = pDoc->GetPartData();
    int drawn = 0;
    auto pass = [&](DrawMode mode) {
        for (int n = 0; n < 4; ++n) {
            CQarnObjList* list = pDoc->GetDataList(n);
            if (!list) break;
            drawn += DrawTmpData(dc, *list, mode, 0, partData);
        }
    };
    if (pDoc->m_bHighLightEditLayer && (flags & DRAW_SCREEN)) {
        // The other visible pages first, in the highlight colour, then the edit page.
        pass(flags | DRAW_OTHER_LAYER);
        pass(flags);
    } else {
        pass(flags);
    }
    if (drawn) AfterObjectsDrawn();
    g_bUseRememberedPage = false;
}

int CQarnView::DrawTmpData(DeviceContext& dc, CQarnObjList& list, DrawMode mode, int filter,
                           CDocPartData* partData) {
    // The page drawn: while print-all runs, the page it prints; after a save's reload, the page
    // shown before it; else the document's edit page.
    const int page = m_options.m_bPrintAllMode ? m_options.m_nPrintPage
                     : g_bUseRememberedPage    ? m_options.m_nRememberedPage
                                               : m_doc.m_nEditLayer;
    // The highlight pass draws the other pages that the visible-page mask shows.
    const bool otherPages = (mode & DRAW_OTHER_LAYER) && !m_options.m_bPrintAllMode;
    const CDrawContext context = DrawContext(partData);
    int drawn = 0;
    bool markerTried = false;  // once a list, however many objects it draws
    for (auto& node : list) {
        CQarnObj* obj = node.get();
        if (!obj) {
            platform::trace::Trace("Invalid QarnObj* ", "CQarnView::DrawTmpData()");
            break;
        }
        if (obj->IsDeleted()) continue;
        if (!(filter & DRAWFILTER_ALL_PAGES)) {
            const int layer = obj->GetLayer();
            if (otherPages) {
                if (layer == page || layer >= 16 || !(m_doc.m_wLayerMask & (1u << layer))) continue;
            } else if (layer != page) {
                continue;
            }
        }
        if ((filter & DRAWFILTER_ONE_PICKED_END) && !HasOnePickedEnd(*obj)) continue;
        const std::uint32_t hit = obj->HitTestRect(m_zoom.m_rcPrintArea, 1);
        if (hit == 0) continue;
        if (!markerTried) {
            markerTried = true;
            WriteDrawingNameMarker();
        }
        obj->Draw(dc, mode | hit, m_zoom.m_nZoomMul, m_zoom.m_nZoomDiv, &m_zoom.m_rcPrintArea,
                  context);
        ++drawn;
    }
    return drawn;
}

CDrawContext CQarnView::DrawContext(CDocPartData* partData) {
    CDrawContext context;
    context.m_bSuppressBody = m_draw.m_bSuppressBody;
    context.m_bDragDraw = m_draw.m_bDragDraw;
    context.m_bPrintingMode = m_draw.m_bPrintingMode;
    context.m_bPrintPartNumFlag = m_draw.m_bPrintPartNumFlag;
    context.m_bPrintPartNameFlag = m_draw.m_bPrintPartNameFlag;
    context.m_bDisplayPartFrame = m_options.m_bDisplayPartFrame;
    context.m_pFootprintArcsDrawn = &m_draw.m_bFootprintArcsDrawn;
    context.m_pPartData = partData;
    return context;
}

void CQarnView::AfterObjectsDrawn() {
    m_options.m_nRememberedPage = m_doc.m_nEditLayer;
    CPoint click = m_options.m_ptLastClick;
    DevToLogPoint(click);
    switch (m_doc.IsOnTmpData(click)) {
        case 1:
            g_nPartRotateSelector = 1;
            break;
        case 2:
            g_nPartRotateSelector = 2;
            break;
        case 4:
            g_nPartRotateSelector = 3;
            break;
        default:
            break;
    }
}

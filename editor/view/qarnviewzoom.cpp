// Zoom, scaling between drawing units and device pixels, grid snap, centring, scroll sizes and
// the preparation of the view's device contexts.
#include <algorithm>

#include "drawing/editorglobals.h"
#include "drawing/partlibtable.h"
#include "drawing/qarndoc.h"
#include "editor/view/qarnview.h"
#include "editor/view/viewgeometry.h"
#include "editor/view/viewsettings.h"
#include "platform/profile/profile.h"
#include "platform/trace/trace.h"

namespace {

// Zoom levels -2 .. 2: numerator and denominator of device pixels per drawing unit.
struct CZoomRatio {
    int mul;
    int div;
};
// Indexed by level + 2. Level -2 gives 30/10, three pixels per unit, and level 2 gives 5/20, a
// quarter pixel; zooming in lowers the level.
constexpr CZoomRatio kZoomRatios[5] = {{30, 10}, {20, 10}, {10, 10}, {5, 10}, {5, 20}};
constexpr int kMinZoomLevel = -2;
constexpr int kMaxZoomLevel = 2;

// The scroll steps of a page click and an arrow click, in pixels.
constexpr CSize kScrollPage{200, 200};
constexpr CSize kScrollLine{50, 50};

// Objects are tested against the paint's clip box grown by this many device pixels, so that
// what they paint outside their own area (wide pens, the bitmap font, which keeps its size at
// every zoom level, as the zone labels do) is repainted in a strip that it reaches into: a
// strip repainted alone gets the pixels of a full repaint.
constexpr int kPaintMarginPixels = 16;

// The product is formed in 64 bits, so v * 30 cannot overflow int before the division. The
// division truncates toward zero, so a round trip loses detail: at 5/20, 7 units become 7*5/20 = 1
// pixel, and back 1*20/5 = 4 units.
int Scale(int v, int mul, int div) {
    return static_cast<int>(static_cast<long long>(v) * mul / div);
}

// A fresh profile over the file ChooseSettingsFile picks for the editor, built anew on each call.
platform::Profile EditorProfile() {
    return platform::Profile(platform::ChooseSettingsFile(kEditorSettingsFile));
}

}  // namespace

// The level is stored before the range test; a level outside -2..2 keeps the previous ratio.
void CQarnView::SetZoom(int level) {
    m_zoom.m_nZoomLevel = level;
    if (level < kMinZoomLevel || level > kMaxZoomLevel) return;
    m_zoom.m_nZoomMul = kZoomRatios[level - kMinZoomLevel].mul;
    m_zoom.m_nZoomDiv = kZoomRatios[level - kMinZoomLevel].div;
}

namespace {

void ScalePoint(CPoint& pt, int mul, int div) {
    pt.x = Scale(pt.x, mul, div);
    pt.y = Scale(pt.y, mul, div);
}
void ScaleSize(CSize& size, int mul, int div) {
    size.cx = Scale(size.cx, mul, div);
    size.cy = Scale(size.cy, mul, div);
}
// The four values each on its own.
void ScaleRect(CRect& rect, int mul, int div) {
    rect.left = Scale(rect.left, mul, div);
    rect.top = Scale(rect.top, mul, div);
    rect.right = Scale(rect.right, mul, div);
    rect.bottom = Scale(rect.bottom, mul, div);
}

}  // namespace

// Drawing units to pixels multiply by m_nZoomMul and divide by m_nZoomDiv. The Dev* functions swap
// the two, and all six overwrite their argument.
void CQarnView::LogToDevPoint(CPoint& pt) const {
    ScalePoint(pt, m_zoom.m_nZoomMul, m_zoom.m_nZoomDiv);
}
void CQarnView::LogToDevSize(CSize& size) const {
    ScaleSize(size, m_zoom.m_nZoomMul, m_zoom.m_nZoomDiv);
}
void CQarnView::LogToDevRect(CRect& rect) const {
    ScaleRect(rect, m_zoom.m_nZoomMul, m_zoom.m_nZoomDiv);
}
void CQarnView::DevToLogPoint(CPoint& pt) const {
    ScalePoint(pt, m_zoom.m_nZoomDiv, m_zoom.m_nZoomMul);
}
void CQarnView::DevToLogSize(CSize& size) const {
    ScaleSize(size, m_zoom.m_nZoomDiv, m_zoom.m_nZoomMul);
}
void CQarnView::DevToLogRect(CRect& rect) const {
    ScaleRect(rect, m_zoom.m_nZoomDiv, m_zoom.m_nZoomMul);
}

void CQarnView::SnapToGrid(CPoint& pt) const {
    if (!m_options.SnapFlag) return;
    // Truncating division: remainders 0..5 round down and 6..9 up (0..2 and 3..4 on the half
    // grid); negative coordinates round toward zero.
    if (m_options.HalfGridFlag) {
        pt.x = (pt.x + 2) / 5 * 5;
        pt.y = (pt.y + 2) / 5 * 5;
    } else {
        pt.x = (pt.x + 4) / 10 * 10;
        pt.y = (pt.y + 4) / 10 * 10;
    }
}

CSize CQarnView::DeviceSheetSize() const {
    CSize sheet;
    m_doc.GetSheetSize(&sheet);
    LogToDevSize(sheet);
    return sheet;
}

// Turns a drawing point into the pixel scroll position that puts it mid-window. The right and
// bottom clamps run before the zero clamps, so a sheet narrower than the window stays at the left
// edge: with sheet 800, window 1000 and the point at 400 px, the position goes -100, then -200,
// then 0.
CPoint CQarnView::CenterOnPoint(CPoint pt) const {
    const CSize client = GetClientSize();
    const CSize sheet = DeviceSheetSize();
    LogToDevPoint(pt);
    CPoint pos{pt.x - client.cx / 2, pt.y - client.cy / 2};
    if (pos.x + client.cx > sheet.cx) pos.x = sheet.cx - client.cx;
    if (pos.x < 0) pos.x = 0;
    if (pos.y + client.cy > sheet.cy) pos.y = sheet.cy - client.cy;
    if (pos.y < 0) pos.y = 0;
    return pos;
}

// The point is clamped in place, so the caller gets the point actually used. The centre flag is
// set only while UpdateAllViews runs, so only an OnUpdate reached during it scrolls to the point.
void CQarnView::JumpToPoint(CPoint& pt) {
    CSize sheet;
    m_doc.GetSheetSize(&sheet);
    pt.x = std::clamp(pt.x, 0, sheet.cx);
    pt.y = std::clamp(pt.y, 0, sheet.cy);
    m_zoom.m_bCenterPending = true;
    m_zoom.m_ptCenter = pt;
    m_pointer.m_ptCursor = pt;
    m_host.UpdateAllViews();
    m_zoom.m_bCenterPending = false;
}

// The visible window is converted to drawing units and its right and bottom are cut at the sheet
// edge. A window wider than the sheet therefore centres on the sheet, not on the empty area beyond
// it.
CPoint CQarnView::GetViewCenter() const {
    CSize sheet;
    m_doc.GetSheetSize(&sheet);
    const CSize client = GetClientSize();
    CPoint topLeft = m_zoom.m_ptScroll;
    CPoint bottomRight{m_zoom.m_ptScroll.x + client.cx, m_zoom.m_ptScroll.y + client.cy};
    DevToLogPoint(topLeft);
    DevToLogPoint(bottomRight);
    bottomRight.x = std::min(bottomRight.x, sheet.cx);
    bottomRight.y = std::min(bottomRight.y, sheet.cy);
    return {topLeft.x + (bottomRight.x - topLeft.x) / 2,
            topLeft.y + (bottomRight.y - topLeft.y) / 2};
}

// m_bSuppressBody is cleared even when the level cannot move past -2 or 2. The centre is chosen in
// drawing units before the ratio changes. It is the document's temporary origin while GetTmpFlags
// is set, else the point under the pointer when following it over the sheet, else the current view
// centre.
void CQarnView::ChangeZoom(bool zoomIn, bool followCursor) {
    m_draw.m_bSuppressBody = false;
    if (zoomIn ? m_zoom.m_nZoomLevel <= kMinZoomLevel : m_zoom.m_nZoomLevel >= kMaxZoomLevel)
        return;

    CSize sheet;
    m_doc.GetSheetSize(&sheet);
    const CSize client = GetClientSize();
    const CPoint pointer = m_host.GetPointerPos();
    bool inside =
        pointer.x >= 0 && pointer.x <= client.cx && pointer.y >= 0 && pointer.y <= client.cy;
    CPoint logical = pointer;
    // The pointer reaches sheet pixels through a client context, whose window origin is the scroll
    // position, and then drawing units. A pointer inside the window but beyond the sheet does not
    // count as inside.
    if (inside) {
        CClientDC dc(*this);
        logical = FromRasterPoint(dc->DeviceToLogical(ToRasterPoint(pointer)));
        DevToLogPoint(logical);
        inside = logical.x >= 0 && logical.x <= sheet.cx && logical.y >= 0 && logical.y <= sheet.cy;
    }

    m_zoom.m_bCenterPending = true;
    if (m_doc.GetTmpFlags())
        m_zoom.m_ptCenter = m_doc.GetTmpOrigin();
    else if (inside && followCursor)
        m_zoom.m_ptCenter = logical;
    else
        m_zoom.m_ptCenter = GetViewCenter();

    SetZoom(zoomIn ? m_zoom.m_nZoomLevel - 1 : m_zoom.m_nZoomLevel + 1);
    if (m_doc.GetTmpFlags()) PrepareBmpTmpCache();
    m_host.UpdateAllViews();
    m_zoom.m_bCenterPending = false;

    // The keyboard and wheel zoom keep the pointer over the same drawing point, which is now in
    // the middle of the window as far as the sheet edges allow.
    if (inside && followCursor) {
        CPoint device = m_zoom.m_ptCenter;
        LogToDevPoint(device);
        CClientDC dc(*this);
        m_host.WarpPointer(FromRasterPoint(dc->LogicalToDevice(ToRasterPoint(device))));
    }
}

// SetScrollSizes runs first, so the centring scroll is clamped against the range of the new zoom.
// The whole window is then repainted.
void CQarnView::OnUpdate() {
    SetScrollSizes(DeviceSheetSize(), kScrollPage, kScrollLine);
    if (!m_doc.GetTmpFlags()) m_overlay.m_pBmpTmpCache.reset();
    if (m_zoom.m_bCenterPending) ScrollToPosition(CenterOnPoint(m_zoom.m_ptCenter));
    Invalidate();
}

void CQarnView::UpdateCentredOn(CPoint pt) {
    m_zoom.m_bCenterPending = true;
    m_zoom.m_ptCenter = pt;
    OnUpdate();
    m_zoom.m_bCenterPending = false;
}

// The window origin is the scroll position, so drawing code addresses sheet pixels. m_rcPrintArea
// becomes the clip, cut to the sheet, grown by the margin and converted to drawing units; it is
// empty when the clip misses the sheet. At level -2 the 16-pixel margin is 16*10/30 = 5 units.
void CQarnView::OnPrepareDC(platform::raster::DeviceContext& dc, bool printing) {
    if (printing) {
        // The print code sets its own origin and scale.
        platform::trace::TraceRaw("\nOnPrepareDC() for Printing");
        return;
    }
    dc.SetWindowOrigin(ToRasterPoint(m_zoom.m_ptScroll));
    const CSize sheet = DeviceSheetSize();
    const platform::raster::Rect box =
        dc.ClipBox().Intersect(platform::raster::Rect{0, 0, sheet.cx, sheet.cy});
    dc.SetClipRect(box.IsEmpty() ? platform::raster::Rect{} : box);
    m_zoom.m_rcPrintArea = box.IsEmpty() ? CRect{} : FromRasterRect(box);
    if (!box.IsEmpty()) {
        m_zoom.m_rcPrintArea.InflateRect(kPaintMarginPixels, kPaintMarginPixels);
        DevToLogRect(m_zoom.m_rcPrintArea);
    }
}

// --- Scroll sizes ------------------------------------------------------------------------------

CPoint CQarnView::ClampScroll(CPoint pos) const {
    // The max runs last, so a window larger than the sheet gives 0: a total of 2000 with a 500
    // window allows 0..1500, and a 2500 window gives 0.
    const CSize client = GetClientSize();
    pos.x = std::max(0, std::min(pos.x, m_zoom.m_sizeTotal.cx - client.cx));
    pos.y = std::max(0, std::min(pos.y, m_zoom.m_sizeTotal.cy - client.cy));
    return pos;
}

// A position out of the new range goes through ScrollToPosition, which updates the scroll bars
// itself; otherwise only the bars change.
void CQarnView::SetScrollSizes(CSize total, CSize page, CSize line) {
    m_zoom.m_sizeTotal = total;
    m_zoom.m_sizePage = page;
    m_zoom.m_sizeLine = line;
    const CPoint clamped = ClampScroll(m_zoom.m_ptScroll);
    if (clamped != m_zoom.m_ptScroll)
        ScrollToPosition(clamped);
    else
        UpdateScrollBars();
}

CScrollBars CQarnView::GetScrollBars() const {
    return {m_zoom.m_sizeTotal, GetClientSize(), m_zoom.m_ptScroll, m_zoom.m_sizePage,
            m_zoom.m_sizeLine};
}

void CQarnView::UpdateScrollBars() {
    m_host.SetScrollBars(GetScrollBars());
}

// --- Settings ------------------------------------------------------------------------------------

int CQarnView::GetUseCrossCursor() {
    // Each getter opens the settings file anew, so it returns what is stored now; nothing is
    // cached in the view.
    return EditorProfile().Get(editorsettings::kUseCrossCursor);
}
int CQarnView::GetDisplayGrid() {
    return EditorProfile().Get(editorsettings::kDisplayGrid);
}
int CQarnView::GetDisplayPartFrame() {
    return EditorProfile().Get(editorsettings::kDisplayPartFrame);
}
int CQarnView::GetPrintRes() {
    return EditorProfile().Get(editorsettings::kPrintRes);
}
void CQarnView::SetUseCrossCursor(int value) {
    // A write that fails brings up the profile's failure message and is not retried.
    platform::Profile profile = EditorProfile();
    if (!profile.Set(editorsettings::kUseCrossCursor, value)) SaySettingsNotSaved(profile);
}
void CQarnView::SetDisplayGrid(int value) {
    platform::Profile profile = EditorProfile();
    if (!profile.Set(editorsettings::kDisplayGrid, value)) SaySettingsNotSaved(profile);
}
void CQarnView::SetDisplayPartFrame(int value) {
    platform::Profile profile = EditorProfile();
    if (!profile.Set(editorsettings::kDisplayPartFrame, value)) SaySettingsNotSaved(profile);
}
void CQarnView::SetPrintRes(int value) {
    platform::Profile profile = EditorProfile();
    if (!profile.Set(editorsettings::kPrintRes, value)) SaySettingsNotSaved(profile);
}
void CQarnView::SaySettingsNotSaved(const platform::Profile& profile) {
    m_host.MessageBox(profile.WriteFailureMessage(), platform::interaction::Buttons::Ok,
                      platform::interaction::Icon::Exclamation);
}

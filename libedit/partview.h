// The part view of the library editor's main dialog (child window 101): the shown part's body
// and pins, a tick at every possible pin position along the four edges, and a 9 x 9 pin cursor
// that the user moves by clicking near a tick or with the arrow keys. It also chooses the block
// whose pin numbers are shown.
//
// Geometry (logical units of one screen pixel, the scroll position as the window origin): the
// body of a part of X x Y grid steps runs from (60, 60) to (60 + 10X, 60 + 10Y). A pin position
// p on a side lies p steps from the body's top or left corner; the step is 10, or 5 under the
// half grid. Sides: 0 left, 1 top, 2 right, 3 bottom. The whole picture is
// (10X + 121) x (10Y + 121).
//
// Two half-grid flags: the part's own (m_nHalfPitch, where its pins stand) and the view's
// (SetHalfPitch: the ticks, the cursor, clicks, the arrow keys and scrolling count half steps).
// Showing a part normally takes the view's flag from the part.
//
// Painting: the view keeps its picture in a backing image (Screen()). Changes only mark parts
// of it dirty and ask the host to show it; Flush draws the dirty part anew. Painting changes no
// state of the view or of the part.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "libedit/libedithost.h"
#include "libedit/scrollaxis.h"
#include "libstore/partinfo.h"
#include "platform/raster/bitmaps.h"
#include "platform/raster/types.h"

namespace platform::raster {
class DeviceContext;
}

// TRUE when the rectangles overlap or touch: edges count as inside, so a rectangle whose left
// edge equals the other's right edge still meets it.
bool RectsIntersect(const platform::raster::Rect& a, const platform::raster::Rect& b);

// The line of a pin, or its mark (clock, negation, both) with the line, black, from its anchor
// on the body edge outwards on a side (0 left, 1 top, 2 right, 3 bottom).
void DrawPinLine(platform::raster::DeviceContext& dc, platform::raster::Point anchor, int side,
                 int flags);

// A pin name as the pin font draws it: a "\" is left out and sets bit 7 (the bar) of the
// character after it; a "\" at the very end is dropped. At most 255 characters.
std::string MakePinLabel(std::string_view name);

class CPartView {
public:
    static constexpr int kControlId = 101;
    static constexpr int kNotifyCursorMoved = 100;
    static constexpr int kOrigin = 60;  // the body's top-left corner, both ways
    static constexpr int kGrid = 10;
    static constexpr int kHalfGrid = 5;
    // Sizes from a file are limited to this many grid steps for the view's arithmetic (the
    // attribute dialog allows 255; a damaged file may say far more).
    static constexpr int kMaxViewGrid = 100000;

    // `notify` receives kNotifyCursorMoved whenever the user moved the cursor.
    CPartView(libedit::CLibEditHost& host, std::function<void(int)> notify);

    // --- What is shown ---------------------------------------------------------------------
    // Shows a part (or none): cursor (0, 0), block 0, scroll (0, 0), the whole view repainted.
    // With `takeHalfGrid` the view's half-grid flag becomes the part's flag (not without a
    // part).
    void SetPartInfo(CPartInfo* part, bool takeHalfGrid = true);
    // The same, but the part's own half-pitch flag is first set to `halfPitch`; the view's
    // half-grid flag is left as it is.
    void SetPartInfoHalfPitch(CPartInfo* part, int halfPitch);
    CPartInfo* GetPartInfo() const { return m_pPart; }
    // The view's half-grid flag; no repaint.
    void SetHalfPitch(bool half) { m_bHalfGrid = half; }
    bool GetHalfPitch() const { return m_bHalfGrid; }

    // Ignored for a side outside 0..3, a negative position, or one beyond the side's last
    // position; without a part the cursor becomes (0, 0). No repaint.
    void SetPinCursor(int side, int pos);
    // (0, 0) without a part.
    void GetPinCursor(int& side, int& pos) const;
    // The last position of a side under the view's grid (X or Y steps, doubled under the half
    // grid).
    int LastPosition(int side) const;
    // Ignored without a part or outside 0 .. blocks - 1; else repaints.
    void SetBlock(int block);
    int GetBlock() const { return m_pPart ? m_nBlock : 0; }
    // A pin was changed: repaint (the whole view, since a pin's texts reach far).
    void InvalidatePin(int side, int pos);
    void Invalidate();

    // --- Input -------------------------------------------------------------------------------
    void OnSize(int width, int height);
    void OnScroll(bool horizontal, libedit::EScroll code, int thumb);
    void OnSetFocus();
    void OnKillFocus();
    bool HasFocus() const { return m_bFocus; }
    // Client coordinates.
    void OnLButtonDown(int x, int y);
    // True for the four arrow keys (the view uses them; the dialog must not).
    bool OnKeyDown(libedit::EKey key);

    struct SPosition {
        int side = 0;
        int pos = 0;
        friend bool operator==(const SPosition&, const SPosition&) = default;
    };
    // The pin position near a logical point, or none.
    std::optional<SPosition> HitTestPosition(int x, int y) const;
    // Scrolls so that the cursor at (side, pos) can be seen.
    void EnsureCursorVisible(int side, int pos);

    // --- Geometry ----------------------------------------------------------------------------
    int BodyX() const;  // grid steps, limited to kMaxViewGrid; 0 without a part
    int BodyY() const;
    platform::raster::Size TotalSize() const;
    // The point where a pin meets the body (the part's own pitch).
    platform::raster::Point PinAnchor(const CPinInfo& pin) const;
    // The cursor's square, logical.
    platform::raster::Rect CursorRect() const;
    const libedit::CScrollAxis& HScroll() const { return m_Scroll[0]; }
    const libedit::CScrollAxis& VScroll() const { return m_Scroll[1]; }

    // --- Painting ------------------------------------------------------------------------------
    // Draws what is dirty into the backing image.
    void Flush();
    const platform::raster::PixelBuffer& Screen() const { return m_Screen; }
    // The picture of the part into any context whose window origin is set: ticks, body, pins
    // and cursor, limited to `paint` (logical) where a pin or tick lies wholly outside it.
    void Paint(platform::raster::DeviceContext& dc, const platform::raster::Rect& paint) const;
    void DrawTicks(platform::raster::DeviceContext& dc, const platform::raster::Rect* paint) const;
    void DrawBody(platform::raster::DeviceContext& dc) const;
    void DrawPin(platform::raster::DeviceContext& dc, const platform::raster::Rect* paint,
                 const CPinInfo* pin) const;
    void DrawCursor(platform::raster::DeviceContext& dc) const;

private:
    int Step() const { return m_bHalfGrid ? kHalfGrid : kGrid; }
    // Marks a logical rectangle dirty.
    void InvalidateLogical(const platform::raster::Rect& logical);
    void MoveCursor(int side, int pos);
    void ScrollTo(int x, int y);

    libedit::CLibEditHost& m_Host;
    std::function<void(int)> m_Notify;
    CPartInfo* m_pPart = nullptr;
    int m_nSide = 0;
    int m_nPos = 0;
    int m_nBlock = 0;
    bool m_bHalfGrid = false;
    bool m_bFocus = false;
    libedit::CScrollAxis m_Scroll[2];  // x, y
    platform::raster::PixelBuffer m_Screen;
    platform::raster::Rect m_Dirty;  // device pixels; empty when clean
};

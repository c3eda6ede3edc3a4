// A device context: pens, brushes, raster operations and block transfers with the classic
// pixel rules, drawing on a PixelBuffer or a MonoBitmap (bitmaps.h) that the caller owns and
// keeps alive while the context is used.
//
// Coordinates. Every position given to a drawing call is logical; it reaches the surface at
//     device = logical - window origin + viewport origin
// (both origins (0, 0) at first). A scrolled view sets the window origin to its scroll
// position; a page printed from (x0, y0) sets the window origin to (x0, y0).
//
// Pixel rules (device pixels; "box" is a Rect, right and bottom outside):
// - LineTo draws from the current position to the point and leaves the point itself out; the
//   point becomes the current position. Lines step one pixel along the longer axis; on the
//   shorter axis the exact position is rounded to the nearest pixel, halves toward the smaller
//   coordinate, so a line covers the same pixels whichever end it starts from. A line of zero
//   length draws nothing.
// - Pen width 0 and 1 draw one-pixel lines. A pen of width w >= 2 paints, along the whole
//   segment including both ends, a round pen tip: the pixels whose centres lie within w / 2 of
//   the tip's centre (w = 3: a 3 x 3 square; even w: the tip centre sits half a pixel right of
//   and below the point); each pixel is combined once per call.
// - Dotted pen: 3 pixels drawn, 3 left out, counted from the first pixel of each line (and
//   continued around a rectangle's outline). The gaps take the background colour when the
//   background mode is opaque and stay untouched when it is transparent. A dotted pen wider
//   than 1 draws solid.
// - Rectangle(box): the outline covers box.left..right-1, box.top..bottom-1 (one-pixel pen);
//   the brush fills the inside of the outline. Without a pen the brush fills
//   left..right-2, top..bottom-2.
// - Ellipse(box), Arc(box, ...): the ellipse inscribed in the box: a pixel is inside when its
//   centre lies in the ellipse that touches the outer edges of the box's pixels. The outline is
//   the inside pixels that have a left, right, upper or lower neighbour outside (a 7 x 7 box
//   gives a circle whose rows hold 3, 2, 2, 2, 2, 2 and 3 pixels); the brush fills the rest.
// - Rectangles and ellipses with a pen of width w >= 2: the one-pixel outline is widened
//   outward by (w - 1) / 2 pixels and inward by the rest.
// - Arc(box, start, end): the part of the outline counter-clockwise (as seen on the screen)
//   from the ray through `start` to the ray through `end`; equal rays give the whole outline.
// - AngleArc(centre, r, startDeg, sweepDeg): a line from the current position to the arc's
//   start, then the arc of the circle of radius r centred on `centre` (the box
//   centre - r .. centre + r inclusive), angles in degrees counter-clockwise from the +x axis,
//   a negative sweep running clockwise. The current position moves to the arc's end.
// - Polygon: the brush fills the pixels whose centres lie inside the polygon by the alternate
//   (even-odd) rule, a polygon (0,0) (10,0) (10,10) (0,10) filling the 10 x 10 pixels 0..9;
//   then the pen draws the closed outline, each edge as LineTo does.
// - Pens and brushes combine with the destination through the binary raster operation (Rop2);
//   FillSolidRect, SetPixel and text do not (they copy).
// - Ellipses and arcs draw a dotted pen as a solid one.
//
// Colour on a MonoBitmap: see bitmaps.h (1 = white; colours drawn into it become 1 when nearer
// white than black).
//
// Clip: drawing never leaves the surface; SetClipRect limits it further to a rectangle.
//
// Translating drawing code: selecting a pen, brush or mix mode is SetPen / SetBrush / SetRop2
// (keep the old value, or SaveState / RestoreState, to put it back); a memory context with a
// 1-bit bitmap selected is a DeviceContext on a MonoBitmap, and a transfer from it is BitBlt /
// StretchBlt from that context or straight from the bitmap; FillSolidRect is the solid fill that
// keeps the background colour; the ternary codes are passed as the 32-bit numbers.
//
// Limits (against damaged input, far beyond any real drawing): device coordinates are held to
// +-2^29 and pen widths to 256; text heights to 2000 pixels. Work is bounded by the clip, not by
// the size of what is drawn.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/raster/bitmaps.h"
#include "platform/raster/font.h"
#include "platform/raster/types.h"

namespace platform::raster {

namespace detail {
struct Target;
}

enum class PenStyle { Solid, Dot, Null };

struct Pen {
    PenStyle style = PenStyle::Solid;
    int width = 0;  // 0 and 1: one pixel
    ColorRef color = kBlack;

    static constexpr Pen Solid(ColorRef c, int w = 0) { return {PenStyle::Solid, w, c}; }
    static constexpr Pen Dotted(ColorRef c) { return {PenStyle::Dot, 0, c}; }
    static constexpr Pen None() { return {PenStyle::Null, 0, kBlack}; }
    friend constexpr bool operator==(const Pen&, const Pen&) = default;
};

enum class BrushStyle { Solid, Null };

struct Brush {
    BrushStyle style = BrushStyle::Solid;
    ColorRef color = kWhite;

    static constexpr Brush Solid(ColorRef c) { return {BrushStyle::Solid, c}; }
    static constexpr Brush None() { return {BrushStyle::Null, kBlack}; }
    friend constexpr bool operator==(const Brush&, const Brush&) = default;
};

// Background mode: whether the gaps of dotted lines and the cells of text are painted in the
// background colour.
enum class BkMode { Transparent = 1, Opaque = 2 };

// How StretchBlt merges the source pixels that fall on one destination pixel when it shrinks
// (bitwise on the source's pixel values or bits, before they are mapped to colours). Enlarging
// repeats pixels in every mode.
enum class StretchMode {
    AndPixels = 1,   // keeps 0 bits (black on white); the initial mode
    OrPixels = 2,    // keeps 1 bits (white on black): set pattern dots survive a reduction
    DropPixels = 3,  // takes the first pixel of each group
};

// Everything a caller can set; SaveState/RestoreState bracket a drawing that changes it.
struct DCState {
    Pen pen;      // solid black, one pixel
    Brush brush;  // solid white
    Rop2 rop2 = Rop2::CopyPen;
    ColorRef textColor = kBlack;
    ColorRef bkColor = kWhite;
    BkMode bkMode = BkMode::Opaque;
    StretchMode stretchMode = StretchMode::AndPixels;
    Point position;  // current position, logical
    Point windowOrigin;
    Point viewportOrigin;
    bool clipped = false;
    Rect clip;      // device coordinates, when clipped
    FontSpec font;  // "System", cell height 16
};

class DeviceContext {
public:
    explicit DeviceContext(PixelBuffer& surface);
    explicit DeviceContext(MonoBitmap& surface);
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    bool IsMono() const { return m_mono != nullptr; }
    // The surface's size in pixels.
    Size SurfaceSize() const;

    // --- State -----------------------------------------------------------------------------
    void SetPen(const Pen& pen) { m_state.pen = pen; }
    const Pen& GetPen() const { return m_state.pen; }
    void SetBrush(const Brush& brush) { m_state.brush = brush; }
    const Brush& GetBrush() const { return m_state.brush; }
    void SetRop2(Rop2 rop) { m_state.rop2 = rop; }
    Rop2 GetRop2() const { return m_state.rop2; }
    void SetTextColor(ColorRef c) { m_state.textColor = c; }
    ColorRef GetTextColor() const { return m_state.textColor; }
    void SetBkColor(ColorRef c) { m_state.bkColor = c; }
    ColorRef GetBkColor() const { return m_state.bkColor; }
    void SetBkMode(BkMode mode) { m_state.bkMode = mode; }
    BkMode GetBkMode() const { return m_state.bkMode; }
    void SetStretchMode(StretchMode mode) { m_state.stretchMode = mode; }
    StretchMode GetStretchMode() const { return m_state.stretchMode; }
    void SetFont(const FontSpec& font) { m_state.font = font; }
    const FontSpec& GetFont() const { return m_state.font; }

    void SetWindowOrigin(Point p) { m_state.windowOrigin = p; }
    Point GetWindowOrigin() const { return m_state.windowOrigin; }
    void SetViewportOrigin(Point p) { m_state.viewportOrigin = p; }
    Point GetViewportOrigin() const { return m_state.viewportOrigin; }
    Point LogicalToDevice(Point p) const;
    Rect LogicalRectToDevice(const Rect& r) const;  // normalized
    Point DeviceToLogical(Point p) const;

    // Limits drawing to `logical` (taken with the origins as they are now, then kept in device
    // pixels: later origin changes do not move it) and the surface. Replaces an earlier clip.
    void SetClipRect(const Rect& logical);
    void ResetClip() { m_state.clipped = false; }
    // The drawable area in logical coordinates at the current origins.
    Rect ClipBox() const;

    DCState SaveState() const { return m_state; }
    void RestoreState(const DCState& state) { m_state = state; }

    // --- Lines and shapes (pen, brush, Rop2) --------------------------------------------------
    void MoveTo(int x, int y) { m_state.position = {x, y}; }
    void MoveTo(Point p) { MoveTo(p.x, p.y); }
    Point CurrentPosition() const { return m_state.position; }
    void LineTo(int x, int y);
    void LineTo(Point p) { LineTo(p.x, p.y); }

    void Rectangle(const Rect& box);
    void Ellipse(const Rect& box);
    void Arc(const Rect& box, Point start, Point end);
    void AngleArc(Point centre, int radius, double startDegrees, double sweepDegrees);
    void Polygon(std::span<const Point> points);

    // --- Fills ---------------------------------------------------------------------------------
    // Fills the box with the colour, copying (no Rop2; the background colour is unchanged).
    void FillSolidRect(const Rect& box, ColorRef c);
    // Combines the current brush with the box by a ternary operation that uses no source
    // (kPatCopy, kPatInvert, kDstInvert, kBlackness, kWhiteness ...; S counts as 0).
    void PatBlt(const Rect& box, Rop3 rop);
    // The dotted focus frame: the pixels of the box's one-pixel border whose device
    // coordinates x + y are even are inverted (XOR with white); drawing it twice restores.
    void DrawFocusRect(const Rect& box);

    // --- Pixels ----------------------------------------------------------------------------------
    // Sets one pixel to the colour (copy, clipped). On a bitmap the colour maps to a bit.
    void SetPixel(int x, int y, ColorRef c);
    // The colour at a logical point (a bitmap gives kWhite or kBlack); 0 outside the surface.
    ColorRef GetPixel(int x, int y) const;

    // --- Block transfers -------------------------------------------------------------------------
    // Copies w x h pixels from the source at logical (sx, sy) of its own context to logical
    // (x, y) here, combined by the ternary operation with the current brush as P. The source's
    // pixels are mapped as bitmaps.h says (bits to this context's text and background colours,
    // colours to bits by the source context's background colour). The source may be this
    // context itself (overlapping areas are read before they are written). Parts of the source
    // rectangle outside the source surface count as 0.
    void BitBlt(int x, int y, int w, int h, const DeviceContext& src, int sx, int sy, Rop3 rop);
    // The same from a bitmap with no context of its own (bitmap coordinates).
    void BitBlt(int x, int y, int w, int h, const MonoBitmap& src, int sx, int sy, Rop3 rop);
    // Copies the source rectangle (sx, sy, sw, sh) onto (x, y, w, h), repeating or merging
    // pixels by the stretch mode. Destination pixel i takes source pixels
    // sx + i * sw / w .. sx + (i + 1) * sw / w - 1 (at least one), rows likewise. Sizes <= 0
    // draw nothing.
    void StretchBlt(int x, int y, int w, int h, const DeviceContext& src, int sx, int sy, int sw,
                    int sh, Rop3 rop);
    void StretchBlt(int x, int y, int w, int h, const MonoBitmap& src, int sx, int sy, int sw,
                    int sh, Rop3 rop);

    // --- Text (CP932 bytes) ----------------------------------------------------------------------
    // Width and height (ascent + descent) of the text in the current font.
    Size TextExtent(std::string_view cp932) const;
    // Draws the text with the top-left corner of its cell at logical (x, y): ink pixels in the
    // text colour; with the opaque background mode the cell (TextExtent) is filled with the
    // background colour first. Text ignores Rop2.
    void TextOut(int x, int y, std::string_view cp932);

private:
    detail::Target MakeTarget() const;
    Rect DeviceClip() const;

    PixelBuffer* m_colour = nullptr;
    MonoBitmap* m_mono = nullptr;
    DCState m_state;
};

}  // namespace platform::raster

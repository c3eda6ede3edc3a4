// Internal to the raster layer: the surface a drawing call paints on, and span painting with a
// binary raster operation. Not for callers.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/raster/bitmaps.h"
#include "platform/raster/devicecontext.h"
#include "platform/raster/types.h"

namespace platform::raster::detail {

// Exactly one of colour and mono is set. `clip` is in device pixels and lies inside the surface.
struct Target {
    PixelBuffer* colour = nullptr;
    MonoBitmap* mono = nullptr;
    Rect clip;
};

// Where a block transfer reads: exactly one of colour and mono is set.
struct Source {
    const PixelBuffer* colour = nullptr;
    const MonoBitmap* mono = nullptr;
};

// A colour drawn into a 1-bit bitmap: 1 when nearer white than black.
constexpr bool ColourToBit(ColorRef c) {
    return RedOf(c) + GreenOf(c) + BlueOf(c) >= 383;
}
// A colour as the operand word of a raster operation on the target: the colour itself, or all
// ones / all zeros on a bitmap.
inline std::uint32_t Operand(const Target& t, ColorRef c) {
    if (t.mono) return ColourToBit(c) ? 0xFFFFFFFFu : 0u;
    return c & 0xFFFFFF;
}

// Device coordinates are held to +-kCoordLimit and pen widths to kMaxPenWidth, so that no
// arithmetic on them overflows and damaged input cannot make a drawing call run for long.
constexpr int kCoordLimit = 1 << 29;
constexpr int kMaxPenWidth = 256;
constexpr int ClampCoord(long long v) {
    return static_cast<int>(std::clamp<long long>(v, -kCoordLimit, kCoordLimit));
}
constexpr int PenWidth(const Pen& pen) {
    return std::clamp(pen.width, 0, kMaxPenWidth);
}

constexpr int FloorDiv(long long a, long long b) {
    // b > 0
    return static_cast<int>(a >= 0 ? a / b : -((-a + b - 1) / b));
}

// Paints horizontal runs of one colour with a binary raster operation, clipped to the target.
class SpanPainter {
public:
    SpanPainter(const Target& t, Rop2 rop, ColorRef colour)
        : m_t(t), m_rop(rop), m_p(Operand(t, colour)) {}

    // Pixels x0..x1-1 of row y.
    void Span(int y, int x0, int x1) const;
    void Pixel(int x, int y) const {
        if (m_t.clip.Contains(x, y)) Span(y, x, x + 1);
    }

private:
    const Target& m_t;
    Rop2 m_rop;
    std::uint32_t m_p;
};

// Horizontal runs per row, for shapes whose pixels must be combined exactly once.
struct RowSpans {
    int top = 0;
    std::vector<int> left;   // per row, first pixel; > right when the row is empty
    std::vector<int> right;  // per row, last pixel (inclusive)

    void Reset(int top, int bottom);  // rows top..bottom-1, all empty
    void Add(int y, int x0, int x1);  // widens row y to cover x0..x1 (inclusive)
    int Bottom() const { return top + static_cast<int>(left.size()); }
    bool Empty(int y) const;
};

// A one-pixel line from a to b (device), b itself only when includeLast; dotted pens count their
// pattern from dashStart. Returns the number of pixels stepped.
int StrokeThin(const Target& t, const DCState& st, Point a, Point b, int dashStart,
               bool includeLast);
// A segment as LineTo draws it with the state's pen (one pixel or wide).
void StrokeSegment(const Target& t, const DCState& st, Point a, Point b);
// Paints every non-empty row of `rows` once.
void PaintRows(const SpanPainter& painter, const RowSpans& rows);

// A block transfer with the ternary operation `rop` onto dst's device rectangle (x, y, w, h)
// from src's device rectangle (sx, sy, sw, sh); `srcBk` is the source context's background
// colour (colour to bit), dstState gives text, background and brush colours and the stretch
// mode. `src` may be null for operations without a source.
void Transfer(const Target& dst, const DCState& dstState, const Source* src, ColorRef srcBk, int x,
              int y, int w, int h, int sx, int sy, int sw, int sh, Rop3 rop);

}  // namespace platform::raster::detail

/*
 * Turns the device context's drawing calls into pixel writes. Each public method maps its logical
 * arguments to device pixels through the window and viewport origins. It then builds a Target
 * holding the surface and the clip from DeviceClip and passes it to the detail helpers.
 * StrokeSegment draws each line: StrokeThin for one-pixel pens, stepping along the major axis, or
 * StrokeWide, which stamps a round tip into a RowSpans and paints one span per row. Every write
 * ends in SpanPainter, which clips a span and combines it with the surface by the Rop2, per pixel
 * on a PixelBuffer or per byte on a MonoBitmap.
 */
#include "platform/raster/devicecontext.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "platform/raster/target.h"

namespace platform::raster {

namespace detail {

// Paints the half-open span [x0, x1) of row y after cutting it to the clip; rows outside the clip
// and spans the cut leaves empty are skipped, so callers may pass any coordinates.
void SpanPainter::Span(int y, int x0, int x1) const {
    const Rect& c = m_t.clip;
    if (y < c.top || y >= c.bottom) return;
    x0 = std::max(x0, c.left);
    x1 = std::min(x1, c.right);
    if (x0 >= x1) return;
    if (m_t.colour) {
        ColorRef* row = m_t.colour->Row(y);
        switch (m_rop) {
            case Rop2::CopyPen:
                std::fill(row + x0, row + x1, m_p);
                break;
            case Rop2::XorPen:
                for (int x = x0; x < x1; ++x) row[x] ^= m_p;
                break;
            case Rop2::Nop:
                break;
            // Other operations go through EvaluateRop2; the mask keeps only the low 24 bits of the
            // result.
            default:
                for (int x = x0; x < x1; ++x) row[x] = EvaluateRop2(m_rop, m_p, row[x]) & 0xFFFFFF;
                break;
        }
        return;
    }
    // A bitmap: whole bytes at a time, the operation being bitwise.
    std::uint8_t* row = m_t.mono->Row(y);
    // Pixel x sits in byte x >> 3 at bit 0x80 >> (x & 7), leftmost pixel in the high bit; b1 is
    // the byte holding the last pixel, x1 - 1.
    const int b0 = x0 >> 3;
    const int b1 = (x1 - 1) >> 3;
    for (int b = b0; b <= b1; ++b) {
        unsigned mask = 0xFF;
        // The edge masks keep only the span's pixels: x0 = 3 gives 0xFF >> 3 = 0x1F (pixels 3..7
        // of the byte); x1 = 6 gives last pixel 5 and (0xFF << 2) & 0xFF = 0xFC (pixels 0..5).
        // When b0 == b1 both masks apply.
        if (b == b0) mask &= 0xFFu >> (x0 & 7);
        if (b == b1) mask &= (0xFFu << (7 - ((x1 - 1) & 7))) & 0xFF;
        const unsigned d = row[b];
        const unsigned r = EvaluateRop2(m_rop, m_p, d);
        // The result is computed for the whole byte, and the bits outside the mask are taken back
        // from d, so neighbouring pixels keep their values.
        row[b] = static_cast<std::uint8_t>((d & ~mask) | (r & mask));
    }
}

// Sets up rows topRow..bottomRow-1, each empty (left INT_MAX above right INT_MIN); a bottom above
// the top gives no rows.
void RowSpans::Reset(int topRow, int bottomRow) {
    top = topRow;
    const std::size_t n = static_cast<std::size_t>(std::max(bottomRow - topRow, 0));
    left.assign(n, INT_MAX);
    right.assign(n, INT_MIN);
}

// Widens row y's span to take in the inclusive columns x0..x1; rows outside the range given to
// Reset are dropped, so callers need not clip vertically.
void RowSpans::Add(int y, int x0, int x1) {
    if (y < top || y >= Bottom()) return;
    const std::size_t i = static_cast<std::size_t>(y - top);
    left[i] = std::min(left[i], x0);
    right[i] = std::max(right[i], x1);
}

// A row stays empty until Add touches it, since only then can left fall to or below right; rows
// outside the range count as empty.
bool RowSpans::Empty(int y) const {
    if (y < top || y >= Bottom()) return true;
    const std::size_t i = static_cast<std::size_t>(y - top);
    return left[i] > right[i];
}

void PaintRows(const SpanPainter& painter, const RowSpans& rows) {
    for (int y = rows.top; y < rows.Bottom(); ++y) {
        if (!rows.Empty(y)) {
            const std::size_t i = static_cast<std::size_t>(y - rows.top);
            // Rows hold an inclusive right end; + 1 turns it into the exclusive end Span expects.
            painter.Span(y, rows.left[i], rows.right[i] + 1);
        }
    }
}

namespace {

// Position on the shorter axis at step i of n: the exact value d * i / n rounded to the nearest
// pixel, halves toward the smaller coordinate (so both directions give the same pixels).
inline int MinorStep(int d, int i, int n) {
    // The expression is floor(d*i/n + 1/2 - 1/(2n)). Take n = 2 and i = 1: d = 1 gives floor(3/4)
    // = 0 and d = -1 gives floor(-1/4) = -1, so both exact halves go to the smaller pixel. The
    // long long product keeps 2 * d * i from overflowing int.
    return FloorDiv(2LL * d * i + n - 1, 2LL * n);
}

// Step i of a line from a by (dx, dy) over n steps along its major axis.
inline Point StepPoint(Point a, int dx, int dy, int n, bool xMajor, int i) {
    // n == 0 is a single point; returning here keeps MinorStep from dividing by zero.
    if (n == 0) return a;
    if (xMajor) return {a.x + (dx >= 0 ? i : -i), a.y + MinorStep(dy, i, n)};
    return {a.x + MinorStep(dx, i, n), a.y + (dy >= 0 ? i : -i)};
}

// The range [i0, i1) of steps whose coordinate start + dir * i lies in [lo, hi).
inline void ClipSteps(int start, int dir, int lo, int hi, int& i0, int& i1) {
    // Only narrows the range already in i0, i1. Stepping backward, start - i lies in [lo, hi) for
    // i in [start - hi + 1, start - lo + 1): start 10, lo 0, hi 5 gives steps 6..10, coordinates 4
    // down to 0.
    if (dir >= 0) {
        i0 = std::max(i0, lo - start);
        i1 = std::min(i1, hi - start);
    } else {
        i0 = std::max(i0, start - hi + 1);
        i1 = std::min(i1, start - lo + 1);
    }
}

// The round pen tip of width w: for each row offset -w/2..w/2 the columns it covers.
struct PenTip {
    int half = 0;
    std::vector<int> lo, hi;  // per row offset + half; lo > hi when empty
    // Marks pixel (ox, oy) when its centre lies within w / 2 of the tip centre, tested in doubled
    // units to stay in integers; for even w, e moves the centre half a pixel right and down. w =
    // 3: every u, v is -2, 0 or 2, so u*u + v*v <= 8 <= 9, a full 3 x 3 square. w = 2: only ox, oy
    // in {0, 1} pass, a 2 x 2 block, and the row oy = -1 stays empty.
    explicit PenTip(int w) : half(w / 2) {
        const int e = (w % 2 == 0) ? 1 : 0;
        lo.assign(static_cast<std::size_t>(2 * half + 1), INT_MAX);
        hi.assign(lo.size(), INT_MIN);
        for (int oy = -half; oy <= half; ++oy) {
            for (int ox = -half; ox <= half; ++ox) {
                const int u = 2 * ox - e;
                const int v = 2 * oy - e;
                if (u * u + v * v <= w * w) {
                    const std::size_t k = static_cast<std::size_t>(oy + half);
                    lo[k] = std::min(lo[k], ox);
                    hi[k] = std::max(hi[k], ox);
                }
            }
        }
    }
};

// Sweeps the tip over every step from a to b, both ends included, gathering each row into one span
// from its leftmost to its rightmost column, so each pixel is combined once even where tips
// overlap.
void StrokeWide(const Target& t, const DCState& st, Point a, Point b) {
    const int w = PenWidth(st.pen);
    const PenTip tip(w);
    const int dx = b.x - a.x;
    const int dy = b.y - a.y;
    const int n = std::max(std::abs(dx), std::abs(dy));
    // Rows the tip can reach, cut to the clip; nothing is drawn when none remain or the line's
    // horizontal reach misses the clip.
    const int top = std::max(std::min(a.y, b.y) - tip.half, t.clip.top);
    const int bottom = std::min(std::max(a.y, b.y) + tip.half + 1, t.clip.bottom);
    if (top >= bottom) return;
    const int left = std::min(a.x, b.x) - tip.half;
    const int right = std::max(a.x, b.x) + tip.half;
    if (right < t.clip.left || left >= t.clip.right) return;
    RowSpans rows;
    rows.Reset(top, bottom);
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    int i0 = 0;
    int i1 = n + 1;
    // Major-axis steps are kept only while the tip, reaching tip.half to either side, can still
    // touch the clip (columns) or the kept rows; the minor axis is left to the row check below and
    // to Span.
    if (xMajor)
        ClipSteps(a.x, dx, t.clip.left - tip.half, t.clip.right + tip.half, i0, i1);
    else
        ClipSteps(a.y, dy, top - tip.half, bottom + tip.half, i0, i1);
    for (int i = i0; i < i1; ++i) {
        const Point p = StepPoint(a, dx, dy, n, xMajor, i);
        const int px = p.x, py = p.y;
        // Skips steps whose whole tip lies above or below the kept rows.
        if (py + tip.half < top || py - tip.half >= bottom) continue;
        for (int k = 0; k < static_cast<int>(tip.lo.size()); ++k) {
            // Tip rows with no pixels (lo > hi, as in the top row of an even tip) are left out.
            if (tip.lo[k] <= tip.hi[k]) rows.Add(py + k - tip.half, px + tip.lo[k], px + tip.hi[k]);
        }
    }
    PaintRows(SpanPainter(t, st.rop2, st.pen.color), rows);
}

}  // namespace

// Draws a one-pixel line from a towards b, one pixel per step on the major axis, with b itself
// only when includeLast. Returns the step count n, which the caller adds to dashStart to continue
// the dot pattern; returns 0 when count is 0 or less.
int StrokeThin(const Target& t, const DCState& st, Point a, Point b, int dashStart,
               bool includeLast) {
    const int dx = b.x - a.x;
    const int dy = b.y - a.y;
    const int n = std::max(std::abs(dx), std::abs(dy));
    const int count = includeLast ? n + 1 : n;
    // A zero-length line without its last pixel draws nothing.
    if (count <= 0) return 0;
    const SpanPainter ink(t, st.rop2, st.pen.color);
    const bool dotted = st.pen.style == PenStyle::Dot;
    // A solid horizontal line is one span. Going left it ends at a.x: a.x = 10, dx = -4 gives
    // count 4 and x0 = 7, covering 7..10 and leaving out the end pixel 6.
    if (!dotted && dy == 0) {
        const int x0 = dx >= 0 ? a.x : a.x - count + 1;
        ink.Span(a.y, x0, x0 + count);
        return n;
    }
    const bool opaqueGaps = dotted && st.bkMode == BkMode::Opaque;
    const SpanPainter gap(t, st.rop2, st.bkColor);
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    int i0 = 0;
    int i1 = count;
    // Steps whose major coordinate lies outside the clip are never visited, so the work is bounded
    // by the clip rather than by the line's length.
    if (xMajor)
        ClipSteps(a.x, dx, t.clip.left, t.clip.right, i0, i1);
    else
        ClipSteps(a.y, dy, t.clip.top, t.clip.bottom, i0, i1);
    for (int i = i0; i < i1; ++i) {
        const Point p = StepPoint(a, dx, dy, n, xMajor, i);
        const int px = p.x, py = p.y;
        // Positions 0..2 of each period of 6 are ink and 3..5 are gap; dashStart shifts the count
        // so the pattern carries on across segments.
        if (!dotted || (dashStart + i) % 6 < 3)
            ink.Pixel(px, py);
        else if (opaqueGaps)
            gap.Pixel(px, py);
    }
    return n;
}

void StrokeSegment(const Target& t, const DCState& st, Point a, Point b) {
    if (st.pen.style == PenStyle::Null) return;
    // Widths 0 and 1 take the one-pixel path, which leaves out b; the wide path draws both ends.
    if (PenWidth(st.pen) >= 2)
        StrokeWide(t, st, a, b);  // a wide dotted pen draws solid
    else
        StrokeThin(t, st, a, b, 0, false);
}

}  // namespace detail

using detail::SpanPainter;
using detail::Target;

DeviceContext::DeviceContext(PixelBuffer& surface) : m_colour(&surface) {}
DeviceContext::DeviceContext(MonoBitmap& surface) : m_mono(&surface) {}

Size DeviceContext::SurfaceSize() const {
    if (m_colour) return {m_colour->Width(), m_colour->Height()};
    return {m_mono->Width(), m_mono->Height()};
}

Point DeviceContext::LogicalToDevice(Point p) const {
    using detail::ClampCoord;
    // The sums are formed in 64 bits before ClampCoord, so extreme coordinates and origins cannot
    // overflow int.
    return {ClampCoord(1LL * p.x - m_state.windowOrigin.x + m_state.viewportOrigin.x),
            ClampCoord(1LL * p.y - m_state.windowOrigin.y + m_state.viewportOrigin.y)};
}

Rect DeviceContext::LogicalRectToDevice(const Rect& r) const {
    // Normalizes first so the mapped rect keeps left <= right and top <= bottom.
    const Rect n = r.Normalized();
    const Point a = LogicalToDevice(Point{n.left, n.top});
    const Point b = LogicalToDevice(Point{n.right, n.bottom});
    return {a.x, a.y, b.x, b.y};
}

Point DeviceContext::DeviceToLogical(Point p) const {
    return {static_cast<int>(1LL * p.x + m_state.windowOrigin.x - m_state.viewportOrigin.x),
            static_cast<int>(1LL * p.y + m_state.windowOrigin.y - m_state.viewportOrigin.y)};
}

void DeviceContext::SetClipRect(const Rect& logical) {
    // Stored in device pixels at the current origins, so later origin changes leave the clip in
    // place.
    m_state.clip = LogicalRectToDevice(logical);
    m_state.clipped = true;
}

Rect DeviceContext::DeviceClip() const {
    const Size s = SurfaceSize();
    Rect r{0, 0, s.cx, s.cy};
    if (m_state.clipped) r = r.Intersect(m_state.clip);
    // An empty intersection becomes the zero rect, so loops bounded by the clip run no times.
    if (r.IsEmpty()) r = {0, 0, 0, 0};
    return r;
}

Rect DeviceContext::ClipBox() const {
    const Rect d = DeviceClip();
    const Point a = DeviceToLogical({d.left, d.top});
    const Point b = DeviceToLogical({d.right, d.bottom});
    return {a.x, a.y, b.x, b.y};
}

Target DeviceContext::MakeTarget() const {
    return {m_colour, m_mono, DeviceClip()};
}

void DeviceContext::LineTo(int x, int y) {
    const Point a = LogicalToDevice(m_state.position);
    const Point b = LogicalToDevice({x, y});
    // The end becomes the current position before drawing, so it moves even when nothing is drawn
    // (null pen, clipped away).
    m_state.position = {x, y};
    detail::StrokeSegment(MakeTarget(), m_state, a, b);
}

void DeviceContext::Rectangle(const Rect& box) {
    const Rect r = LogicalRectToDevice(box);
    if (r.IsEmpty()) return;
    const Target t = MakeTarget();
    const Pen& pen = m_state.pen;
    const bool brush = m_state.brush.style == BrushStyle::Solid;
    const SpanPainter fill(t, m_state.rop2, m_state.brush.color);
    const int top = t.clip.top;
    const int bottom = t.clip.bottom;
    if (pen.style == PenStyle::Null) {
        // Span's end is exclusive, so right - 1 and bottom - 1 stop the fill one pixel short on
        // the right and bottom.
        if (brush)
            for (int y = std::max(r.top, top); y < std::min(r.bottom - 1, bottom); ++y)
                fill.Span(y, r.left, r.right - 1);
        return;
    }
    const int width = detail::PenWidth(pen);
    const bool wide = width >= 2;
    // A pen of width w grows the one-pixel outline outward by out and inward by in, so w = 4 gives
    // out 1 and in 2. With w = 3 on box 0..10, outer is -1..10 and hole is 2..7, leaving outline
    // columns -1..1 and 8..10.
    const int out = wide ? (width - 1) / 2 : 0;
    const int in = wide ? width - 1 - out : 0;
    // The part the outline leaves free: the brush fills it.
    const Rect hole{r.left + 1 + in, r.top + 1 + in, r.right - 1 - in, r.bottom - 1 - in};
    // The brush fills only the hole, which never overlaps the outline, so each pixel is combined
    // once.
    if (brush && !hole.IsEmpty())
        for (int y = std::max(hole.top, top); y < std::min(hole.bottom, bottom); ++y)
            fill.Span(y, hole.left, hole.right);
    if (wide) {
        const SpanPainter ink(t, m_state.rop2, pen.color);
        const Rect outer{r.left - out, r.top - out, r.right + out, r.bottom + out};
        for (int y = std::max(outer.top, top); y < std::min(outer.bottom, bottom); ++y) {
            // Rows crossing the hole get two spans around it; rows above or below it get one full
            // span.
            if (!hole.IsEmpty() && y >= hole.top && y < hole.bottom) {
                ink.Span(y, outer.left, hole.left);
                ink.Span(y, hole.right, outer.right);
            } else {
                ink.Span(y, outer.left, outer.right);
            }
        }
        return;
    }
    const Point tl{r.left, r.top}, tr{r.right - 1, r.top};
    const Point br{r.right - 1, r.bottom - 1}, bl{r.left, r.bottom - 1};
    // A box one pixel wide or high is drawn as a single line with both ends, where four sides
    // would cover the same pixels more than once.
    if (r.Width() == 1 || r.Height() == 1) {
        detail::StrokeThin(t, m_state, tl, br, 0, true);
        return;
    }
    // Each side leaves out its end, which is the next side's start, so each corner is drawn once;
    // adding each side's step count carries the dot pattern around the outline.
    int dash = 0;
    dash += detail::StrokeThin(t, m_state, tl, tr, dash, false);
    dash += detail::StrokeThin(t, m_state, tr, br, dash, false);
    dash += detail::StrokeThin(t, m_state, br, bl, dash, false);
    detail::StrokeThin(t, m_state, bl, tl, dash, false);
}

void DeviceContext::FillSolidRect(const Rect& box, ColorRef c) {
    const Rect r = LogicalRectToDevice(box);
    const Target t = MakeTarget();
    const SpanPainter fill(t, Rop2::CopyPen, c);
    // Cut to the clip here so the loop visits only visible rows.
    const Rect v = r.Intersect(t.clip);
    for (int y = v.top; y < v.bottom; ++y) fill.Span(y, v.left, v.right);
}

void DeviceContext::PatBlt(const Rect& box, Rop3 rop) {
    const Rect r = LogicalRectToDevice(box);
    detail::Transfer(MakeTarget(), m_state, nullptr, 0, r.left, r.top, r.Width(), r.Height(), 0, 0,
                     r.Width(), r.Height(), rop);
}

void DeviceContext::DrawFocusRect(const Rect& box) {
    const Rect r = LogicalRectToDevice(box);
    if (r.IsEmpty()) return;
    const Target t = MakeTarget();
    const SpanPainter invert(t, Rop2::Not, kBlack);
    auto dot = [&](int x, int y) {
        // Dots are chosen by device coordinates, so the pattern stays fixed to the surface
        // whatever the origins.
        if (((x + y) & 1) == 0) invert.Pixel(x, y);
    };
    const int x0 = std::max(r.left, t.clip.left);
    const int x1 = std::min(r.right, t.clip.right);
    for (int x = x0; x < x1; ++x) {
        dot(x, r.top);
        // In a one-row box the top and bottom are the same row, and inverting it twice would undo
        // the first pass, hence the height check.
        if (r.Height() > 1) dot(x, r.bottom - 1);
    }
    // Side columns start below the top row and stop above the bottom row, whose corner pixels the
    // row loop has already inverted.
    const int y0 = std::max(r.top + 1, t.clip.top);
    const int y1 = std::min(r.bottom - 1, t.clip.bottom);
    for (int y = y0; y < y1; ++y) {
        dot(r.left, y);
        // A one-column box has its left and right on the same column, so it is inverted only once.
        if (r.Width() > 1) dot(r.right - 1, y);
    }
}

void DeviceContext::SetPixel(int x, int y, ColorRef c) {
    const Point d = LogicalToDevice({x, y});
    const Target t = MakeTarget();
    // Writes straight to the surface instead of through SpanPainter, so the clip is checked here.
    if (!t.clip.Contains(d.x, d.y)) return;
    if (m_colour)
        m_colour->SetPixel(d.x, d.y, c);
    else
        m_mono->SetBit(d.x, d.y, detail::ColourToBit(c));
}

ColorRef DeviceContext::GetPixel(int x, int y) const {
    const Point d = LogicalToDevice({x, y});
    if (m_colour) return m_colour->Pixel(d.x, d.y);
    // Bounds are checked here for a bitmap; a point outside it gives 0.
    if (d.x < 0 || d.y < 0 || d.x >= m_mono->Width() || d.y >= m_mono->Height()) return 0;
    return m_mono->Bit(d.x, d.y) ? kWhite : kBlack;
}

}  // namespace platform::raster

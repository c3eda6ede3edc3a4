// Ellipses, arcs and polygons.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/raster/devicecontext.h"
#include "platform/raster/target.h"

namespace platform::raster {

using detail::RowSpans;
using detail::SpanPainter;
using detail::Target;

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Floor of the square root: the double estimate can be off by one for large values, so the loops
// correct it, e.g. 10 gives 3. Zero or negative input gives 0.
long long ISqrt(long long v) {
    if (v <= 0) return 0;
    long long r = static_cast<long long>(std::sqrt(static_cast<double>(v)));
    while (r * r > v) --r;
    while ((r + 1) * (r + 1) <= v) ++r;
    return r;
}

// The pixels inside the ellipse inscribed in `box` (device), limited to rows top..bottom-1.
// With u = 2x - (2 left + W - 1) and v = 2y - (2 top + H - 1) (twice the distance of the pixel
// centre from the box centre) a pixel is inside when u^2 H^2 + v^2 W^2 <= W^2 H^2.
void EllipseRegion(const Rect& box, int top, int bottom, RowSpans& out) {
    out.Reset(top, bottom);
    const long long w = box.Width();
    const long long h = box.Height();
    if (w <= 0 || h <= 0) return;
    // This is twice the centre's x, e.g. left 0 and width 5 give 4, the centre pixel 2.
    const long long cx2 = 2LL * box.left + w - 1;
    const int y0 = std::max(box.top, top);
    const int y1 = std::min(box.bottom, bottom);
    for (int y = y0; y < y1; ++y) {
        const long long v = 2LL * y - (2LL * box.top + h - 1);
        const long long rem = h * h - v * v;
        if (rem < 0) continue;
        // 128-bit because w*w*rem can exceed 64 bits for large boxes; q is the largest u^2 allowed
        // on this row.
        const __int128 q = static_cast<__int128>(w * w) * rem / (h * h);
        const long long m = ISqrt(static_cast<long long>(q));
        // These are the pixels with |2x - cx2| <= m. Example box 0,0,5,5 at row 2: v = 0, rem =
        // 25, q = 25, m = 5, cx2 = 4, so x0 = 0 and x1 = 4, the whole row.
        const int x0 = detail::FloorDiv(cx2 - m + 1, 2);
        const int x1 = detail::FloorDiv(cx2 + m, 2);
        if (x0 <= x1) out.Add(y, x0, x1);
    }
}

// The pixels of `region` whose four neighbours all lie in it.
void Interior(const RowSpans& region, RowSpans& out) {
    out.Reset(region.top, region.Bottom());
    // The first and last rows have no row on one side, so they can never be interior.
    for (int y = region.top + 1; y < region.Bottom() - 1; ++y) {
        if (region.Empty(y) || region.Empty(y - 1) || region.Empty(y + 1)) continue;
        const std::size_t i = static_cast<std::size_t>(y - region.top);
        // Each row is a single run, so the run shrinks one pixel from its own ends and is limited
        // to the overlap with the rows above and below.
        const int l = std::max({region.left[i] + 1, region.left[i - 1], region.left[i + 1]});
        const int r = std::min({region.right[i] - 1, region.right[i - 1], region.right[i + 1]});
        if (l <= r) out.Add(y, l, r);
    }
}

// The outline of a pen of width w (>= 1) around the ellipse of `box`, and the inside it leaves
// for the brush, as up to two runs per row. Rows are limited to the clip.
struct EllipseRing {
    int top = 0;
    int bottom = 0;
    RowSpans outer;
    RowSpans hole;

    EllipseRing(const Rect& box, int w, const Rect& clip) {
        // The pen is split across the box edge, with `out` pixels outside and the rest inside. For
        // w = 4, out = 1 and in = 2. For w = 1 both are 0, so the outline is the box ellipse's own
        // border pixels.
        const int out = (w - 1) / 2;
        const int in = w - 1 - out;
        const Rect o{box.left - out, box.top - out, box.right + out, box.bottom + out};
        const Rect n{box.left + in, box.top + in, box.right - in, box.bottom - in};
        // Only the rows that are both on the outer ellipse and in the clip are computed.
        top = std::max(o.top, clip.top);
        bottom = std::min(o.bottom, clip.bottom);
        EllipseRegion(o, top, bottom, outer);
        RowSpans inner;
        // One row more on each side, so that the interior test sees the neighbours.
        EllipseRegion(n, top - 1, bottom + 1, inner);
        Interior(inner, hole);
    }

    // Calls f(y, x0, x1) for each run of outline pixels x0..x1-1.
    template <class F>
    void ForEachOutlineRun(F f) const {
        for (int y = top; y < bottom; ++y) {
            if (outer.Empty(y)) continue;
            const std::size_t i = static_cast<std::size_t>(y - outer.top);
            const int l = outer.left[i];
            const int r = outer.right[i] + 1;
            if (hole.Empty(y)) {
                f(y, l, r);
                continue;
            }
            const std::size_t k = static_cast<std::size_t>(y - hole.top);
            // A row with a hole gives at most two runs: outer left up to the hole, and from just
            // past the hole to outer right.
            if (hole.left[k] > l) f(y, l, hole.left[k]);
            if (hole.right[k] + 1 < r) f(y, hole.right[k] + 1, r);
        }
    }
};

int OutlineWidth(const Pen& pen) {
    return std::max(detail::PenWidth(pen), 1);
}

// Angle of (x, y) seen from the centre (cx, cy), counter-clockwise on the screen, in [0, 2pi).
double ScreenAngle(double x, double y, double cx, double cy) {
    // The y difference is reversed because screen y grows downward, which makes the angle
    // counter-clockwise as seen on screen.
    const double a = std::atan2(cy - y, x - cx);
    return a < 0 ? a + kTwoPi : a;
}

// Draws the outline pixels of `ring` whose angle lies in the sweep from `start` (both radians,
// sweep in (0, 2pi]).
void PaintArc(const EllipseRing& ring, const SpanPainter& ink, const Rect& clip, double cx,
              double cy, double start, double sweep) {
    ring.ForEachOutlineRun([&](int y, int x0, int x1) {
        // Clipping here as well avoids computing angles for pixels that would never be painted.
        x0 = std::max(x0, clip.left);
        x1 = std::min(x1, clip.right);
        int runStart = x0;
        bool inRun = false;
        for (int x = x0; x < x1; ++x) {
            // d is the pixel's angle measured from `start` and wrapped into [0, 2pi); the small
            // tolerance keeps a pixel lying exactly on the end angle.
            double d = ScreenAngle(x, y, cx, cy) - start;
            while (d < 0) d += kTwoPi;
            const bool in = d <= sweep + 1e-9;
            if (in && !inRun) runStart = x;
            if (!in && inRun) ink.Span(y, runStart, x);
            inRun = in;
        }
        if (inRun) ink.Span(y, runStart, x1);
    });
}

}  // namespace

void DeviceContext::Ellipse(const Rect& box) {
    const Rect r = LogicalRectToDevice(box);
    if (r.IsEmpty()) return;
    const Target t = MakeTarget();
    const SpanPainter fill(t, m_state.rop2, m_state.brush.color);
    // Only a solid brush fills; any other style leaves the inside untouched.
    const bool brush = m_state.brush.style == BrushStyle::Solid;
    if (m_state.pen.style == PenStyle::Null) {
        if (!brush) return;
        RowSpans all;
        // Without a pen, the brush fills the whole ellipse and no ring is built.
        EllipseRegion(r, t.clip.top, t.clip.bottom, all);
        detail::PaintRows(fill, all);
        return;
    }
    const EllipseRing ring(r, OutlineWidth(m_state.pen), t.clip);
    // The hole and the outline never overlap, so every pixel is combined with rop2 exactly once.
    if (brush) {
        for (int y = ring.top; y < ring.bottom; ++y) {
            if (ring.hole.Empty(y)) continue;
            const std::size_t k = static_cast<std::size_t>(y - ring.hole.top);
            fill.Span(y, ring.hole.left[k], ring.hole.right[k] + 1);
        }
    }
    const SpanPainter ink(t, m_state.rop2, m_state.pen.color);
    ring.ForEachOutlineRun([&](int y, int x0, int x1) { ink.Span(y, x0, x1); });
}

void DeviceContext::Arc(const Rect& box, Point start, Point end) {
    const Rect r = LogicalRectToDevice(box);
    if (r.IsEmpty() || m_state.pen.style == PenStyle::Null) return;
    const Target t = MakeTarget();
    // The centre lies between pixel centres, e.g. left 0 and width 5 give 2.0, and width 4 gives
    // 1.5.
    const double cx = r.left + (r.Width() - 1) / 2.0;
    const double cy = r.top + (r.Height() - 1) / 2.0;
    const Point s = LogicalToDevice(start);
    const Point e = LogicalToDevice(end);
    const double a0 = ScreenAngle(s.x, s.y, cx, cy);
    const double a1 = ScreenAngle(e.x, e.y, cx, cy);
    double sweep = a1 - a0;
    while (sweep < 0) sweep += kTwoPi;
    if (sweep < 1e-12) sweep = kTwoPi;
    const EllipseRing ring(r, OutlineWidth(m_state.pen), t.clip);
    PaintArc(ring, SpanPainter(t, m_state.rop2, m_state.pen.color), t.clip, cx, cy, a0, sweep);
}

void DeviceContext::AngleArc(Point centre, int radius, double startDegrees, double sweepDegrees) {
    // A negative radius or a non-finite angle draws nothing and leaves the current position
    // unchanged.
    if (radius < 0 || !std::isfinite(startDegrees) || !std::isfinite(sweepDegrees)) return;
    radius = std::min(radius, detail::kCoordLimit);
    const double a = startDegrees * std::numbers::pi / 180;
    const double e = (startDegrees + sweepDegrees) * std::numbers::pi / 180;
    using detail::ClampCoord;
    // The sine is subtracted because screen y grows downward; ClampCoord keeps huge radii or
    // centres inside the coordinate range.
    const Point first{ClampCoord(centre.x + std::llround(radius * std::cos(a))),
                      ClampCoord(centre.y - std::llround(radius * std::sin(a)))};
    const Point last{ClampCoord(centre.x + std::llround(radius * std::cos(e))),
                     ClampCoord(centre.y - std::llround(radius * std::sin(e)))};
    const Target t = MakeTarget();
    // The connecting line and the move to the arc's end happen before the null-pen and zero-sweep
    // exits, so those cases still move the position.
    detail::StrokeSegment(t, m_state, LogicalToDevice(m_state.position), LogicalToDevice(first));
    m_state.position = last;
    if (m_state.pen.style == PenStyle::Null || sweepDegrees == 0) return;
    // A negative sweep covers the same pixels as a positive sweep that starts at the end angle.
    // Sweeps of a full turn or more are capped at one circle.
    double start = sweepDegrees < 0 ? e : a;
    double sweep = std::abs(sweepDegrees) * std::numbers::pi / 180;
    if (sweep >= kTwoPi) sweep = kTwoPi;
    start = std::fmod(start, kTwoPi);
    if (start < 0) start += kTwoPi;
    const Point c = LogicalToDevice(centre);
    // The box is 2*radius+1 pixels square and centred on c. For radius 3 and c = (10, 10) it spans
    // 7..13, and the centre formula in Arc would also give 10.
    const Rect box{c.x - radius, c.y - radius, c.x + radius + 1, c.y + radius + 1};
    const EllipseRing ring(box, OutlineWidth(m_state.pen), t.clip);
    PaintArc(ring, SpanPainter(t, m_state.rop2, m_state.pen.color), t.clip, c.x, c.y, start, sweep);
}

void DeviceContext::Polygon(std::span<const Point> points) {
    if (points.empty()) return;
    const Target t = MakeTarget();
    std::vector<Point> p(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) p[i] = LogicalToDevice(points[i]);
    // A fill needs at least three points; fewer still get the outline.
    if (m_state.brush.style == BrushStyle::Solid && p.size() >= 3) {
        int minY = p[0].y, maxY = p[0].y;
        for (const Point& q : p) {
            minY = std::min(minY, q.y);
            maxY = std::max(maxY, q.y);
        }
        const SpanPainter fill(t, m_state.rop2, m_state.brush.color);
        std::vector<double> xs;
        const int y0 = std::max(minY, t.clip.top);
        // Rows run from minY to maxY-1: a row is filled when its centre line y+0.5 lies between
        // the extreme vertices.
        const int y1 = std::min(maxY, t.clip.bottom);
        for (int y = y0; y < y1; ++y) {
            // Crossings of the row's centre line with the edges; alternate rule.
            const double yc = y + 0.5;
            xs.clear();
            for (std::size_t i = 0; i < p.size(); ++i) {
                const Point& a = p[i];
                const Point& b = p[(i + 1) % p.size()];
                // The half-open test counts a vertex on the centre line once and skips horizontal
                // edges, so the division never has a zero b.y - a.y.
                if ((a.y <= yc && yc < b.y) || (b.y <= yc && yc < a.y))
                    xs.push_back(a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y));
            }
            std::sort(xs.begin(), xs.end());
            for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
                // Pixels whose centre x + 0.5 lies in [xs[k], xs[k+1]).
                const int x0 = static_cast<int>(std::ceil(xs[k] - 0.5));
                const int x1 = static_cast<int>(std::ceil(xs[k + 1] - 0.5));
                fill.Span(y, x0, x1);
            }
        }
    }
    if (m_state.pen.style == PenStyle::Null) return;
    // The last segment closes the polygon back to the first point; a single point gives a segment
    // from the point to itself.
    for (std::size_t i = 0; i < p.size(); ++i)
        detail::StrokeSegment(t, m_state, p[i], p[(i + 1) % p.size()]);
}

}  // namespace platform::raster

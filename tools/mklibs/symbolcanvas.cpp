/*
 * Draws part symbols on a one-byte-per-dot grid, where every shape reduces to Plot, which drops
 * dots outside the grid. Strokes come from three helpers. RoundHalfDown makes lines symmetric,
 * CircleOffsets lists a circle's dots once, and Direction with OnSweep cut arcs from that list.
 * ToPattern copies the finished grid into a CPtnData, so it comes after all drawing.
 */
#include "tools/mklibs/symbolcanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "drawing/glyphs.h"
#include "libstore/ptndata.h"

namespace {

// Rounds to the nearest integer, halves toward the smaller value, so that a line gives the
// same dots whichever end it is drawn from.
int RoundHalfDown(double v) {
    // Examples: 2.5 gives 2, 2.6 gives 3, and -1.5 gives -2.
    return static_cast<int>(std::ceil(v - 0.5));
}

// The direction of (dx, dy) (screen offsets, y down) in degrees 0 <= a < 360, counter-clockwise
// on the screen.
double Direction(int dx, int dy) {
    // dy is negated because screen y grows downward; straight up, (0, -1), gives 90.
    double a = std::atan2(static_cast<double>(-dy), static_cast<double>(dx)) * 180.0 / M_PI;
    if (a < 0) a += 360.0;
    return a;
}

// Whether direction a lies on the counter-clockwise sweep from `from` to `to`.
bool OnSweep(double a, double from, double to) {
    const double eps = 1e-9;
    // From 90 to 0 gives a sweep of 270, the directions 90 through 360.
    double sweep = std::fmod(to - from, 360.0);
    if (sweep < 0) sweep += 360.0;
    // Unequal ends that are a whole turn apart, such as 0 and 360, mean the full circle; equal
    // ends keep only that one direction.
    if (sweep == 0 && to != from) sweep = 360.0;
    double offset = std::fmod(a - from, 360.0);
    if (offset < 0) offset += 360.0;
    // The tolerance also lets a direction just short of `from` count as on the sweep.
    return offset <= sweep + eps || offset >= 360.0 - eps;
}

// The offsets of the midpoint circle of radius r, each once.
std::vector<std::pair<int, int>> CircleOffsets(int r) {
    std::vector<std::pair<int, int>> offsets;
    // A radius of 0 or less gives the centre dot alone.
    if (r <= 0) {
        offsets.emplace_back(0, 0);
        return offsets;
    }
    int x = r, y = 0, err = 1 - r;
    while (x >= y) {
        // Each octant point is mirrored into all eight octants; points on the axes and diagonals
        // repeat and are removed below. For r = 1 only the four dots (±1, 0) and (0, ±1) remain.
        for (auto [a, b] : {std::pair{x, y}, std::pair{y, x}}) {
            for (int sx : {1, -1})
                for (int sy : {1, -1}) offsets.emplace_back(sx * a, sy * b);
        }
        ++y;
        if (err < 0) {
            err += 2 * y + 1;
        } else {
            --x;
            err += 2 * (y - x) + 1;
        }
    }
    std::sort(offsets.begin(), offsets.end());
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
    return offsets;
}

}  // namespace

// Negative sizes become 0. The product is taken in size_t so that large sizes cannot overflow int.
CSymbolCanvas::CSymbolCanvas(int width, int height)
    : m_nWidth(std::max(width, 0)),
      m_nHeight(std::max(height, 0)),
      m_Dots(static_cast<std::size_t>(m_nWidth) * m_nHeight, 0) {}

bool CSymbolCanvas::GetDot(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return false;
    // Dots are stored row by row: (x, y) is at y * width + x.
    return m_Dots[static_cast<std::size_t>(y) * m_nWidth + x] != 0;
}

void CSymbolCanvas::Plot(int x, int y) {
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return;
    m_Dots[static_cast<std::size_t>(y) * m_nWidth + x] = 1;
}

void CSymbolCanvas::Line(int x1, int y1, int x2, int y2) {
    const int dx = x2 - x1, dy = y2 - y1;
    const int steps = std::max(std::abs(dx), std::abs(dy));
    if (steps == 0) {
        Plot(x1, y1);
        return;
    }
    // Each step advances exactly one dot on the longer axis and rounds the shorter one. (0, 0) to
    // (4, 1) puts y = 0.5 at x = 2 down to 0, and drawing from (4, 1) gives the same dot.
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        if (std::abs(dx) >= std::abs(dy))
            Plot(x1 + (dx > 0 ? i : -i), RoundHalfDown(y1 + dy * t));
        else
            Plot(RoundHalfDown(x1 + dx * t), y1 + (dy > 0 ? i : -i));
    }
}

void CSymbolCanvas::Rect(int x1, int y1, int x2, int y2) {
    // The corners are plotted twice, which changes nothing.
    Line(x1, y1, x2, y1);
    Line(x2, y1, x2, y2);
    Line(x2, y2, x1, y2);
    Line(x1, y2, x1, y1);
}

void CSymbolCanvas::FillRect(int x1, int y1, int x2, int y2) {
    // Either corner order works; both edges are included.
    for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y)
        for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) Plot(x, y);
}

void CSymbolCanvas::Circle(int cx, int cy, int r) {
    for (auto [dx, dy] : CircleOffsets(r)) Plot(cx + dx, cy + dy);
}

void CSymbolCanvas::FillCircle(int cx, int cy, int r) {
    // The half-dot margin makes r = 1 fill the whole 3-by-3 square, since its corners are at
    // squared distance 2, under 2.25. A negative r plots nothing.
    const double limit = (r + 0.5) * (r + 0.5);
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            if (dx * dx + dy * dy <= limit) Plot(cx + dx, cy + dy);
}

void CSymbolCanvas::Arc(int cx, int cy, int r, double from, double to) {
    for (auto [dx, dy] : CircleOffsets(r))
        if (OnSweep(Direction(dx, dy), from, to)) Plot(cx + dx, cy + dy);
}

void CSymbolCanvas::Polygon(const std::vector<std::pair<int, int>>& points, bool fill) {
    if (points.empty()) return;
    if (fill) {
        int top = points[0].second, bottom = top;
        for (const auto& p : points) {
            top = std::min(top, p.second);
            bottom = std::max(bottom, p.second);
        }
        // Scanline fill: each row through dot centres is cut at its edge crossings, and the dots
        // between each pair of crossings are set.
        for (int y = top; y <= bottom; ++y) {
            // Crossings of the row through the dot centres, half-open at the vertices.
            std::vector<double> xs;
            for (std::size_t i = 0; i < points.size(); ++i) {
                auto [ax, ay] = points[i];
                auto [bx, by] = points[(i + 1) % points.size()];
                // Each edge counts for y from its lower end up to but not including its upper end.
                // A vertex is then counted once, and horizontal edges never count.
                if ((ay <= y && by > y) || (by <= y && ay > y))
                    xs.push_back(ax + static_cast<double>(y - ay) * (bx - ax) / (by - ay));
            }
            std::sort(xs.begin(), xs.end());
            for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
                for (int x = static_cast<int>(std::ceil(xs[i])); x <= std::floor(xs[i + 1]); ++x)
                    Plot(x, y);
        }
    }
    // The outline is always drawn, covering edge dots the fill leaves out. A single point plots
    // just that dot.
    for (std::size_t i = 0; i < points.size(); ++i) {
        auto [ax, ay] = points[i];
        auto [bx, by] = points[(i + 1) % points.size()];
        Line(ax, ay, bx, by);
    }
}

void CSymbolCanvas::Text(int x, int y, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Each character takes an 8-dot-wide cell, and the byte is passed to QarnGlyph unmasked.
        auto glyph = QarnGlyph(static_cast<unsigned char>(text[i]));
        for (int row = 0; row < kGlyphBytes; ++row)
            for (int col = 0; col < 8; ++col)
                if (glyph[row] & (0x80 >> col)) Plot(x + 8 * static_cast<int>(i) + col, y + row);
    }
}

void CSymbolCanvas::ToPattern(CPtnData& pattern) const {
    pattern.m_nWidth = m_nWidth;
    pattern.m_nHeight = m_nHeight;
    pattern.Allocate();
    // Only set dots are written, so cleared dots stay as Allocate leaves them.
    for (int y = 0; y < m_nHeight; ++y)
        for (int x = 0; x < m_nWidth; ++x)
            if (GetDot(x, y)) pattern.SetDot(x, y, true);
}

#include "libedit/ptnshapes.h"

#include <algorithm>
#include <cstdlib>

using platform::raster::Point;

namespace libedit {

namespace {

// The octant of small circles: x for the steps y = 0, 1, 2 ... of radius r (0 to 7).
constexpr int kSmallOctants[8][5] = {
    {0}, {1}, {2, 2}, {3, 3, 2}, {4, 4, 4, 3}, {5, 5, 5, 4}, {6, 6, 6, 5, 4}, {7, 7, 7, 6, 5},
};
constexpr int kSmallSteps[8] = {1, 1, 2, 3, 4, 4, 5, 5};

}  // namespace

std::vector<Point> LinePoints(Point p1, Point p2) {
    const int dx = p2.x - p1.x;
    const int dy = p2.y - p1.y;
    std::vector<Point> out;
    if (std::abs(dy) < std::abs(dx)) {
        const int h = dy < 0 ? -(dx / 2) : dx / 2;
        const int step = dx < 1 ? -1 : 1;
        out.reserve(std::abs(dx) + 1);
        for (int x = p1.x;; x += step) {
            out.push_back({x, p1.y + (dy * (x - p1.x) + h) / dx});
            if (x == p2.x) break;
        }
    } else if (dy == 0) {
        out.push_back(p1);
    } else {
        const int h = dx < 0 ? -(dy / 2) : dy / 2;
        const int step = dy < 1 ? -1 : 1;
        out.reserve(std::abs(dy) + 1);
        for (int y = p1.y;; y += step) {
            out.push_back({p1.x + (dx * (y - p1.y) + h) / dy, y});
            if (y == p2.y) break;
        }
    }
    return out;
}

std::vector<Point> EllipsePoints(Point p1, Point p2) {
    const int sx = p1.x + p2.x;
    const int sy = p1.y + p2.y;
    const int cx = sx / 2;
    const int cy = sy / 2;
    const int ox = sx % 2;
    const int oy = sy % 2;
    const int rx = std::max(p1.x, p2.x) - cx;
    const int ry = std::max(p1.y, p2.y) - cy;
    const int r = std::max(rx, ry);

    std::vector<Point> out;
    // The dots (u, v) and (s, t) mirrored into the four quarters; a box of odd width or
    // height has its left or upper half one dot further on.
    auto mirrored = [&](int u, int v, int s, int t) {
        out.insert(out.end(), {{cx + u, cy + v},
                               {cx + u, cy - v + oy},
                               {cx - u + ox, cy + v},
                               {cx - u + ox, cy - v + oy},
                               {cx + s, cy + t},
                               {cx + s, cy - t + oy},
                               {cx - s + ox, cy + t},
                               {cx - s + ox, cy - t + oy}});
    };
    // Eight dots of the circle point (x, y), scaled on the shorter axis.
    auto emit = [&](int x, int y) {
        if (ry < rx) {
            mirrored(x, y * ry / rx, y, x * ry / rx);
        } else if (ry == 0) {
            mirrored(x, y, y, x);
        } else {
            mirrored(x * rx / ry, y, y * rx / ry, x);
        }
    };

    if (r < 8) {
        for (int y = 0; y < kSmallSteps[r]; ++y) emit(kSmallOctants[r][y], y);
        return out;
    }
    // The midpoint rule over one octant, from (r, 0) until x meets y.
    int x = r;
    int e = r;
    for (int y = 0;; ++y) {
        emit(x, y);
        e -= 2 * y - 1;
        if (e < 0) {
            e += 2 * x - 2;
            --x;
        }
        if (x < y + 1) break;
    }
    return out;
}

}  // namespace libedit

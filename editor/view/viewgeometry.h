// The view's geometry types (drawing/geometry.h) against those of the raster layer: the same
// left/top/right/bottom rectangle with right and bottom outside; and the segment test of the
// pin rules.
#pragma once

#include "drawing/geometry.h"
#include "platform/raster/types.h"

inline platform::raster::Rect ToRasterRect(const CRect& r) {
    return {r.left, r.top, r.right, r.bottom};
}
inline CRect FromRasterRect(const platform::raster::Rect& r) {
    return {r.left, r.top, r.right, r.bottom};
}
inline platform::raster::Point ToRasterPoint(const CPoint& p) {
    return {p.x, p.y};
}
inline CPoint FromRasterPoint(const platform::raster::Point& p) {
    return {p.x, p.y};
}

// The point lies strictly inside the horizontal or vertical segment a-b: on the segment's line
// and between its ends, an end itself not counting. (A pin there is run through by a wire.)
inline bool IsInsideLeg(CPoint pt, CPoint a, CPoint b) {
    auto between = [](int v, int p, int q) { return (p < v && v < q) || (q < v && v < p); };
    if (pt.y == a.y && pt.y == b.y) return between(pt.x, a.x, b.x);
    if (pt.x == a.x && pt.x == b.x) return between(pt.y, a.y, b.y);
    return false;
}

// The view's geometry types (drawing/geometry.h) against those of the raster layer: the same
// left/top/right/bottom rectangle with right and bottom outside.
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

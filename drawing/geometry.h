// Points, sizes and rectangles in drawing units (or device units where a caller says so), with
// the rectangle helpers that selection, hit tests and the line objects share.
//
// The rectangle is the Windows one: left/top/right/bottom, right and bottom lying outside the
// rectangle for the point test, an empty rectangle being one without width or height.
#pragma once

#include <algorithm>

struct CPoint {
    int x = 0;
    int y = 0;

    friend bool operator==(const CPoint&, const CPoint&) = default;
    CPoint operator+(const CPoint& o) const { return {x + o.x, y + o.y}; }
    CPoint operator-(const CPoint& o) const { return {x - o.x, y - o.y}; }
};

struct CSize {
    int cx = 0;
    int cy = 0;

    friend bool operator==(const CSize&, const CSize&) = default;
};

struct CRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    friend bool operator==(const CRect&, const CRect&) = default;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CPoint TopLeft() const { return {left, top}; }
    CPoint BottomRight() const { return {right, bottom}; }
    bool IsRectEmpty() const { return right <= left || bottom <= top; }
    // left <= x < right and top <= y < bottom.
    bool PtInRect(const CPoint& p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    void OffsetRect(int dx, int dy) {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    void InflateRect(int dx, int dy) {
        left -= dx;
        right += dx;
        top -= dy;
        bottom += dy;
    }
};

// The rectangle spanned by two points in any order: left/top the smaller, right/bottom the
// larger coordinates. Two equal points give an empty rectangle at that point.
inline CRect& MakeRectFromPoints(const CPoint& a, const CPoint& b, CRect& out) {
    out.left = std::min(a.x, b.x);
    out.right = std::max(a.x, b.x);
    out.top = std::min(a.y, b.y);
    out.bottom = std::max(a.y, b.y);
    return out;
}

// Swaps left and right when right < left, top and bottom when bottom < top.
inline void NormalizeRect(CRect& r) {
    if (r.right < r.left) std::swap(r.left, r.right);
    if (r.bottom < r.top) std::swap(r.top, r.bottom);
}

// True when both corners of `inner` lie within `outer`, borders counting as inside.
inline bool IsRectInRect(const CRect& outer, const CRect& inner) {
    auto within = [](int v, int lo, int hi) { return lo <= v && v <= hi; };
    return within(inner.left, outer.left, outer.right) &&
           within(inner.right, outer.left, outer.right) &&
           within(inner.top, outer.top, outer.bottom) &&
           within(inner.bottom, outer.top, outer.bottom);
}

// Grows `area` to take in `r` as well.
inline void UniteRect(CRect& area, const CRect& r) {
    area.left = std::min(area.left, r.left);
    area.top = std::min(area.top, r.top);
    area.right = std::max(area.right, r.right);
    area.bottom = std::max(area.bottom, r.bottom);
}

/*
 * Supplies the base's default move and the static geometry helpers that the kinds' selection and
 * hit tests share. Every rect is treated as closed.
 */
#include "drawing/qarnobj.h"

#include <algorithm>
#include <cstdint>

bool CQarnObj::Move(CSize offset) {
    m_ptP1.x += offset.cx;
    m_ptP1.y += offset.cy;
    return true;
}

// Example: rect (0, 0)-(10, 10) and point (-3, 15) give 1 | 8 = 9. The else branches keep 1 and 4,
// and 2 and 8, from ever combining.
int CQarnObj::OutCode(CPoint pt, const CRect& rect) {
    int code = 0;
    if (pt.x < rect.left)
        code |= 1;
    else if (pt.x > rect.right)
        code |= 4;
    if (pt.y < rect.top)
        code |= 2;
    else if (pt.y > rect.bottom)
        code |= 8;
    return code;
}

bool CQarnObj::PtInArea(CPoint pt, const CRect& rect) {
    return rect.left <= pt.x && pt.x <= rect.right && rect.top <= pt.y && pt.y <= rect.bottom;
}

int CQarnObj::HitWeight(CPoint pt, const CRect& rect) {
    // 64-bit so that far-apart coordinates cannot overflow the products.
    const std::int64_t dl = std::int64_t{pt.x} - rect.left;
    const std::int64_t dr = std::int64_t{rect.right} - pt.x;
    const std::int64_t dt = std::int64_t{pt.y} - rect.top;
    const std::int64_t db = std::int64_t{rect.bottom} - pt.y;
    if (dl <= 0 || dr <= 0 || dt <= 0 || db <= 0) return 0;
    // The minimum is at most half the sum, so each factor is 0..8. Example: rect (0, 0)-(20, 10)
    // and point (5, 5) give 4 × 8 + 1 = 33.
    const std::int64_t wx = std::min(dl, dr) * 16 / (dl + dr);
    const std::int64_t wy = std::min(dt, db) * 16 / (dt + db);
    return static_cast<int>(wx * wy + 1);
}

bool CQarnObj::IsCrossArea(const CRect& a, const CRect& b) {
    // Whichever rect starts first must reach the other's start. For example, a 0..5 and b 5..9
    // overlap by touching.
    const bool x = a.left <= b.left ? a.right >= b.left : b.right >= a.left;
    const bool y = a.top <= b.top ? a.bottom >= b.top : b.bottom >= a.top;
    return x && y;
}

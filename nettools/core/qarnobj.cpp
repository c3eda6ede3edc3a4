#include "nettools/core/qarnobj.h"

#include <memory>
#include <utility>

namespace nettools {

void CQarnLine::SetP2(CPoint q) {
    m_p2 = q;
    if (m_p1.y == m_p2.y && m_p2.x < m_p1.x) {
        std::swap(m_p1.x, m_p2.x);
    } else if (m_p1.x == m_p2.x && m_p2.y < m_p1.y) {
        std::swap(m_p1.y, m_p2.y);
    }
}

std::unique_ptr<CQarnWire> CQarnWire::DivideAt(CPoint q) {
    if (m_p1.y == q.y && m_p2.y == q.y) {
        if (m_p2.x < m_p1.x) std::swap(m_p1.x, m_p2.x);
        if (m_p1.x < q.x && q.x < m_p2.x) {
            auto rest = std::make_unique<CQarnWire>();
            rest->m_p1 = q;
            rest->m_p2 = CPoint{m_p2.x, q.y};
            m_p2.x = q.x;
            return rest;
        }
    } else if (m_p1.x == q.x && m_p2.x == q.x) {
        if (m_p2.y < m_p1.y) std::swap(m_p1.y, m_p2.y);
        if (m_p1.y < q.y && q.y < m_p2.y) {
            auto rest = std::make_unique<CQarnWire>();
            rest->m_p1 = q;
            rest->m_p2 = CPoint{q.x, m_p2.y};
            m_p2.y = q.y;
            return rest;
        }
    }
    return nullptr;
}

bool CQarnTag::GetNode(int index, CPoint& q) const {
    if (index == 0) {
        q = m_p1;
        return true;
    }
    if (index != 1) return false;
    // Width of the tag's outline by text length; beyond 12 bytes 8 units a byte, rounded up
    // to the grid, plus 20.
    static const int kWidth[13] = {20, 20, 30, 40, 50, 60, 70, 80, 80, 90, 100, 110, 120};
    const int length = static_cast<int>(m_text.size());
    const int w = length <= 12 ? kWidth[length] : ((length * 8 + 9) / 10) * 10 + 20;
    q = CPoint{m_p1.x + w, m_p1.y};
    return true;
}

bool CQarnPart::GetNode(int index, CPoint& q) const {
    if (!m_index) return false;
    std::uint32_t status = m_index->GetPinStatus(index);
    if (status == kNoPin) return false;
    GetPinEnd(status, q);
    return true;
}

void CQarnPart::GetPinEnd(std::uint32_t status, CPoint& q, int* side) const {
    const int n = static_cast<int>(status & 0xFF);
    const int r = m_rotation;
    const bool m = m_mirrored;
    const int W = m_width, H = m_height, P = m_pinPitch;
    int s = (static_cast<int>((status >> 16) & 3) + r) % 4;
    if (m && (s == 0 || s == 2)) s = 2 - s;
    int dx, dy;
    if (s == 0 || s == 2) {
        dy = r < 2 ? n * P - (H - 1) : -n * P;
        dx = s == 0 ? -10 - (W - 1) : 10;
    } else {
        const bool forward = (!m && (r == 0 || r == 3)) || (m && (r == 1 || r == 2));
        dx = forward ? n * P - (W - 1) : -n * P;
        dy = s == 1 ? -10 - (H - 1) : 10;
    }
    q = CPoint{m_p1.x + dx, m_p1.y + dy};
    if (side) *side = s;
}

}  // namespace nettools

/*
 * Geometry of the drawing objects: line ends are kept ordered, wires are cut at a point, and tags
 * and parts give the net builder their connection points. A part passes a pin's status word to
 * PinEndOffset with its rotation, mirroring, size and pin pitch, and adds the offset to p1.
 */
#include "nettools/core/qarnobj.h"

#include <memory>
#include <utility>

#include "libstore/nodegeometry.h"

namespace nettools {

void CQarnLine::SetP2(CPoint q) {
    m_p2 = q;
    // Only the coordinate that differs is swapped: p1 (50,0) with q (10,0) becomes p1 (10,0), p2
    // (50,0).
    if (m_p1.y == m_p2.y && m_p2.x < m_p1.x) {
        std::swap(m_p1.x, m_p2.x);
    } else if (m_p1.x == m_p2.x && m_p2.y < m_p1.y) {
        std::swap(m_p1.y, m_p2.y);
    }
}

std::unique_ptr<CQarnWire> CQarnWire::DivideAt(CPoint q) {
    if (m_p1.y == q.y && m_p2.y == q.y) {
        if (m_p2.x < m_p1.x) std::swap(m_p1.x, m_p2.x);
        // The bounds are strict, so a q on an end or beyond it gives none, though the ends are
        // already reordered. For example, (0,0)-(100,0) cut at (40,0) keeps (0,0)-(40,0) and
        // returns (40,0)-(100,0).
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
    // The far end of the tag's outline.
    q = CPoint{m_p1.x + TagWidth(static_cast<int>(m_text.size())), m_p1.y};
    return true;
}

bool CQarnPart::GetNode(int index, CPoint& q) const {
    // Without a library entry the part has no nodes, which matches GetNodeCount's zero.
    if (!m_index) return false;
    std::uint32_t status = m_index->GetPinStatus(index);
    if (status == kNoPin) return false;
    GetPinEnd(status, q);
    return true;
}

void CQarnPart::GetPinEnd(std::uint32_t status, CPoint& q, int* side) const {
    const CPinEnd end = PinEndOffset(status, m_rotation, m_mirrored, m_width, m_height, m_pinPitch);
    q = CPoint{m_p1.x + end.dx, m_p1.y + end.dy};
    if (side) *side = end.side;
}

}  // namespace nettools

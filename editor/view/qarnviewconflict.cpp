// The placement-conflict test of a left-button release: the floating data, as it was let go,
// against the live objects of the drawing's edit page. A wire may not run through a pin of a
// part or tag, nor be joined to a pin that another wire ends on, and parts and tags may not
// overlap. The first conflict found stops the test.
#include <vector>

#include "drawing/qarndoc.h"
#include "editor/view/qarnview.h"
#include "editor/view/viewgeometry.h"

namespace {

// Nodes of the kinds that carry pins.
bool HasPins(const CQarnObj& obj) {
    return obj.GetType() == QARN_PART || obj.GetType() == QARN_TAG;
}

std::vector<CPoint> NodesOf(const CQarnObj& obj) {
    std::vector<CPoint> nodes;
    for (int i = 0; i < obj.GetNodeCount(); ++i) {
        CPoint pt;
        if (obj.GetNode(i, pt)) nodes.push_back(pt);
    }
    return nodes;
}

}  // namespace

int CQarnView::TestPlacementConflict() {
    // The floating data split into its wires and its parts and tags.
    std::vector<const CQarnObj*> floatWires;
    std::vector<const CQarnObj*> floatHolders;
    for (const auto& obj : m_doc.GetTmpList()) {
        if (!obj) return -1;
        if (obj->GetType() == QARN_WIRE) floatWires.push_back(obj.get());
        if (HasPins(*obj)) floatHolders.push_back(obj.get());
    }
    // The drawing: live objects of the edit page (selected ones are out of the lists while
    // their copies float).
    std::vector<const CQarnObj*> wires;
    std::vector<const CQarnObj*> holders;
    for (int n = 0; CQarnObjList* list = m_doc.GetDataList(n); ++n) {
        for (const auto& obj : *list) {
            if (obj->IsDeleted() || obj->GetLayer() != m_doc.m_nEditLayer) continue;
            if (obj->GetType() == QARN_WIRE) wires.push_back(obj.get());
            if (HasPins(*obj)) holders.push_back(obj.get());
        }
    }

    // A floating wire through a pin of the drawing.
    for (const CQarnObj* wire : floatWires) {
        m_conflict.m_ptConflict1 = wire->GetP1();
        m_conflict.m_ptConflict2 = wire->GetP2();
        for (const CQarnObj* holder : holders)
            for (const CPoint& n : NodesOf(*holder))
                if (IsInsideLeg(n, m_conflict.m_ptConflict1, m_conflict.m_ptConflict2)) return 1;
    }
    // A floating pin on a wire of the drawing.
    for (const CQarnObj* holder : floatHolders) {
        const std::vector<CPoint> nodes = NodesOf(*holder);
        for (const CQarnObj* wire : wires) {
            m_conflict.m_ptConflict1 = wire->GetP1();
            m_conflict.m_ptConflict2 = wire->GetP2();
            for (const CPoint& n : nodes)
                if (IsInsideLeg(n, m_conflict.m_ptConflict1, m_conflict.m_ptConflict2)) return 1;
        }
    }
    // A floating wire ending on a pin that a wire of the drawing ends on already.
    for (const CQarnObj* wire : floatWires) {
        m_conflict.m_ptConflict1 = wire->GetP1();
        m_conflict.m_ptConflict2 = wire->GetP2();
        for (const CQarnObj* holder : holders) {
            for (const CPoint& n : NodesOf(*holder)) {
                if (n != m_conflict.m_ptConflict1 && n != m_conflict.m_ptConflict2) continue;
                for (const CQarnObj* other : wires)
                    if (other->GetP1() == n || other->GetP2() == n) return 1;
            }
        }
    }
    // Overlapping parts and tags: an edge of the drawing's one, moved 1 unit inwards, meets
    // the floating one's area. Silent: the user sees the overlap.
    for (const CQarnObj* floating : floatHolders) {
        if (floating->GetNodeCount() < 1) continue;
        const CRect a = floating->GetArea();
        for (const CQarnObj* holder : holders) {
            if (holder->GetNodeCount() < 1) continue;
            const CRect b = holder->GetArea();
            const CPoint corners[5] = {{b.left + 1, b.top + 1},
                                       {b.left + 1, b.bottom - 1},
                                       {b.right - 1, b.bottom - 1},
                                       {b.right - 1, b.top + 1},
                                       {b.left + 1, b.top + 1}};
            for (int edge = 0; edge < 4; ++edge) {
                m_conflict.m_ptConflict1 = corners[edge];
                m_conflict.m_ptConflict2 = corners[edge + 1];
                if (LineInRect(a) != 0) {
                    m_conflict.m_ptConflict1 = a.TopLeft();
                    m_conflict.m_bConflictSilent = true;
                    return 1;
                }
            }
        }
    }
    return 0;
}

int CQarnView::LineInRect(const CRect& r) const {
    const CPoint a = m_conflict.m_ptConflict1;
    const CPoint b = m_conflict.m_ptConflict2;
    // Outcodes: 1 left of r, 4 right, 2 above, 8 below; the borders are inside.
    const int c1 = CQarnObj::OutCode(a, r);
    const int c2 = CQarnObj::OutCode(b, r);
    if (c1 & c2) return 0;
    int result = 0;
    if (c1 == 0) result = TEST_P1;
    if (c2 == 0) result |= TEST_P2;
    if (result) return result;
    const int c = c1 | c2;
    // Left and right, or above and below: the segment spans r in that axis.
    if (c == 5 || c == 10) return TEST_CROSS;
    // Each border that one end lies beyond is crossed; the crossing must lie within r's extent
    // along that border. The ends lie on both sides of such a border, so no division by 0.
    auto crossY = [&](int x) { return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x); };
    auto crossX = [&](int y) { return a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y); };
    if (c & 1) {
        const int y = crossY(r.left);
        if (y >= r.top && y <= r.bottom) return TEST_CROSS;
    }
    if (c & 4) {
        const int y = crossY(r.right);
        if (y >= r.top && y <= r.bottom) return TEST_CROSS;
    }
    if (c & 2) {
        const int x = crossX(r.top);
        if (x >= r.left && x <= r.right) return TEST_CROSS;
    }
    if (c & 8) {
        const int x = crossX(r.bottom);
        if (x >= r.left && x <= r.right) return TEST_CROSS;
    }
    return 0;
}

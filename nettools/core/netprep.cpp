#include "nettools/core/netprep.h"

#include <algorithm>
#include <utility>

#include "platform/trace/trace.h"

namespace nettools {

namespace {

enum class EOrientation { Horizontal, Vertical, Slanted };

// y is tested first, so a wire of zero length counts as horizontal.
EOrientation OrientationOf(const CQarnWire& wire) {
    const CPoint p1 = wire.GetP1(), p2 = wire.GetP2();
    if (p1.y == p2.y) return EOrientation::Horizontal;
    if (p1.x == p2.x) return EOrientation::Vertical;
    return EOrientation::Slanted;
}

}  // namespace

bool JoinSpan(int& a1, int& a2, int b1, int b2) {
    if (a2 < a1) std::swap(a1, a2);
    if (b2 < b1) std::swap(b1, b2);
    if (a2 < b1 || b2 < a1) return false;
    a1 = std::min(a1, b1);
    a2 = std::max(a2, b2);
    return true;
}

void s_JointWire(CObList<CQarnWire>& wires) {
    bool changed = true;
    while (changed) {
        changed = false;
        platform::trace::TraceRaw("s_JointWire() LOOP\n");
        for (auto w = wires.begin(); w != wires.end(); ++w) {
            const EOrientation orientation = OrientationOf(**w);
            if (orientation == EOrientation::Slanted) continue;
            const bool horizontal = orientation == EOrientation::Horizontal;
            const CPoint p1 = (*w)->GetP1(), p2 = (*w)->GetP2();
            const int line = horizontal ? p1.y : p1.x;
            int a1 = horizontal ? p1.x : p1.y;
            int a2 = horizontal ? p2.x : p2.y;
            bool absorbed = false;
            for (auto v = std::next(w); v != wires.end();) {
                const CPoint q1 = (*v)->GetP1(), q2 = (*v)->GetP2();
                bool onLine = OrientationOf(**v) == orientation &&
                              (horizontal ? q1.y == line : q1.x == line);
                if (onLine && (horizontal ? JoinSpan(a1, a2, q1.x, q2.x)
                                          : JoinSpan(a1, a2, q1.y, q2.y))) {
                    v = wires.erase(v);
                    absorbed = true;
                } else {
                    ++v;
                }
            }
            if (absorbed) {
                (*w)->SetP1(horizontal ? CPoint{a1, line} : CPoint{line, a1});
                (*w)->SetP2(horizontal ? CPoint{a2, line} : CPoint{line, a2});
                changed = true;
            }
        }
    }
}

void DivideAllAt(CObList<CQarnWire>& wires, CPoint q) {
    // std::list iterators stay valid across push_back, so the walk reaches the new wires.
    for (auto w = wires.begin(); w != wires.end(); ++w) {
        if (auto rest = (*w)->DivideAt(q)) wires.push_back(std::move(rest));
    }
}

void DivideWires(CObList<CQarnWire>& wires, const CQarnData& drawing, bool atPowerPins) {
    for (const auto& junc : drawing.m_juncs) DivideAllAt(wires, junc->GetP1());
    auto atPins = [&wires](const CObList<CQarnPart>& parts) {
        for (const auto& part : parts) {
            for (int i = 0; i < part->GetNodeCount(); ++i) {
                CPoint q;
                if (part->GetNode(i, q)) DivideAllAt(wires, q);
            }
        }
    };
    atPins(drawing.m_parts);
    if (atPowerPins) atPins(drawing.m_powerParts);
}

void MakePinNodes(const CObList<CQarnPart>& parts, CObList<PinNode>& pinNodes) {
    for (const auto& part : parts) {
        const int n = part->GetNodeCount();
        for (int i = 0; i < n; ++i) {
            auto node = std::make_unique<PinNode>();
            node->m_ref = part->GetRef();
            const std::string* number = part->GetPinNumText(i, part->GetBlock());
            if (number && !number->empty()) node->m_pinNum = number->substr(1);
            part->GetNode(i, node->m_pos);
            pinNodes.push_back(std::move(node));
        }
    }
}

}  // namespace nettools

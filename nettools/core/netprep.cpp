#include "nettools/core/netprep.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "nettools/core/wireindex.h"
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
    // Wires merge only with wires of their own line, so each line is joined on its own, pass
    // after pass in list order as over the whole list: the survivors, their ends and their
    // order come out the same, without comparing wires of different lines.
    using Iterator = CObList<CQarnWire>::iterator;
    std::map<std::pair<int, int>, std::vector<Iterator>> lines;
    for (auto w = wires.begin(); w != wires.end(); ++w) {
        const EOrientation orientation = OrientationOf(**w);
        if (orientation == EOrientation::Slanted) continue;
        const bool horizontal = orientation == EOrientation::Horizontal;
        lines[{horizontal ? 0 : 1, horizontal ? (*w)->GetP1().y : (*w)->GetP1().x}].push_back(w);
    }
    int passes = 1;
    for (auto& [key, line] : lines) {
        const bool horizontal = key.first == 0;
        std::vector<bool> alive(line.size(), true);
        int pass = 0;
        for (bool changed = true; changed;) {
            changed = false;
            ++pass;
            for (std::size_t i = 0; i < line.size(); ++i) {
                if (!alive[i]) continue;
                CQarnWire& w = **line[i];
                const CPoint p1 = w.GetP1(), p2 = w.GetP2();
                int a1 = horizontal ? p1.x : p1.y;
                int a2 = horizontal ? p2.x : p2.y;
                bool absorbed = false;
                for (std::size_t j = i + 1; j < line.size(); ++j) {
                    if (!alive[j]) continue;
                    const CPoint q1 = (*line[j])->GetP1(), q2 = (*line[j])->GetP2();
                    if (horizontal ? JoinSpan(a1, a2, q1.x, q2.x) : JoinSpan(a1, a2, q1.y, q2.y)) {
                        wires.erase(line[j]);
                        alive[j] = false;
                        absorbed = true;
                    }
                }
                if (absorbed) {
                    w.SetP1(horizontal ? CPoint{a1, key.second} : CPoint{key.second, a1});
                    w.SetP2(horizontal ? CPoint{a2, key.second} : CPoint{key.second, a2});
                    changed = true;
                }
            }
        }
        passes = std::max(passes, pass);
    }
    for (int i = 0; i < passes; ++i) platform::trace::TraceRaw("s_JointWire() LOOP\n");
}

void DivideAllAt(CObList<CQarnWire>& wires, CPoint q) {
    // std::list iterators stay valid across push_back, so the walk reaches the new wires.
    for (auto w = wires.begin(); w != wires.end(); ++w) {
        if (auto rest = (*w)->DivideAt(q)) wires.push_back(std::move(rest));
    }
}

namespace {

// Cuts at q through the lookup: only wires on q's row or column can be cut (or have their ends
// put in order), and they are taken in list order; a new piece starts at q, so the walk over
// the whole list would not cut it again at the same point.
void DivideAt(CObList<CQarnWire>& wires, CWireLookup& lookup, CPoint q) {
    for (const CWireLookup::Item& item :
         CWireLookup::Merge({&lookup.RowAt(q), &lookup.ColumnAt(q)})) {
        if (auto rest = item.wire->DivideAt(q)) {
            CQarnWire* added = rest.get();
            wires.push_back(std::move(rest));
            lookup.Add(added);
        }
    }
}

}  // namespace

void DivideWires(CObList<CQarnWire>& wires, const CQarnData& drawing, bool atPowerPins) {
    CWireLookup lookup(wires);
    for (const auto& junc : drawing.m_juncs) DivideAt(wires, lookup, junc->GetP1());
    auto atPins = [&](const CObList<CQarnPart>& parts) {
        for (const auto& part : parts) {
            for (int i = 0; i < part->GetNodeCount(); ++i) {
                CPoint q;
                if (part->GetNode(i, q)) DivideAt(wires, lookup, q);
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

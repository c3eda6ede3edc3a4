#include "nettools/core/netprep.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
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
    // Wires merge only with wires of their own line (horizontal: same y; vertical: same x), and
    // repeating the pairwise passes over the list until nothing changes leaves, on each line,
    // exactly one wire per group of stretches that overlap or touch one another in a chain: the
    // group's first wire in list order, running from the group's lowest to its highest
    // coordinate; the others are gone and the list keeps its order. A wire alone in its group is
    // left as it is. So each line's stretches are sorted once and neighbours are merged.
    using Iterator = CObList<CQarnWire>::iterator;
    struct CStretch {
        int lo, hi;
        std::size_t seq;  // position in the list
        Iterator wire;
    };
    std::unordered_map<std::uint64_t, std::vector<CStretch>> lines;
    std::size_t seq = 0;
    for (auto w = wires.begin(); w != wires.end(); ++w, ++seq) {
        const EOrientation orientation = OrientationOf(**w);
        if (orientation == EOrientation::Slanted) continue;
        const bool horizontal = orientation == EOrientation::Horizontal;
        const CPoint p1 = (*w)->GetP1(), p2 = (*w)->GetP2();
        const int a = horizontal ? p1.x : p1.y, b = horizontal ? p2.x : p2.y;
        // Horizontal lines by y, vertical lines by x, kept apart by the orientation bit.
        const std::uint64_t key = (static_cast<std::uint64_t>(horizontal ? 0 : 1) << 32) |
                                  static_cast<std::uint32_t>(horizontal ? p1.y : p1.x);
        lines[key].push_back({std::min(a, b), std::max(a, b), seq, w});
    }
    bool merged = false;
    for (auto& [key, line] : lines) {
        if (line.size() < 2) continue;
        const bool horizontal = (key >> 32) == 0;
        const int at = static_cast<std::int32_t>(static_cast<std::uint32_t>(key));
        std::sort(line.begin(), line.end(), [](const CStretch& l, const CStretch& r) {
            return l.lo < r.lo || (l.lo == r.lo && l.seq < r.seq);
        });
        for (std::size_t first = 0; first < line.size();) {
            // The group: every following stretch that starts at or before the group's end.
            std::size_t end = first + 1, keep = first;
            int hi = line[first].hi;
            for (; end < line.size() && line[end].lo <= hi; ++end) {
                hi = std::max(hi, line[end].hi);
                if (line[end].seq < line[keep].seq) keep = end;
            }
            if (end - first > 1) {
                for (std::size_t i = first; i < end; ++i) {
                    if (i != keep) wires.erase(line[i].wire);
                }
                CQarnWire& w = **line[keep].wire;
                const int lo = line[first].lo;
                w.SetP1(horizontal ? CPoint{lo, at} : CPoint{at, lo});
                w.SetP2(horizontal ? CPoint{hi, at} : CPoint{at, hi});
                merged = true;
            }
            first = end;
        }
    }
    // The trace marks each pass of the joining: one that merges and one that finds nothing left.
    platform::trace::TraceRaw("s_JointWire() LOOP\n");
    if (merged) platform::trace::TraceRaw("s_JointWire() LOOP\n");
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
         CWireLookup::Merge({lookup.RowAt(q), lookup.ColumnAt(q)})) {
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

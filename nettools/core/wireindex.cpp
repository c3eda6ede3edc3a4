#include "nettools/core/wireindex.h"

#include <algorithm>

namespace nettools {

CWireLookup::CWireLookup(const CObList<CQarnWire>& wires) {
    for (const auto& wire : wires) Add(wire.get());
}

void CWireLookup::File(std::unordered_map<std::uint64_t, std::vector<Item>>& map, int line, int a,
                       int b, const Item& item) {
    const int first = StretchOf(std::min(a, b)), last = StretchOf(std::max(a, b));
    for (int stretch = first; stretch <= last; ++stretch) {
        map[PointKey({line, stretch})].push_back(item);
    }
}

void CWireLookup::Add(CQarnWire* wire) {
    const Item item{m_next++, wire};
    const CPoint a = wire->GetP1(), b = wire->GetP2();
    if (a.y == b.y) File(m_rows, a.y, a.x, b.x, item);
    if (a.x == b.x) File(m_columns, a.x, a.y, b.y, item);
    m_ends[PointKey(a)].push_back(item);
    if (!(a == b)) m_ends[PointKey(b)].push_back(item);
}

std::vector<CWireLookup::Item> CWireLookup::Merge(
    std::initializer_list<const std::vector<Item>*> lists) {
    std::vector<Item> all;
    for (const auto* list : lists) all.insert(all.end(), list->begin(), list->end());
    std::sort(all.begin(), all.end(), [](const Item& l, const Item& r) { return l.seq < r.seq; });
    all.erase(std::unique(all.begin(), all.end(),
                          [](const Item& l, const Item& r) { return l.seq == r.seq; }),
              all.end());
    return all;
}

CPinNodeLookup::CPinNodeLookup(const CObList<PinNode>& nodes) {
    for (const auto& node : nodes) m_at[PointKey(node->m_pos)].push_back(node.get());
}

const std::vector<PinNode*>& CPinNodeLookup::At(CPoint p) const {
    static const std::vector<PinNode*> kNone;
    auto it = m_at.find(PointKey(p));
    return it == m_at.end() ? kNone : it->second;
}

}  // namespace nettools

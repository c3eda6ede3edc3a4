/*
 * Fills the wire and pin-node lookups. The constructor stages every listed wire and then seals the
 * tables. Wires added after that go to a per-key map, and Find returns the sealed group followed
 * by the added one, so each key's wires stay in the order filed. Merge joins several ranges by
 * sequence number.
 */
#include "nettools/core/wireindex.h"

#include <algorithm>

namespace nettools {

CWireLookup::CWireLookup(const CObList<CQarnWire>& wires) {
    // About one line stretch and two ends per wire.
    m_rows.Reserve(wires.size());
    m_columns.Reserve(wires.size());
    m_ends.Reserve(2 * wires.size());
    for (const auto& wire : wires) Add(wire.get());
    // Sealing ends staging: from here CTable::File sends each item to m_added.
    m_rows.Seal();
    m_columns.Seal();
    m_ends.Seal();
}

void CWireLookup::CTable::File(std::uint64_t key, const Item& item) {
    if (m_isSealed) {
        m_added[key].push_back(item);
    } else {
        m_sealed.File(key, item);
    }
}

CWireLookup::CRange CWireLookup::CTable::Find(std::uint64_t key) const {
    std::span<const Item> added;
    if (!m_added.empty()) {
        if (auto it = m_added.find(key); it != m_added.end()) added = it->second;
    }
    return CRange(m_sealed.Find(key), added);
}

void CWireLookup::File(CTable& table, int line, int a, int b, const Item& item) {
    // StretchOf rounds down: x from 300 to 10 covers stretches 0 and 1, and -1 falls in stretch
    // -1.
    const int first = StretchOf(std::min(a, b)), last = StretchOf(std::max(a, b));
    for (int stretch = first; stretch <= last; ++stretch) {
        table.File(PointKey({line, stretch}), item);
    }
}

void CWireLookup::Add(CQarnWire* wire) {
    const Item item{m_next++, wire};
    const CPoint a = wire->GetP1(), b = wire->GetP2();
    if (a.y == b.y) File(m_rows, a.y, a.x, b.x, item);
    if (a.x == b.x) File(m_columns, a.x, a.y, b.y, item);
    m_ends.File(PointKey(a), item);
    // A zero-length wire is filed once under its point, so Ends lists it once.
    if (!(a == b)) m_ends.File(PointKey(b), item);
}

std::vector<CWireLookup::Item> CWireLookup::Merge(std::initializer_list<CRange> ranges) {
    std::vector<Item> all;
    for (const CRange& range : ranges) {
        for (const Item& item : range) all.push_back(item);
    }
    // Sorting by seq restores list order. The unique step then drops a wire met in two ranges,
    // such as a zero-length wire found on both its row and its column.
    std::sort(all.begin(), all.end(), [](const Item& l, const Item& r) { return l.seq < r.seq; });
    all.erase(std::unique(all.begin(), all.end(),
                          [](const Item& l, const Item& r) { return l.seq == r.seq; }),
              all.end());
    return all;
}

CPinNodeLookup::CPinNodeLookup(const CObList<PinNode>& nodes) {
    m_at.Reserve(nodes.size());
    for (const auto& node : nodes) m_at.File(PointKey(node->m_pos), node.get());
    m_at.Seal();
}

}  // namespace nettools

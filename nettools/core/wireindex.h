// Lookups that spare the net builder its scans over whole lists. Every lookup hands back the
// objects in list order (by a sequence number given in list order), so the steps that use them
// change the same objects in the same order as a walk over the list would.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "nettools/core/qarndata.h"

namespace nettools {

inline std::uint64_t PointKey(CPoint p) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.x)) << 32) |
           static_cast<std::uint32_t>(p.y);
}

// Wires by their horizontal line (y1 = y2, keyed by y), their vertical line (x1 = x2, keyed by
// x) and their end points. A zero-length wire is on both lines.
class CWireLookup {
public:
    struct Item {
        std::size_t seq;
        CQarnWire* wire;
    };
    explicit CWireLookup(const CObList<CQarnWire>& wires);
    // Adds a wire that goes to the end of the list.
    void Add(CQarnWire* wire);
    const std::vector<Item>& Row(int y) const { return Find(m_rows, y); }
    const std::vector<Item>& Column(int x) const { return Find(m_columns, x); }
    const std::vector<Item>& Ends(CPoint p) const { return Find(m_ends, PointKey(p)); }
    // The wires of the lists given, each once, in list order.
    static std::vector<Item> Merge(std::initializer_list<const std::vector<Item>*> lists);

private:
    template <class Map, class Key>
    static const std::vector<Item>& Find(const Map& map, Key key) {
        static const std::vector<Item> kNone;
        auto it = map.find(key);
        return it == map.end() ? kNone : it->second;
    }
    std::unordered_map<int, std::vector<Item>> m_rows;
    std::unordered_map<int, std::vector<Item>> m_columns;
    std::unordered_map<std::uint64_t, std::vector<Item>> m_ends;
    std::size_t m_next = 0;
};

// Pin nodes by position, in list order.
class CPinNodeLookup {
public:
    explicit CPinNodeLookup(const CObList<PinNode>& nodes);
    const std::vector<PinNode*>& At(CPoint p) const;

private:
    std::unordered_map<std::uint64_t, std::vector<PinNode*>> m_at;
};

}  // namespace nettools

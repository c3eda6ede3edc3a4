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

// Wires by their horizontal line (y1 = y2), their vertical line (x1 = x2) and their end points.
// A zero-length wire is on both lines. Along its line a wire is filed under every stretch of
// kStretch units that it covers, so that the wires of a crowded grid line near one point are
// found without looking at the whole line. The stretches are those of the wire when it was
// added; a wire cut shorter later is still found there, so callers test the wire itself.
class CWireLookup {
public:
    struct Item {
        std::size_t seq;
        CQarnWire* wire;
    };
    explicit CWireLookup(const CObList<CQarnWire>& wires);
    // Adds a wire that goes to the end of the list.
    void Add(CQarnWire* wire);
    // Wires on p's horizontal line (y1 = y2 = p.y) that may reach p.x, and on its vertical line.
    const std::vector<Item>& RowAt(CPoint p) const { return Find(m_rows, LineKey(p.y, p.x)); }
    const std::vector<Item>& ColumnAt(CPoint p) const { return Find(m_columns, LineKey(p.x, p.y)); }
    const std::vector<Item>& Ends(CPoint p) const { return Find(m_ends, PointKey(p)); }
    // The wires of the lists given, each once, in list order.
    static std::vector<Item> Merge(std::initializer_list<const std::vector<Item>*> lists);

private:
    static constexpr int kStretch = 256;
    static int StretchOf(int along) {
        return along >= 0 ? along / kStretch : -((-along - 1) / kStretch) - 1;
    }
    static std::uint64_t LineKey(int line, int along) { return PointKey({line, StretchOf(along)}); }
    static void File(std::unordered_map<std::uint64_t, std::vector<Item>>& map, int line, int a,
                     int b, const Item& item);

    template <class Map, class Key>
    static const std::vector<Item>& Find(const Map& map, Key key) {
        static const std::vector<Item> kNone;
        auto it = map.find(key);
        return it == map.end() ? kNone : it->second;
    }
    std::unordered_map<std::uint64_t, std::vector<Item>> m_rows;
    std::unordered_map<std::uint64_t, std::vector<Item>> m_columns;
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

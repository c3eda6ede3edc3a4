// Lookups that spare the net builder its scans over whole lists. Every lookup hands back the
// objects in list order (by a sequence number given in list order), so the steps that use them
// change the same objects in the same order as a walk over the list would.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "nettools/core/qarndata.h"

namespace nettools {

inline std::uint64_t PointKey(CPoint p) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.x)) << 32) |
           static_cast<std::uint32_t>(p.y);
}

// Items grouped by a 64-bit key, each group in the order filed. Filled once and then sealed:
// the groups are laid out one after another in one array, found through one open-addressing
// table of the keys, so that a drawing of a hundred thousand wires costs a few large blocks
// rather than an allocation per key.
template <class T>
class CGroupedItems {
public:
    void Reserve(std::size_t n) { m_staged.reserve(n); }
    void File(std::uint64_t key, const T& item) { m_staged.push_back({key, item}); }
    // Lays out the groups; File is not called afterwards.
    void Seal();
    // Puts the items of each group in the order of `less` (after Seal).
    template <class Less>
    void SortEachGroup(Less less) {
        for (std::size_t g = 0; g + 1 < m_groupStarts.size(); ++g) {
            std::sort(m_items.begin() + m_groupStarts[g], m_items.begin() + m_groupStarts[g + 1],
                      less);
        }
    }
    // The group of `key`, empty when there is none.
    std::span<const T> Find(std::uint64_t key) const;

private:
    static constexpr std::uint32_t kFree = 0xFFFFFFFFu;
    std::size_t SlotOf(std::uint64_t key) const {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> m_shift);
    }

    std::vector<std::pair<std::uint64_t, T>> m_staged;
    std::vector<std::uint64_t> m_slotKeys;
    std::vector<std::uint32_t> m_slotGroups;   // kFree for an unused slot
    std::vector<std::uint32_t> m_groupStarts;  // one more than there are groups
    std::vector<T> m_items;
    int m_shift = 64;
};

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
    // The wires filed under one key, in list order: those of the list the lookup was made from,
    // then those added since.
    class CRange {
    public:
        class iterator {
        public:
            iterator(std::span<const Item> first, std::span<const Item> second, std::size_t at)
                : m_first(first), m_second(second), m_at(at) {}
            const Item& operator*() const {
                return m_at < m_first.size() ? m_first[m_at] : m_second[m_at - m_first.size()];
            }
            iterator& operator++() {
                ++m_at;
                return *this;
            }
            bool operator!=(const iterator& other) const { return m_at != other.m_at; }

        private:
            std::span<const Item> m_first, m_second;
            std::size_t m_at;
        };
        CRange(std::span<const Item> first, std::span<const Item> second)
            : m_first(first), m_second(second) {}
        iterator begin() const { return {m_first, m_second, 0}; }
        iterator end() const { return {m_first, m_second, m_first.size() + m_second.size()}; }

    private:
        std::span<const Item> m_first, m_second;
    };

    explicit CWireLookup(const CObList<CQarnWire>& wires);
    // Adds a wire that goes to the end of the list.
    void Add(CQarnWire* wire);
    // Wires on p's horizontal line (y1 = y2 = p.y) that may reach p.x, and on its vertical line.
    CRange RowAt(CPoint p) const { return m_rows.Find(LineKey(p.y, p.x)); }
    CRange ColumnAt(CPoint p) const { return m_columns.Find(LineKey(p.x, p.y)); }
    CRange Ends(CPoint p) const { return m_ends.Find(PointKey(p)); }
    // The wires of the ranges given, each once, in list order.
    static std::vector<Item> Merge(std::initializer_list<CRange> ranges);

private:
    static constexpr int kStretch = 256;
    static int StretchOf(int along) {
        return along >= 0 ? along / kStretch : -((-along - 1) / kStretch) - 1;
    }
    static std::uint64_t LineKey(int line, int along) { return PointKey({line, StretchOf(along)}); }

    // The wires of the first list, sealed, and those added later.
    class CTable {
    public:
        void File(std::uint64_t key, const Item& item);
        void Seal() {
            m_sealed.Seal();
            m_isSealed = true;
        }
        CRange Find(std::uint64_t key) const;
        void Reserve(std::size_t n) { m_sealed.Reserve(n); }

    private:
        CGroupedItems<Item> m_sealed;
        std::unordered_map<std::uint64_t, std::vector<Item>> m_added;
        bool m_isSealed = false;
    };
    void File(CTable& table, int line, int a, int b, const Item& item);

    CTable m_rows, m_columns, m_ends;
    std::size_t m_next = 0;
};

// Points by their row (y) and by their column (x), sorted along the line and numbered in the
// order added: the points of a row or column within a stretch are found without a walk over
// all points. Filled once, then sealed.
class CPointLines {
public:
    void Reserve(std::size_t n) {
        m_points.reserve(n);
        m_rows.Reserve(n);
        m_columns.Reserve(n);
    }
    // The point gets the next number (0, 1, ...).
    void Add(CPoint p) {
        const std::size_t seq = m_points.size();
        m_points.push_back(p);
        m_rows.File(LineKey(p.y), {p.x, seq});
        m_columns.File(LineKey(p.x), {p.y, seq});
    }
    void Seal() {
        for (CGroupedItems<Along>* lines : {&m_rows, &m_columns}) {
            lines->Seal();
            lines->SortEachGroup(std::less<Along>());
        }
    }
    CPoint At(std::size_t seq) const { return m_points[seq]; }
    std::size_t Size() const { return m_points.size(); }
    // Appends the numbers of the points of row y with x between a and b (ends included, either
    // order), in their order along the row; likewise for column x.
    void InRow(int y, int a, int b, std::vector<std::size_t>& out) const {
        Range(m_rows, y, a, b, out);
    }
    void InColumn(int x, int a, int b, std::vector<std::size_t>& out) const {
        Range(m_columns, x, a, b, out);
    }

private:
    // A point's place along its row or column, and its number.
    using Along = std::pair<int, std::size_t>;
    static std::uint64_t LineKey(int line) { return static_cast<std::uint32_t>(line); }
    static void Range(const CGroupedItems<Along>& lines, int line, int a, int b,
                      std::vector<std::size_t>& out) {
        const std::span<const Along> row = lines.Find(LineKey(line));
        const int lo = std::min(a, b), hi = std::max(a, b);
        for (auto at = std::lower_bound(row.begin(), row.end(), Along{lo, 0});
             at != row.end() && at->first <= hi; ++at) {
            out.push_back(at->second);
        }
    }

    std::vector<CPoint> m_points;
    CGroupedItems<Along> m_rows, m_columns;
};

// Pin nodes by position, in list order.
class CPinNodeLookup {
public:
    explicit CPinNodeLookup(const CObList<PinNode>& nodes);
    std::span<PinNode* const> At(CPoint p) const { return m_at.Find(PointKey(p)); }

private:
    CGroupedItems<PinNode*> m_at;
};

template <class T>
void CGroupedItems<T>::Seal() {
    std::size_t slots = 2;
    m_shift = 63;
    while (slots < 2 * m_staged.size()) {
        slots *= 2;
        --m_shift;
    }
    m_slotKeys.assign(slots, 0);
    m_slotGroups.assign(slots, kFree);
    // Each staged item's group, the groups numbered as first met; then a count per group.
    std::vector<std::uint32_t> groupOf(m_staged.size());
    std::vector<std::uint32_t> counts;
    for (std::size_t i = 0; i < m_staged.size(); ++i) {
        const std::uint64_t key = m_staged[i].first;
        std::size_t slot = SlotOf(key);
        while (m_slotGroups[slot] != kFree && m_slotKeys[slot] != key)
            slot = (slot + 1) & (slots - 1);
        if (m_slotGroups[slot] == kFree) {
            m_slotKeys[slot] = key;
            m_slotGroups[slot] = static_cast<std::uint32_t>(counts.size());
            counts.push_back(0);
        }
        groupOf[i] = m_slotGroups[slot];
        ++counts[groupOf[i]];
    }
    m_groupStarts.assign(counts.size() + 1, 0);
    for (std::size_t g = 0; g < counts.size(); ++g) {
        m_groupStarts[g + 1] = m_groupStarts[g] + counts[g];
    }
    // Items placed in the order filed, so each group keeps it.
    std::vector<std::uint32_t> next(m_groupStarts.begin(), m_groupStarts.end() - 1);
    m_items.resize(m_staged.size());
    for (std::size_t i = 0; i < m_staged.size(); ++i) {
        m_items[next[groupOf[i]]++] = m_staged[i].second;
    }
    std::vector<std::pair<std::uint64_t, T>>().swap(m_staged);
}

template <class T>
std::span<const T> CGroupedItems<T>::Find(std::uint64_t key) const {
    if (m_slotGroups.empty()) return {};
    const std::size_t mask = m_slotGroups.size() - 1;
    for (std::size_t slot = SlotOf(key); m_slotGroups[slot] != kFree; slot = (slot + 1) & mask) {
        if (m_slotKeys[slot] == key) {
            const std::uint32_t g = m_slotGroups[slot];
            return std::span<const T>(m_items.data() + m_groupStarts[g],
                                      m_groupStarts[g + 1] - m_groupStarts[g]);
        }
    }
    return {};
}

}  // namespace nettools

// The data-error list's bus entry: wires that reach a bus through a bus entry and carry no
// label. As the check reads, for every bus in list order, every entry in list order (an entry
// at a point already met for this bus is passed over) whose far end lies on the bus's page and
// that touches the bus, and every wire whose first end lies on that page and that the entry
// reaches, in list order: a wire without a label on it gives one line with the position and
// page of the entry's far end.
//
// The lines of one entry are alike whichever wire they stand for, so only the number of such
// wires is needed, once per entry. Entries and wires are found through indexes by line and page,
// so that the work grows with the drawing and the lines written, not with buses x entries x
// wires x labels.
#include <algorithm>
#include <climits>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "nettools/core/dataerrorlist.h"
#include "nettools/core/wireindex.h"

namespace nettools {

namespace {

// A line (a fixed x or y) on one page, or on no page in particular (page 0).
std::uint64_t LineKey(int line, int page) {
    return PointKey({line, page});
}

// Points along lines, for the points of a line within a stretch.
class CPointIndex {
public:
    void Add(std::uint64_t key, int along, std::size_t seq) {
        m_lines[key].push_back({along, seq});
    }
    void Build() {
        for (auto& [key, points] : m_lines) std::sort(points.begin(), points.end());
    }
    // The points of the line with a <= along <= b (either order), appended to `out` by number.
    void Collect(std::uint64_t key, int a, int b, std::vector<std::size_t>& out) const {
        const auto* points = Find(key);
        if (!points) return;
        for (auto at = std::lower_bound(points->begin(), points->end(), CItem{std::min(a, b), 0});
             at != points->end() && at->along <= std::max(a, b); ++at) {
            out.push_back(at->seq);
        }
    }
    bool Any(std::uint64_t key, int a, int b) const {
        const auto* points = Find(key);
        if (!points) return false;
        auto at = std::lower_bound(points->begin(), points->end(), CItem{std::min(a, b), 0});
        return at != points->end() && at->along <= std::max(a, b);
    }

private:
    struct CItem {
        int along;
        std::size_t seq;
        friend bool operator<(const CItem& l, const CItem& r) {
            return l.along < r.along || (l.along == r.along && l.seq < r.seq);
        }
    };
    const std::vector<CItem>* Find(std::uint64_t key) const {
        auto it = m_lines.find(key);
        return it == m_lines.end() ? nullptr : &it->second;
    }
    std::unordered_map<std::uint64_t, std::vector<CItem>> m_lines;
};

// Stretches (closed intervals) along lines, for the stretches of a line that hold a point. Per
// line the stretches are sorted by their low end, with a tree of the highest high end over them:
// a search visits only the branches that hold a stretch to report, so it costs the stretches
// found, not the line's length.
class CStretchIndex {
public:
    void Add(std::uint64_t key, int a, int b, std::size_t seq) {
        m_lines[key].items.push_back({std::min(a, b), std::max(a, b), seq});
    }
    void Build() {
        for (auto& [key, line] : m_lines) {
            std::sort(line.items.begin(), line.items.end(),
                      [](const CItem& l, const CItem& r) { return l.lo < r.lo; });
            line.size = 1;
            while (line.size < line.items.size()) line.size *= 2;
            line.highest.assign(2 * line.size, INT_MIN);
            for (std::size_t i = 0; i < line.items.size(); ++i) {
                line.highest[line.size + i] = line.items[i].hi;
            }
            for (std::size_t node = line.size - 1; node > 0; --node) {
                line.highest[node] = std::max(line.highest[2 * node], line.highest[2 * node + 1]);
            }
        }
    }
    // The stretches of the line holding v, appended to `out`; with `firstOnly`, at most one.
    void Collect(std::uint64_t key, int v, std::vector<std::size_t>& out,
                 bool firstOnly = false) const {
        auto it = m_lines.find(key);
        if (it == m_lines.end()) return;
        const CLine& line = it->second;
        // Only the stretches that start at or before v can hold it.
        const std::size_t count = static_cast<std::size_t>(
            std::upper_bound(line.items.begin(), line.items.end(), v,
                             [](int value, const CItem& item) { return value < item.lo; }) -
            line.items.begin());
        Visit(line, 1, 0, line.size, count, v, out, firstOnly);
    }
    bool Any(std::uint64_t key, int v) const {
        std::vector<std::size_t> one;
        Collect(key, v, one, true);
        return !one.empty();
    }

private:
    struct CItem {
        int lo, hi;
        std::size_t seq;
    };
    struct CLine {
        std::vector<CItem> items;
        std::size_t size = 1;      // leaves of the tree: a power of two
        std::vector<int> highest;  // highest high end under each node
    };
    // Node `node` covers the items [from, to).
    static void Visit(const CLine& line, std::size_t node, std::size_t from, std::size_t to,
                      std::size_t count, int v, std::vector<std::size_t>& out, bool firstOnly) {
        if (from >= count || line.highest[node] < v) return;
        if (firstOnly && !out.empty()) return;
        if (to - from == 1) {
            out.push_back(line.items[from].seq);
            return;
        }
        const std::size_t middle = from + (to - from) / 2;
        Visit(line, 2 * node, from, middle, count, v, out, firstOnly);
        Visit(line, 2 * node + 1, middle, to, count, v, out, firstOnly);
    }
    std::unordered_map<std::uint64_t, CLine> m_lines;
};

bool IsVertical(CPoint a, CPoint b) {
    return a.x == b.x;
}
bool IsHorizontal(CPoint a, CPoint b) {
    return a.y == b.y;
}

// An entry at its first point in the list: the point e and its far end o.
struct CEntryEnds {
    CPoint e, o;
    int page;  // of o
};

std::vector<CEntryEnds> FirstEntryAtEachPoint(const CObList<CQarnEntry>& entries) {
    std::vector<CEntryEnds> ends;
    std::unordered_set<std::uint64_t> seen;
    for (const auto& entry : entries) {
        const CPoint e = entry->GetP1();
        if (!seen.insert(PointKey(e)).second) continue;
        const CPoint o = entry->GetFarEnd();
        ends.push_back({e, o, PageOf(o.y)});
    }
    return ends;
}

// The wires that carry no label, by line and by the page of their first end.
class CUnnamedWires {
public:
    explicit CUnnamedWires(const CQarnData& asDrawn) {
        // Labels with a text, by their line: a vertical label names a vertical wire through it,
        // a horizontal label a horizontal one (ends included).
        CPointIndex vLabels, hLabels;
        for (const auto& label : asDrawn.m_labels) {
            if (label->GetText().empty()) continue;
            const CPoint l = label->GetP1();
            if (label->IsVertical()) {
                vLabels.Add(LineKey(l.x, 0), l.y, 0);
            } else {
                hLabels.Add(LineKey(l.y, 0), l.x, 0);
            }
        }
        vLabels.Build();
        hLabels.Build();
        std::size_t seq = 0;
        for (const auto& wire : asDrawn.m_wires) {
            const CPoint w1 = wire->GetP1(), w2 = wire->GetP2();
            ++seq;
            const bool vertical = IsVertical(w1, w2), horizontal = IsHorizontal(w1, w2);
            if ((vertical && vLabels.Any(LineKey(w1.x, 0), w1.y, w2.y)) ||
                (horizontal && hLabels.Any(LineKey(w1.y, 0), w1.x, w2.x)))
                continue;
            const int page = PageOf(w1.y);
            if (vertical) m_vertical.Add(LineKey(w1.x, page), w1.y, w2.y, seq);
            if (horizontal) m_horizontal.Add(LineKey(w1.y, page), w1.x, w2.x, seq);
        }
        m_vertical.Build();
        m_horizontal.Build();
    }
    // Whether some such wire on the entry's page reaches e or o.
    bool AnyReaches(const CEntryEnds& entry) const {
        for (CPoint p : {entry.o, entry.e}) {
            if (m_vertical.Any(LineKey(p.x, entry.page), p.y) ||
                m_horizontal.Any(LineKey(p.y, entry.page), p.x))
                return true;
        }
        return false;
    }
    // How many such wires on the entry's page reach e or o.
    std::size_t CountReaching(const CEntryEnds& entry) const {
        std::vector<std::size_t> found;
        for (CPoint p : {entry.o, entry.e}) {
            m_vertical.Collect(LineKey(p.x, entry.page), p.y, found);
            m_horizontal.Collect(LineKey(p.y, entry.page), p.x, found);
        }
        std::sort(found.begin(), found.end());
        return static_cast<std::size_t>(std::unique(found.begin(), found.end()) - found.begin());
    }

private:
    CStretchIndex m_vertical, m_horizontal;
};

}  // namespace

void WriteUnnamedBusWires(const CQarnData& asDrawn, platform::fs::CTextFileWriter& out,
                          CCheckFlags& flags) {
    if (asDrawn.m_buses.empty()) return;
    const std::vector<CEntryEnds> entries = FirstEntryAtEachPoint(asDrawn.m_entries);
    const CUnnamedWires wires(asDrawn);

    // The entries that reach at least one unnamed wire, by the lines their two points lie on and
    // the page of the far end: a bus finds those it touches.
    CPointIndex vByO, vByE, hByO, hByE;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const CEntryEnds& entry = entries[i];
        if (!wires.AnyReaches(entry)) continue;
        vByO.Add(LineKey(entry.o.x, entry.page), entry.o.y, i);
        vByE.Add(LineKey(entry.e.x, entry.page), entry.e.y, i);
        hByO.Add(LineKey(entry.o.y, entry.page), entry.o.x, i);
        hByE.Add(LineKey(entry.e.y, entry.page), entry.e.x, i);
    }
    for (CPointIndex* index : {&vByO, &vByE, &hByO, &hByE}) index->Build();

    // Per entry, made when a bus first meets it: its line and the number of wires it stands for.
    struct CEntryLines {
        std::string line;
        std::size_t count = 0;
    };
    std::vector<std::optional<CEntryLines>> made(entries.size());
    const std::string& title = ReportTexts().unnamedBusWire;
    std::vector<std::size_t> touching;
    for (const auto& bus : asDrawn.m_buses) {
        const CPoint b1 = bus->GetP1(), b2 = bus->GetP2();
        const int page = PageOf(b1.y);
        touching.clear();
        if (IsVertical(b1, b2)) {
            vByO.Collect(LineKey(b1.x, page), b1.y, b2.y, touching);
            vByE.Collect(LineKey(b1.x, page), b1.y, b2.y, touching);
        }
        if (IsHorizontal(b1, b2)) {
            hByO.Collect(LineKey(b1.y, page), b1.x, b2.x, touching);
            hByE.Collect(LineKey(b1.y, page), b1.x, b2.x, touching);
        }
        std::sort(touching.begin(), touching.end());
        touching.erase(std::unique(touching.begin(), touching.end()), touching.end());
        for (std::size_t i : touching) {
            if (!made[i]) {
                const CPoint o = entries[i].o;
                made[i] = CEntryLines{
                    title + CCheckReport::Position(o) + " " + CCheckReport::Page(o.y) + "\n",
                    wires.CountReaching(entries[i])};
            }
            for (std::size_t n = 0; n < made[i]->count; ++n) {
                out.Write(CCheckReport::HeadingOnce(flags));
                flags.finding = 1;
                out.Write(made[i]->line);
            }
        }
    }
}

}  // namespace nettools

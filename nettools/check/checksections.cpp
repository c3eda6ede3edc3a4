/*
 * Writes the drawing check's three report sections: free pins, wires that pass through a pin, and
 * antenna wire ends. Each section goes through a CSection, which writes its heading only before
 * its first entry, so an empty section writes nothing. Every pass keys places by PointKey into
 * hash sets or maps built from the parts, power parts, tags, junctions and entries of asDrawn. It
 * then walks pin nodes or wires in list order, so entries follow that order. Free-pin and antenna
 * entries set flags.finding one by one; the through-pin notes set no flag.
 */
#include "nettools/check/checksections.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "nettools/core/wireindex.h"
#include "platform/text/cp932.h"

namespace nettools {

using platform::fs::CTextFileWriter;
using platform::text::Sjis;

namespace {

struct CCheckTexts {
    std::string freeHeading, throughHeading, antennaHeading;
    std::string partName, reference, pinNumber, pinName, noPinNumber;
};

// A function-local static built once: CSection keeps only a reference to its heading, so the
// headings must outlive every section, which this static does.
const CCheckTexts& CheckTexts() {
    static const CCheckTexts texts{
        .freeHeading = Sjis("\n【***空きピン一覧***】\n\n"),
        .throughHeading = Sjis("\n【*** 部品ﾋﾟﾝを通過する配線があります。"
                               "この部品ﾋﾟﾝについてはネットが出力されます。***】\n"
                               " -不都合な場合は、通過しないように回路図を修正してください。\n\n"),
        .antennaHeading = Sjis("\n\n【***アンテナ線一覧***】\n\n"),
        .partName = Sjis("  [部品名] "),
        .reference = Sjis(" [参照名] "),
        .pinNumber = Sjis(" [ピン番] "),
        .pinName = Sjis(" [ピン名] "),
        .noPinNumber = Sjis("ﾋﾟﾝ番なし"),
    };
    return texts;
}

// v lies between a and b, ends included, in either order.
bool Between(int v, int a, int b) {
    // Either order of ends is accepted, e.g. Between(5, 8, 2) holds through the second test, 2 <=
    // 5 <= 8.
    return (a <= v && v <= b) || (b <= v && v <= a);
}

// "[XY座標] x y' [ページ] p" of a point.
std::string At(CPoint p) {
    return CCheckReport::Position(p) + " " + CCheckReport::Page(p.y);
}

// Writes a section's heading before its first entry.
class CSection {
public:
    CSection(CTextFileWriter& out, const std::string& heading) : m_out(out), m_heading(heading) {}
    void Entry(const std::string& line) {
        if (!m_headed) m_out.Write(m_heading);
        m_headed = true;
        m_out.Write(line);
    }

private:
    CTextFileWriter& m_out;
    // A reference, not a copy; every caller passes a member of the static CheckTexts().
    const std::string& m_heading;
    bool m_headed = false;
};

// Every pin of the parts, in list order.
template <class F>
void EachPin(const CObList<CQarnPart>& parts, F f) {
    for (const auto& part : parts) {
        for (int i = 0; i < part->GetNodeCount(); ++i) {
            CPoint q;
            // A pin whose GetNode fails has no place and is skipped, so callers never see it.
            if (part->GetNode(i, q)) f(*part, i, q);
        }
    }
}

std::unordered_set<std::uint64_t> PinPoints(const CObList<CQarnPart>& parts) {
    std::unordered_set<std::uint64_t> points;
    // Only places are kept: several power pins at one point collapse into one key.
    EachPin(parts, [&](const CQarnPart&, int, CPoint q) { points.insert(PointKey(q)); });
    return points;
}

void AddTagEnds(const CObList<CQarnTag>& tags, std::unordered_set<std::uint64_t>& points) {
    for (const auto& tag : tags) {
        for (int i = 0; i < tag->GetNodeCount(); ++i) {
            CPoint q;
            if (tag->GetNode(i, q)) points.insert(PointKey(q));
        }
    }
}

// A wire of n's page ends at n or runs over it.
bool WireMeets(const CWireLookup& wires, CPoint n) {
    // A wire's page is taken from its first end only, so a wire whose ends lie on two pages counts
    // only on the page of P1.
    const int page = PageOf(n.y);
    for (const CWireLookup::Item& item :
         CWireLookup::Merge({wires.Ends(n), wires.RowAt(n), wires.ColumnAt(n)})) {
        const CPoint a = item.wire->GetP1(), b = item.wire->GetP2();
        if (PageOf(a.y) != page) continue;
        // E.g. wire (10,40)-(30,40) and n = (20,40): both ends share n's y and 20 lies between 10
        // and 30, so the wire runs over n.
        if (a == n || b == n || (a.y == n.y && b.y == n.y && Between(n.x, a.x, b.x)) ||
            (a.x == n.x && b.x == n.x && Between(n.y, a.y, b.y))) {
            return true;
        }
    }
    return false;
}

std::string FreePinLine(const CQarnPart& part, int pin, CPoint q, CPinNumberChanges& changes) {
    const CCheckTexts& texts = CheckTexts();
    std::string number = texts.noPinNumber;
    if (const std::string* text = part.GetPinNumText(pin, part.GetBlock())) {
        // The library's mark ("+" shown, "-" hidden) comes off, as for the netlist.
        number = text->empty() ? std::string() : text->substr(1);
        // The number is replaced by the first matching change for this part's reference; with no
        // match it is left as read.
        changes.Replace(part.GetRef(), number);
    }
    return texts.partName + part.GetName() + texts.reference + part.GetRef() + texts.pinNumber +
           number + texts.pinName + ReportPinName(part, pin) + " " + At(q) + "\n";
}

}  // namespace

void WriteFreePins(const CObList<CQarnWire>& wires, const CObList<PinNode>& pinNodes,
                   const CQarnData& asDrawn, CPinNumberChanges& changes, CTextFileWriter& out,
                   CCheckFlags& flags) {
    const CWireLookup wireLookup(wires);
    const CPinNodeLookup nodesAt(pinNodes);
    // Places that join a pin node besides wires and other nodes: power-part pins and tag ends.
    std::unordered_set<std::uint64_t> joins = PinPoints(asDrawn.m_powerParts);
    AddTagEnds(asDrawn.m_tags, joins);
    // The part pins at each place, in list order: what a free pin node's lines name.
    std::unordered_map<std::uint64_t, std::vector<std::pair<const CQarnPart*, int>>> partPins;
    EachPin(asDrawn.m_parts, [&](const CQarnPart& part, int i, CPoint q) {
        partPins[PointKey(q)].emplace_back(&part, i);
    });

    CSection section(out, CheckTexts().freeHeading);
    for (const auto& node : pinNodes) {
        const CPoint n = node->m_pos;
        // Two pins at one place are joined: neither is free.
        if (nodesAt.At(n).size() > 1 || joins.count(PointKey(n)) || WireMeets(wireLookup, n)) {
            continue;
        }
        const auto pins = partPins.find(PointKey(n));
        // A free node with no part pin at its place writes nothing.
        if (pins == partPins.end()) continue;
        for (const auto& [part, i] : pins->second) {
            // Set once for each written line, not once for each node.
            flags.finding = 1;
            section.Entry(FreePinLine(*part, i, n, changes));
        }
    }
}

void WriteWiresThroughPins(const CObList<CQarnWire>& wires, const CObList<PinNode>& pinNodes,
                           const CQarnData& asDrawn, CTextFileWriter& out) {
    CPointLines nodePoints, powerPoints;
    nodePoints.Reserve(pinNodes.size());
    for (const auto& node : pinNodes) nodePoints.Add(node->m_pos);
    EachPin(asDrawn.m_powerParts, [&](const CQarnPart&, int, CPoint q) { powerPoints.Add(q); });
    // Both sets are sealed after all points are added and before the wire loop queries them.
    nodePoints.Seal();
    powerPoints.Seal();

    CSection section(out, CheckTexts().throughHeading);
    std::vector<std::size_t> inside;
    for (const auto& wire : wires) {
        const CPoint a = wire->GetP1(), b = wire->GetP2();
        const int page = PageOf(a.y);
        // For each wire, pin nodes are reported before power-part pins.
        for (const CPointLines* points : {&nodePoints, &powerPoints}) {
            inside.clear();
            // Strictly inside: the ends themselves are not passed through.
            if (a.y != b.y) {
                // A span needs at least one coordinate strictly between its ends: y 10 to 11 has
                // none, while (5,10)-(5,14) searches column 5 for y 11 to 13.
                if (std::abs(a.y - b.y) > 1) {
                    points->InColumn(a.x, std::min(a.y, b.y) + 1, std::max(a.y, b.y) - 1, inside);
                }
            } else if (std::abs(a.x - b.x) > 1) {
                points->InRow(a.y, std::min(a.x, b.x) + 1, std::max(a.x, b.x) - 1, inside);
            }
            std::sort(inside.begin(), inside.end());  // list order
            for (std::size_t seq : inside) {
                const CPoint q = points->At(seq);
                // A point is reported only when it lies on the wire's page, the page of its first
                // end.
                if (PageOf(q.y) == page) section.Entry(" " + At(q) + "\n");
            }
        }
    }
}

void WriteAntennaEnds(const CObList<CQarnWire>& wires, const CObList<PinNode>& pinNodes,
                      const CQarnData& asDrawn, CTextFileWriter& out, CCheckFlags& flags) {
    std::unordered_set<std::uint64_t> joins = PinPoints(asDrawn.m_powerParts);
    AddTagEnds(asDrawn.m_tags, joins);
    // Unlike the free-pin pass, pin nodes themselves join here, as do junctions and both ends of
    // each bus entry.
    for (const auto& node : pinNodes) joins.insert(PointKey(node->m_pos));
    for (const auto& junc : asDrawn.m_juncs) joins.insert(PointKey(junc->GetP1()));
    for (const auto& entry : asDrawn.m_entries) {
        joins.insert(PointKey(entry->GetP1()));
        joins.insert(PointKey(entry->GetFarEnd()));
    }
    // How many wires end at each point (a wire of no length once).
    std::unordered_map<std::uint64_t, int> wireEnds;
    for (const auto& wire : wires) {
        ++wireEnds[PointKey(wire->GetP1())];
        // Without this test, a wire of no length would count twice at its own point and could
        // never be an antenna end.
        if (!(wire->GetP1() == wire->GetP2())) ++wireEnds[PointKey(wire->GetP2())];
    }

    CSection section(out, CheckTexts().antennaHeading);
    for (const auto& wire : wires) {
        for (const CPoint e : {wire->GetP1(), wire->GetP2()}) {
            const std::uint64_t key = PointKey(e);
            // E.g. two wires ending at one point make the count 2, so both ends there are passed
            // over; a single wire end counts 1 and is reported.
            if (joins.count(key) || wireEnds[key] > 1) continue;  // W itself is one of them
            flags.finding = 1;
            section.Entry("  " + At(e) + "\n");
        }
    }
}

}  // namespace nettools

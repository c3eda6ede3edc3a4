#include "nettools/core/nettracer.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <span>

#include "nettools/core/wireindex.h"

namespace nettools {

namespace {

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// v lies between a and b, ends included, in either order.
bool Between(int v, int a, int b) {
    return (a <= v && v <= b) || (b <= v && v <= a);
}

int Distance(CPoint a, CPoint b) {
    return std::abs(a.x - b.x) + std::abs(a.y - b.y);
}

}  // namespace

// Lookups into the wire and pin-node lists being traced. Objects are numbered in list order;
// every lookup yields the live ones by ascending number, which is the order of a walk over the
// list. Taking an object marks it dead and erases it from its list.
class CTraceIndex {
public:
    using PinIt = CObList<PinNode>::iterator;
    using WireIt = CObList<CQarnWire>::iterator;

    CTraceIndex(CQarnData& drawing, const CQarnData& asDrawn, bool wiresOverPoints)
        : m_drawing(&drawing) {
        m_pinLines.Reserve(drawing.m_pinNodes.size());
        m_wiresByEnd.Reserve(2 * drawing.m_wires.size());
        for (auto it = drawing.m_pinNodes.begin(); it != drawing.m_pinNodes.end(); ++it) {
            const std::size_t seq = m_pins.size();
            m_pins.push_back(it);
            m_pinAlive.push_back(1);
            m_pinLines.Add((*it)->m_pos);
            AddNames(m_pinsByName, (*it)->m_names, seq);
        }
        m_pinLines.Seal();
        for (auto it = drawing.m_wires.begin(); it != drawing.m_wires.end(); ++it) {
            const std::size_t seq = m_wires.size();
            m_wires.push_back(it);
            m_wireAlive.push_back(1);
            const CPoint a = (*it)->GetP1(), b = (*it)->GetP2();
            m_wiresByEnd.File(PointKey(a), seq);
            if (!(a == b)) m_wiresByEnd.File(PointKey(b), seq);
            AddNames(m_wiresByName, (*it)->m_names, seq);
        }
        m_wiresByEnd.Seal();
        if (wiresOverPoints) m_wireLines = std::make_unique<CWireLookup>(drawing.m_wires);
        for (const auto& part : asDrawn.m_powerParts) m_powerNames.insert(part->GetName());
    }

    bool Serves(const CQarnData& drawing) const { return m_drawing == &drawing; }

    // Live pin nodes / wires carrying `name`, in list order.
    template <class F>
    void PinsNamed(const std::string& name, F take) {
        Each(m_pinsByName, name, m_pinAlive, take);
    }
    template <class F>
    void WiresNamed(const std::string& name, F take) {
        Each(m_wiresByName, name, m_wireAlive, take);
    }
    // Live pin nodes on the segment from s to e (ends included), in list order.
    std::vector<std::size_t> PinsOn(CPoint s, CPoint e) const {
        std::vector<std::size_t> found;
        if (s.y == e.y) m_pinLines.InRow(s.y, s.x, e.x, found);
        if (s.x == e.x) m_pinLines.InColumn(s.x, s.y, e.y, found);
        std::erase_if(found, [this](std::size_t seq) { return !m_pinAlive[seq]; });
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        return found;
    }
    // Live wires with an end at p, in list order.
    std::vector<std::size_t> WiresEndingAt(CPoint p) const {
        std::vector<std::size_t> found;
        for (std::size_t seq : m_wiresByEnd.Find(PointKey(p))) {
            if (m_wireAlive[seq]) found.push_back(seq);
        }
        return found;
    }
    // Live wires with an end at p or, when the index was made for it, running over p
    // (horizontal or vertical, ends included), in list order.
    std::vector<std::size_t> WiresAt(CPoint p) const {
        std::vector<std::size_t> found = WiresEndingAt(p);
        if (!m_wireLines) return found;
        // The lookup numbers the wires in list order from the same list, as this index does.
        for (const CWireLookup::Item& item :
             CWireLookup::Merge({m_wireLines->RowAt(p), m_wireLines->ColumnAt(p)})) {
            if (!m_wireAlive[item.seq]) continue;
            const CPoint a = (*m_wires[item.seq])->GetP1(), b = (*m_wires[item.seq])->GetP2();
            if ((a.y == p.y && b.y == p.y && Between(p.x, a.x, b.x)) ||
                (a.x == p.x && b.x == p.x && Between(p.y, a.y, b.y))) {
                found.push_back(item.seq);
            }
        }
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        return found;
    }
    bool IsPowerPartName(const std::string& name) const { return m_powerNames.count(name) != 0; }

    PinNode& Pin(std::size_t seq) { return **m_pins[seq]; }
    CQarnWire& Wire(std::size_t seq) { return **m_wires[seq]; }
    void ErasePin(std::size_t seq) {
        m_pinAlive[seq] = 0;
        m_drawing->m_pinNodes.erase(m_pins[seq]);
    }
    void EraseWire(std::size_t seq) {
        m_wireAlive[seq] = 0;
        m_drawing->m_wires.erase(m_wires[seq]);
    }
    // The first live pin node: the front of the list.
    std::size_t FrontPin() const {
        while (m_front < m_pins.size() && !m_pinAlive[m_front]) ++m_front;
        return m_front;
    }

private:
    using ByName = std::unordered_map<std::string, std::vector<std::size_t>>;

    static void AddNames(ByName& map, const std::vector<std::string>& names, std::size_t seq) {
        for (const std::string& name : names) {
            auto& list = map[name];
            if (list.empty() || list.back() != seq) list.push_back(seq);
        }
    }
    template <class F>
    static void Each(const ByName& map, const std::string& name, const std::vector<char>& alive,
                     F take) {
        auto it = map.find(name);
        if (it == map.end()) return;
        for (std::size_t seq : it->second) {
            if (alive[seq]) take(seq);
        }
    }

    CQarnData* m_drawing;
    std::vector<PinIt> m_pins;
    std::vector<char> m_pinAlive;
    std::vector<WireIt> m_wires;
    std::vector<char> m_wireAlive;
    ByName m_pinsByName, m_wiresByName;
    CPointLines m_pinLines;  // the pins' positions, numbered as m_pins
    CGroupedItems<std::size_t> m_wiresByEnd;
    std::unique_ptr<CWireLookup> m_wireLines;  // wires by line, when followed over points
    std::unordered_set<std::string> m_powerNames;
    mutable std::size_t m_front = 0;
};

CNetTracer::CNetTracer(CTraceRules rules) : m_rules(rules) {}
CNetTracer::~CNetTracer() = default;

void CNetTracer::ResetNetLists() {
    m_netNames.clear();
    m_pendingNames.clear();
    m_currentNetPins.clear();
    m_visitedPoints.clear();
    m_segmentQueue.clear();
    // Emptied by replacing: clearing a hash set costs its bucket count, which stays that of the
    // largest net traced so far, and the lists are reset once per net.
    decltype(m_visitedSet)().swap(m_visitedSet);
    decltype(m_queuedStarts)().swap(m_queuedStarts);
}

bool CNetTracer::IsNewPoint(CPoint p) const {
    const std::uint64_t key = PointKey(p);
    return m_visitedSet.count(key) == 0 && m_queuedStarts.count(key) == 0;
}

void CNetTracer::Visit(CPoint p) {
    m_visitedPoints.push_back(p);
    m_visitedSet.insert(PointKey(p));
}

void CNetTracer::Queue(CPoint start, CPoint end) {
    m_segmentQueue.push_back({start, end});
    ++m_queuedStarts[PointKey(start)];
}

bool CNetTracer::CheckSignalName(const std::string& name, CCheckFlags& flags,
                                 const CCheckReport& report) const {
    if (Contains(m_netNames, name)) return false;
    for (const std::string& pending : m_pendingNames) {
        if (pending == name) return false;
        flags.finding = 1;
        const CReportTexts& texts = ReportTexts();
        report.Append(CCheckReport::HeadingOnce(flags) + texts.signalName1 + name +
                      texts.signalName2 + pending + "\n\n");
    }
    return true;
}

void CNetTracer::TakeNames(const std::vector<std::string>& names, CCheckFlags& flags,
                           const CCheckReport& report) {
    for (const std::string& name : names) {
        if (CheckSignalName(name, flags, report)) m_pendingNames.push_back(name);
    }
}

void CNetTracer::TakePinNode(std::size_t seq, bool markVisited, CCheckFlags& flags,
                             const CCheckReport& report) {
    PinNode& node = m_index->Pin(seq);
    AddNetPin(node.m_ref, node.m_pinNum);
    if (markVisited && IsNewPoint(node.m_pos)) Visit(node.m_pos);
    TakeNames(node.m_names, flags, report);
    m_index->ErasePin(seq);
}

bool CNetTracer::ExtractNet(CQarnData& drawing, const CQarnData& asDrawn, bool firstCall,
                            const CCheckReport& report, CCheckFlags& flags) {
    if (firstCall) WriteDataErrorList(asDrawn, report, flags);
    return TraceNet(drawing, asDrawn, firstCall, report, flags);
}

bool CNetTracer::TraceNet(CQarnData& drawing, const CQarnData& asDrawn, bool firstCall,
                          const CCheckReport& report, CCheckFlags& flags) {
    if (firstCall || !m_index || !m_index->Serves(drawing)) {
        m_index = std::make_unique<CTraceIndex>(drawing, asDrawn, m_rules.followWiresOverPoints);
    }
    if (drawing.m_pinNodes.empty()) return false;

    // Seed: the first pin node left. Its own names are taken as they are.
    const std::size_t seedSeq = m_index->FrontPin();
    const CPoint seed = m_index->Pin(seedSeq).m_pos;
    {
        const PinNode& node = m_index->Pin(seedSeq);
        AddNetPin(node.m_ref, node.m_pinNum);
        Queue(seed, seed);
        for (const std::string& name : node.m_names) m_pendingNames.push_back(name);
        m_index->ErasePin(seedSeq);
    }

    bool took = true;
    while (took) {
        took = false;
        // Names: everything that carries a followed name belongs to the net.
        while (!m_pendingNames.empty()) {
            took = true;
            const std::string name = m_pendingNames.front();
            m_pendingNames.pop_front();
            m_netNames.push_back(name);
            m_index->PinsNamed(name,
                               [&](std::size_t seq) { TakePinNode(seq, true, flags, report); });
            m_index->WiresNamed(name, [&](std::size_t seq) {
                CQarnWire& wire = m_index->Wire(seq);
                for (CPoint end : {wire.GetP1(), wire.GetP2()}) {
                    if (IsNewPoint(end)) Queue(end, end);
                }
                TakeNames(wire.m_names, flags, report);
                m_index->EraseWire(seq);
            });
        }
        // Segments: pins on the stretch, wires that end at its start (or run over it). A wire
        // is taken from its end nearer to the start (the first end on a tie); its far end is
        // followed on, over the whole wire.
        while (!m_segmentQueue.empty()) {
            took = true;
            const auto [s, e] = m_segmentQueue.front();
            m_segmentQueue.pop_front();
            if (--m_queuedStarts[PointKey(s)] == 0) m_queuedStarts.erase(PointKey(s));
            Visit(s);
            for (std::size_t seq : m_index->PinsOn(s, e)) TakePinNode(seq, false, flags, report);
            for (std::size_t seq : m_index->WiresAt(s)) {
                CQarnWire& wire = m_index->Wire(seq);
                const CPoint a = wire.GetP1(), b = wire.GetP2();
                CPoint near = s, far = a == s ? b : a;
                if (!(a == s) && !(b == s)) {
                    near = Distance(s, a) <= Distance(s, b) ? a : b;
                    far = near == a ? b : a;
                }
                if (IsNewPoint(far)) Queue(far, near);
                TakeNames(wire.m_names, flags, report);
                m_index->EraseWire(seq);
            }
        }
    }

    // A net of one pin that carries a name other than a power part's is reported.
    std::string text;
    if (m_currentNetPins.size() < 2 && !m_netNames.empty() &&
        !(m_rules.exemptPowerPartNames && m_index->IsPowerPartName(m_netNames.front()))) {
        text += CCheckReport::HeadingOnce(flags);
        flags.finding = 1;
        const NetPin& pin = m_currentNetPins.front();
        const CReportTexts& texts = ReportTexts();
        text += texts.singleName + pin.m_ref + texts.pinNumber + pin.m_pinNum + " " +
                CCheckReport::Position(seed) + texts.signalName + m_netNames.front() + " " +
                CCheckReport::Page(seed.y) + "\n\n";
    }
    if (!text.empty()) report.Append(text);
    return true;
}

}  // namespace nettools

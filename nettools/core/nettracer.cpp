#include "nettools/core/nettracer.h"

#include <algorithm>
#include <functional>
#include <span>

#include "nettools/core/wireindex.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"

namespace nettools {

namespace {

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// Lookups into the wire and pin-node lists being traced. Objects are numbered in list order;
// every lookup yields the live ones by ascending number, which is the order of a walk over the
// list. Taking an object marks it dead and erases it from its list.
class CTraceIndex {
public:
    using PinIt = CObList<PinNode>::iterator;
    using WireIt = CObList<CQarnWire>::iterator;

    CTraceIndex(CQarnData& drawing, const CQarnData& asDrawn) : m_drawing(&drawing) {
        m_pinRows.Reserve(drawing.m_pinNodes.size());
        m_pinColumns.Reserve(drawing.m_pinNodes.size());
        m_wiresByEnd.Reserve(2 * drawing.m_wires.size());
        for (auto it = drawing.m_pinNodes.begin(); it != drawing.m_pinNodes.end(); ++it) {
            const std::size_t seq = m_pins.size();
            m_pins.push_back(it);
            m_pinAlive.push_back(1);
            const CPoint p = (*it)->m_pos;
            m_pinRows.File(LineKey(p.y), {p.x, seq});
            m_pinColumns.File(LineKey(p.x), {p.y, seq});
            AddNames(m_pinsByName, (*it)->m_names, seq);
        }
        for (CGroupedItems<Along>* lines : {&m_pinRows, &m_pinColumns}) {
            lines->Seal();
            lines->SortEachGroup(std::less<Along>());
        }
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
        if (s.y == e.y) Range(m_pinRows, s.y, s.x, e.x, found);
        if (s.x == e.x) Range(m_pinColumns, s.x, s.y, e.y, found);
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
    // A pin's place along its row or column, and its number.
    using Along = std::pair<int, std::size_t>;
    static std::uint64_t LineKey(int line) { return static_cast<std::uint32_t>(line); }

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
    void Range(const CGroupedItems<Along>& lines, int line, int a, int b,
               std::vector<std::size_t>& out) const {
        const std::span<const Along> row = lines.Find(LineKey(line));
        const int lo = std::min(a, b), hi = std::max(a, b);
        for (auto at = std::lower_bound(row.begin(), row.end(), Along{lo, 0});
             at != row.end() && at->first <= hi; ++at) {
            if (m_pinAlive[at->second]) out.push_back(at->second);
        }
    }

    CQarnData* m_drawing;
    std::vector<PinIt> m_pins;
    std::vector<char> m_pinAlive;
    std::vector<WireIt> m_wires;
    std::vector<char> m_wireAlive;
    ByName m_pinsByName, m_wiresByName;
    CGroupedItems<Along> m_pinRows, m_pinColumns;  // sorted along the line
    CGroupedItems<std::size_t> m_wiresByEnd;
    std::unordered_set<std::string> m_powerNames;
    mutable std::size_t m_front = 0;
};

CNetTracer::CNetTracer() = default;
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
        platform::fs::MakeFolders(platform::fs::FolderOf(report.Path()));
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
    if (firstCall || !m_index || !m_index->Serves(drawing)) {
        m_index = std::make_unique<CTraceIndex>(drawing, asDrawn);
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
        // Segments: pins on the stretch, wires that end at its start.
        while (!m_segmentQueue.empty()) {
            took = true;
            const auto [s, e] = m_segmentQueue.front();
            m_segmentQueue.pop_front();
            if (--m_queuedStarts[PointKey(s)] == 0) m_queuedStarts.erase(PointKey(s));
            Visit(s);
            for (std::size_t seq : m_index->PinsOn(s, e)) TakePinNode(seq, false, flags, report);
            for (std::size_t seq : m_index->WiresEndingAt(s)) {
                CQarnWire& wire = m_index->Wire(seq);
                const CPoint f = wire.GetP1() == s ? wire.GetP2() : wire.GetP1();
                if (IsNewPoint(f)) Queue(f, s);
                TakeNames(wire.m_names, flags, report);
                m_index->EraseWire(seq);
            }
        }
    }

    // A net of one pin that carries a name other than a power part's is reported.
    std::string text;
    if (m_currentNetPins.size() < 2 && !m_netNames.empty() &&
        !m_index->IsPowerPartName(m_netNames.front())) {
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

// Net tracing.
//
// Each ExtractNet call collects one net, starting from the first pin node left, following shared
// points (wire ends, pin positions) and equal names; it consumes the wires and pin nodes it
// takes. The first call also writes the data-check report's data-error list (dataerrorlist.h)
// from the drawing as read (not joined or divided); the signal-name and single-name lines are
// appended as nets are traced.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "nettools/core/checkreport.h"
#include "nettools/core/dataerrorlist.h"
#include "nettools/core/qarndata.h"

namespace nettools {

struct NetPin {
    std::string m_ref;
    std::string m_pinNum;
};

class CTraceIndex;

// Where the drawing check traces otherwise than the net builder.
struct CTraceRules {
    // A point is followed into every wire that runs over it, not only into the wires that end
    // there: a wire end that meets another wire's span is connected to it.
    bool followWiresOverPoints = false;
    // A one-pin net whose name is a power part's part name is not reported.
    bool exemptPowerPartNames = true;
};

class CNetTracer {
public:
    explicit CNetTracer(CTraceRules rules = {});
    ~CNetTracer();

    // The builder's lists for the net being traced, in the order taken.
    std::vector<std::string> m_netNames;     // followed; the first one names the net
    std::deque<std::string> m_pendingNames;  // met and not yet followed
    std::vector<NetPin> m_currentNetPins;
    std::vector<CPoint> m_visitedPoints;
    std::deque<std::pair<CPoint, CPoint>> m_segmentQueue;  // (start, end); a point is (p, p)

    void ResetNetLists();
    void AddNetPin(const std::string& ref, const std::string& pinNum) {
        m_currentNetPins.push_back(NetPin{ref, pinNum});
    }
    bool IsNewPoint(CPoint p) const;
    // True when `name` is new for the current net; writes an error line for every pending name
    // that differs from it (a conflict with a name already followed is not reported).
    bool CheckSignalName(const std::string& name, CCheckFlags& flags,
                         const CCheckReport& report) const;

    // Collects one net from `drawing`'s wires and pin nodes. `asDrawn` is the drawing as read,
    // used by the first call's data-error list. False when no pin node was left.
    // Between the first call and the last, the wire and pin-node lists change only through
    // these calls: the tracer keeps lookups into them (by name, point and line) that take the
    // objects in list order, as a walk over the lists would.
    bool ExtractNet(CQarnData& drawing, const CQarnData& asDrawn, bool firstCall,
                    const CCheckReport& report, CCheckFlags& flags);
    // The same without the data-error list: the tracing alone. `firstCall` makes the lookups
    // anew from the lists as they are now.
    bool TraceNet(CQarnData& drawing, const CQarnData& asDrawn, bool firstCall,
                  const CCheckReport& report, CCheckFlags& flags);

    // The data-error list of the first call (dataerrorlist.h).
    void WriteDataErrorList(const CQarnData& asDrawn, const CCheckReport& report,
                            CCheckFlags& flags) const {
        nettools::WriteDataErrorList(asDrawn, report, flags);
    }

private:
    void TakePinNode(std::size_t seq, bool markVisited, CCheckFlags& flags,
                     const CCheckReport& report);
    void TakeNames(const std::vector<std::string>& names, CCheckFlags& flags,
                   const CCheckReport& report);
    void Visit(CPoint p);
    void Queue(CPoint start, CPoint end);

    CTraceRules m_rules;
    std::unique_ptr<CTraceIndex> m_index;
    // The same points as m_visitedPoints and the starts of m_segmentQueue, for IsNewPoint.
    std::unordered_set<std::uint64_t> m_visitedSet;
    std::unordered_map<std::uint64_t, int> m_queuedStarts;
};

}  // namespace nettools

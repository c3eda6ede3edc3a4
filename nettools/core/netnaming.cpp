#include "nettools/core/netnaming.h"

#include "nettools/core/wireindex.h"
#include "platform/text/cp932.h"
#include "platform/trace/trace.h"

namespace nettools {

namespace {

// v lies strictly between a and b, in either order.
bool Inside(int v, int a, int b) {
    return (a < v && v < b) || (b < v && v < a);
}
// v lies between a and b, ends included, in either order.
bool Between(int v, int a, int b) {
    return (a <= v && v <= b) || (b <= v && v <= a);
}

void TraceNamed(const char* where, const std::string& name) {
    if (platform::trace::Enabled()) {
        platform::trace::TraceRaw(std::string(where) + "() Named - " +
                                  platform::text::Cp932ToUtf8(name) + "\n");
    }
}

void TraceCount(const char* where, int count) {
    if (platform::trace::Enabled()) {
        platform::trace::TraceRaw(std::string(where) + "() nPinCount - " + std::to_string(count) +
                                  "\n");
    }
}

}  // namespace

std::string PowerPartName(const CQarnPart& part) {
    if (!part.GetName().empty() || !part.GetPartIndex()) return part.GetName();
    return part.GetPartIndex()->GetName();
}

// Each step takes its objects in list order and names, for each of them, the wires and pin
// nodes that match. Which wires and pins one object names does not depend on the order in
// which they are found, so the lookups by line and point leave every list of names as a walk
// over the whole lists would.

void NameFromPowerPart(CObList<CQarnWire>& wires, CObList<PinNode>& pinNodes,
                       const CObList<CQarnPart>& powerParts, bool alongWires) {
    const CWireLookup lookup(wires);
    const CPinNodeLookup pins(pinNodes);
    for (const auto& part : powerParts) {
        const std::string name = PowerPartName(*part);
        TraceCount("NameFromPowerPart", part->GetNodeCount());
        for (int i = 0; i < part->GetNodeCount(); ++i) {
            CPoint q;
            if (!part->GetNode(i, q)) continue;
            for (const CWireLookup::Item& item :
                 CWireLookup::Merge({lookup.Ends(q), lookup.RowAt(q), lookup.ColumnAt(q)})) {
                CQarnWire& wire = *item.wire;
                const CPoint a = wire.GetP1(), b = wire.GetP2();
                const bool along =
                    alongWires && ((a.x == q.x && b.x == q.x && Inside(q.y, a.y, b.y)) ||
                                   (a.y == q.y && b.y == q.y && Inside(q.x, a.x, b.x)));
                if (q == a || q == b || along) {
                    wire.m_names.push_back(name);
                    TraceNamed("NameFromPowerPart", name);
                }
            }
            for (PinNode* node : pins.At(q)) {
                node->m_names.push_back(name);
                TraceNamed("NameFromPowerPart", name);
            }
        }
    }
}

void NameFromTag(CObList<CQarnWire>& wires, CObList<PinNode>& pinNodes,
                 const CObList<CQarnTag>& tags) {
    const CWireLookup lookup(wires);
    const CPinNodeLookup pins(pinNodes);
    for (const auto& tag : tags) {
        const std::string& name = tag->GetText();
        if (name.empty()) continue;
        TraceCount("NameFromTag", tag->GetNodeCount());
        for (int i = 0; i < tag->GetNodeCount(); ++i) {
            CPoint q;
            if (!tag->GetNode(i, q)) continue;
            for (const CWireLookup::Item& item : lookup.Ends(q)) {
                item.wire->m_names.push_back(name);
                TraceNamed("NameFromTag", name);
            }
            for (PinNode* node : pins.At(q)) {
                node->m_names.push_back(name);
                TraceNamed("NameFromTag", name);
            }
        }
    }
}

void NameFromLabel(CObList<CQarnWire>& wires, const CObList<CQarnLabel>& labels) {
    const CWireLookup lookup(wires);
    for (const auto& label : labels) {
        const std::string& name = label->GetText();
        if (name.empty()) continue;
        const CPoint p = label->GetP1();
        if (platform::trace::Enabled()) {
            platform::trace::TraceRaw("NameFromLabel() " + platform::text::Cp932ToUtf8(name) +
                                      " (" + std::to_string(p.x) + "," + std::to_string(p.y) +
                                      ")\n");
        }
        const bool vertical = label->IsVertical();
        for (const CWireLookup::Item& item : vertical ? lookup.ColumnAt(p) : lookup.RowAt(p)) {
            const CPoint a = item.wire->GetP1(), b = item.wire->GetP2();
            if (vertical ? Between(p.y, a.y, b.y) : Between(p.x, a.x, b.x)) {
                item.wire->m_names.push_back(name);
            }
        }
    }
}

}  // namespace nettools

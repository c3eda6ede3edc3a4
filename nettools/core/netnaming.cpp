#include "nettools/core/netnaming.h"

#include "platform/text/cp932.h"
#include "platform/trace/trace.h"

namespace nettools {

namespace {

// v lies strictly between a and b, in either order.
bool Inside(int v, int a, int b) { return (a < v && v < b) || (b < v && v < a); }
// v lies between a and b, ends included, in either order.
bool Between(int v, int a, int b) { return (a <= v && v <= b) || (b <= v && v <= a); }

void TraceNamed(const char* where, const std::string& name) {
    if (platform::trace::Enabled()) {
        platform::trace::TraceRaw(std::string(where) + "() Named - " +
                                  platform::text::Cp932ToUtf8(name) + "\n");
    }
}

void TraceCount(const char* where, int count) {
    if (platform::trace::Enabled()) {
        platform::trace::TraceRaw(std::string(where) + "() nPinCount - " +
                                  std::to_string(count) + "\n");
    }
}

}  // namespace

std::string PowerPartName(const CQarnPart& part) {
    if (!part.GetName().empty() || !part.GetPartIndex()) return part.GetName();
    return part.GetPartIndex()->GetName();
}

void NameFromPowerPart(CObList<CQarnWire>& wires, CObList<PinNode>& pinNodes,
                       const CObList<CQarnPart>& powerParts) {
    for (const auto& part : powerParts) {
        const std::string name = PowerPartName(*part);
        TraceCount("NameFromPowerPart", part->GetNodeCount());
        for (int i = 0; i < part->GetNodeCount(); ++i) {
            CPoint q;
            if (!part->GetNode(i, q)) continue;
            for (auto& wire : wires) {
                const CPoint a = wire->GetP1(), b = wire->GetP2();
                if (q == a || q == b || (a.x == q.x && b.x == q.x && Inside(q.y, a.y, b.y)) ||
                    (a.y == q.y && b.y == q.y && Inside(q.x, a.x, b.x))) {
                    wire->m_names.push_back(name);
                    TraceNamed("NameFromPowerPart", name);
                }
            }
            for (auto& node : pinNodes) {
                if (node->m_pos == q) {
                    node->m_names.push_back(name);
                    TraceNamed("NameFromPowerPart", name);
                }
            }
        }
    }
}

void NameFromTag(CObList<CQarnWire>& wires, CObList<PinNode>& pinNodes,
                 const CObList<CQarnTag>& tags) {
    for (const auto& tag : tags) {
        const std::string& name = tag->GetText();
        if (name.empty()) continue;
        TraceCount("NameFromTag", tag->GetNodeCount());
        for (int i = 0; i < tag->GetNodeCount(); ++i) {
            CPoint q;
            if (!tag->GetNode(i, q)) continue;
            for (auto& wire : wires) {
                if (wire->GetP1() == q || wire->GetP2() == q) {
                    wire->m_names.push_back(name);
                    TraceNamed("NameFromTag", name);
                }
            }
            for (auto& node : pinNodes) {
                if (node->m_pos == q) {
                    node->m_names.push_back(name);
                    TraceNamed("NameFromTag", name);
                }
            }
        }
    }
}

void NameFromLabel(CObList<CQarnWire>& wires, const CObList<CQarnLabel>& labels) {
    for (const auto& label : labels) {
        const std::string& name = label->GetText();
        if (name.empty()) continue;
        const CPoint p = label->GetP1();
        if (platform::trace::Enabled()) {
            platform::trace::TraceRaw("NameFromLabel() " + platform::text::Cp932ToUtf8(name) +
                                      " (" + std::to_string(p.x) + "," + std::to_string(p.y) +
                                      ")\n");
        }
        for (auto& wire : wires) {
            const CPoint a = wire->GetP1(), b = wire->GetP2();
            const bool on = label->IsVertical()
                                ? a.x == p.x && b.x == p.x && Between(p.y, a.y, b.y)
                                : a.y == p.y && b.y == p.y && Between(p.x, a.x, b.x);
            if (on) wire->m_names.push_back(name);
        }
    }
}

}  // namespace nettools

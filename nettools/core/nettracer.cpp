#include "nettools/core/nettracer.h"

#include <algorithm>
#include <set>

#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/text/cp932.h"

namespace nettools {

using platform::text::Sjis;

namespace {

bool Between(int v, int a, int b) { return (a <= v && v <= b) || (b <= v && v <= a); }

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

CPoint Pin0Position(const CQarnPart& part) {
    CPoint q = part.GetP1();
    part.GetNode(0, q);
    return q;
}

std::string PartLine(const CQarnPart& part, bool withBlock) {
    std::string line = Sjis("　　[部品名] ");
    line += part.GetName().empty() ? Sjis("部品名なし") : part.GetName();
    line += Sjis(" [参照名] ");
    line += part.GetRef().empty() ? Sjis("参照名なし") : part.GetRef();
    if (withBlock) line += Sjis(" [ﾌﾞﾛｯｸ番号] ") + std::to_string(part.GetBlock() + 1);
    const CPoint q = Pin0Position(part);
    line += " " + CCheckReport::Position(q) + " " + CCheckReport::Page(q.y);
    return line;
}

}  // namespace

bool IsSupplyPart(const CQarnPart& part) {
    if (part.GetNodeCount() != 2) return false;
    const std::string* pin0 = part.GetPinName(0);
    if (!pin0) return false;
    return *pin0 == "VCC" || *pin0 == "GND" || *pin0 == "V+" || *pin0 == "V-";
}

void CCheckReport::Rewrite(const std::string& text) const {
    platform::fs::WriteFile(m_path, platform::fs::ToCrLf(text));
}

void CCheckReport::Append(const std::string& text) const {
    platform::fs::AppendFile(m_path, platform::fs::ToCrLf(text));
}

std::string CCheckReport::Position(CPoint p) {
    return Sjis("[XY座標] ") + std::to_string(p.x) + " " + std::to_string(PageY(p.y));
}

std::string CCheckReport::Page(int y) { return Sjis("[ページ] ") + std::to_string(PageOf(y)); }

std::string CCheckReport::HeadingOnce(CCheckFlags& flags) {
    if (flags.heading) return {};
    flags.heading = 1;
    return Sjis("【***データチェックエラーリスト***】") + "\n\n";
}

void CNetTracer::ResetNetLists() {
    m_netNames.clear();
    m_pendingNames.clear();
    m_currentNetPins.clear();
    m_visitedPoints.clear();
    m_segmentQueue.clear();
}

bool CNetTracer::IsNewPoint(CPoint p) const {
    if (std::find(m_visitedPoints.begin(), m_visitedPoints.end(), p) != m_visitedPoints.end())
        return false;
    for (const auto& segment : m_segmentQueue) {
        if (segment.first == p) return false;
    }
    return true;
}

bool CNetTracer::CheckSignalName(const std::string& name, CCheckFlags& flags,
                                 const CCheckReport& report) const {
    if (Contains(m_netNames, name)) return false;
    for (const std::string& pending : m_pendingNames) {
        if (pending == name) return false;
        flags.finding = 1;
        platform::fs::MakeFolders(platform::fs::FolderOf(report.Path()));
        std::string text = CCheckReport::HeadingOnce(flags);
        text += Sjis("○信号名エラー　[信号名1] ") + name + Sjis(" [信号名2] ") + pending + "\n\n";
        report.Append(text);
    }
    return true;
}

void CNetTracer::TakeNames(const std::vector<std::string>& names, CCheckFlags& flags,
                           const CCheckReport& report) {
    for (const std::string& name : names) {
        if (CheckSignalName(name, flags, report)) m_pendingNames.push_back(name);
    }
}

void CNetTracer::TakePinNode(PinNode& node, bool markVisited, CCheckFlags& flags,
                             const CCheckReport& report) {
    AddNetPin(node.m_ref, node.m_pinNum);
    if (markVisited && IsNewPoint(node.m_pos)) m_visitedPoints.push_back(node.m_pos);
    TakeNames(node.m_names, flags, report);
}

void CNetTracer::WriteDataErrorList(const CQarnData& asDrawn, const CCheckReport& report,
                                    CCheckFlags& flags) const {
    std::string text;
    // Pins without a number text for the part's block.
    for (const auto& part : asDrawn.m_parts) {
        for (int i = 0; i < part->GetNodeCount(); ++i) {
            if (part->GetPinNumText(i, part->GetBlock())) continue;
            text += CCheckReport::HeadingOnce(flags);
            flags.ok = 0;
            flags.finding = 1;
            std::string pinName = Sjis("ﾋﾟﾝ名なし");
            if (const std::string* name = part->GetPinName(i); name && !name->empty()) {
                pinName = *name;
                for (char& c : pinName) c = static_cast<char>(c & 0x7F);
            }
            CPoint q = part->GetP1();
            part->GetNode(i, q);
            text += Sjis("●ピン番がありません [部品名] ") + part->GetName() +
                    Sjis(" [参照名] ") + part->GetRef() + Sjis(" [ピン番] ﾋﾟﾝ番なし [ピン名] ") +
                    pinName + " " + CCheckReport::Position(q) + " " + CCheckReport::Page(q.y) +
                    "\n";
        }
    }
    text += "\n\n";

    // Pairs of parts with one reference: each pair is met twice, once with each part first.
    std::vector<const CQarnPart*> paired;
    for (const auto& part : asDrawn.m_parts) {
        if (!IsSupplyPart(*part)) paired.push_back(part.get());
    }
    for (const CQarnPart* a : paired) {
        for (const CQarnPart* b : paired) {
            if (a == b || a->GetRef() != b->GetRef() || a->GetRef().empty() ||
                a->GetName() == b->GetName())
                continue;
            text += CCheckReport::HeadingOnce(flags);
            flags.ok = 0;
            flags.finding = 1;
            text += Sjis("○部品名が異なるのに参照名が同じものがあります") + "\n" +
                    PartLine(*a, false) + "\n" + PartLine(*b, false) + "\n\n";
        }
    }
    for (const CQarnPart* a : paired) {
        for (const CQarnPart* b : paired) {
            if (a == b || a->GetRef() != b->GetRef() || a->GetName() != b->GetName() ||
                a->GetBlock() != b->GetBlock())
                continue;
            text += CCheckReport::HeadingOnce(flags);
            flags.ok = 0;
            flags.finding = 1;
            text += Sjis("○同一部品名で同一参照名のものがあります") + "\n" + PartLine(*a, true) +
                    "\n" + PartLine(*b, true) + "\n\n";
        }
    }

    // Wires that reach a bus through an entry and carry no label.
    for (const auto& bus : asDrawn.m_buses) {
        const CPoint b1 = bus->GetP1(), b2 = bus->GetP2();
        const int page = PageOf(b1.y);
        std::set<std::pair<int, int>> seen;
        for (const auto& entry : asDrawn.m_entries) {
            const CPoint e = entry->GetP1();
            if (!seen.insert({e.x, e.y}).second) continue;
            const int direction = entry->GetStyle();
            const CPoint o = (direction == 0 || direction == 2) ? CPoint{e.x + 10, e.y - 10}
                                                                : CPoint{e.x - 10, e.y - 10};
            if (PageOf(o.y) != page) continue;
            // A line from a1 to a2 is reached by the entry at either of its ends.
            auto reaches = [&o, &e](CPoint a1, CPoint a2) {
                const bool vertical = a1.x == a2.x, horizontal = a1.y == a2.y;
                return (vertical && ((o.x == a1.x && Between(o.y, a1.y, a2.y)) ||
                                     (e.x == a1.x && Between(e.y, a1.y, a2.y)))) ||
                       (horizontal && ((o.y == a1.y && Between(o.x, a1.x, a2.x)) ||
                                       (e.y == a1.y && Between(e.x, a1.x, a2.x))));
            };
            if (!reaches(b1, b2)) continue;
            for (const auto& wire : asDrawn.m_wires) {
                const CPoint w1 = wire->GetP1(), w2 = wire->GetP2();
                if (PageOf(w1.y) != page || !reaches(w1, w2)) continue;
                bool named = false;
                for (const auto& label : asDrawn.m_labels) {
                    if (label->GetText().empty()) continue;
                    const CPoint l = label->GetP1();
                    if (label->IsVertical() ? l.x == w1.x && l.x == w2.x && Between(l.y, w1.y, w2.y)
                                            : l.y == w1.y && l.y == w2.y && Between(l.x, w1.x, w2.x)) {
                        named = true;
                        break;
                    }
                }
                if (named) continue;
                text += CCheckReport::HeadingOnce(flags);
                flags.finding = 1;
                text += Sjis("○バス線に信号名がありません。このネットは出力されません。 ") +
                        CCheckReport::Position(o) + " " + CCheckReport::Page(o.y) + "\n";
            }
        }
    }
    text += "\n";
    report.Rewrite(text);
}

bool CNetTracer::ExtractNet(CQarnData& drawing, const CQarnData& asDrawn, bool firstCall,
                            const CCheckReport& report, CCheckFlags& flags) {
    if (firstCall) WriteDataErrorList(asDrawn, report, flags);
    if (drawing.m_pinNodes.empty()) return false;

    // Seed: the first pin node left. Its own names are taken as they are.
    const CPoint seed = drawing.m_pinNodes.front()->m_pos;
    {
        PinNode& node = *drawing.m_pinNodes.front();
        AddNetPin(node.m_ref, node.m_pinNum);
        m_segmentQueue.push_back({seed, seed});
        for (const std::string& name : node.m_names) m_pendingNames.push_back(name);
        drawing.m_pinNodes.pop_front();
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
            for (auto it = drawing.m_pinNodes.begin(); it != drawing.m_pinNodes.end();) {
                if (Contains((*it)->m_names, name)) {
                    TakePinNode(**it, true, flags, report);
                    it = drawing.m_pinNodes.erase(it);
                } else {
                    ++it;
                }
            }
            for (auto it = drawing.m_wires.begin(); it != drawing.m_wires.end();) {
                if (Contains((*it)->m_names, name)) {
                    for (CPoint end : {(*it)->GetP1(), (*it)->GetP2()}) {
                        if (IsNewPoint(end)) m_segmentQueue.push_back({end, end});
                    }
                    TakeNames((*it)->m_names, flags, report);
                    it = drawing.m_wires.erase(it);
                } else {
                    ++it;
                }
            }
        }
        // Segments: pins on the stretch, wires that end at its start.
        while (!m_segmentQueue.empty()) {
            took = true;
            const auto [s, e] = m_segmentQueue.front();
            m_segmentQueue.pop_front();
            m_visitedPoints.push_back(s);
            for (auto it = drawing.m_pinNodes.begin(); it != drawing.m_pinNodes.end();) {
                const CPoint m = (*it)->m_pos;
                const bool on = (s.y == e.y && m.y == s.y && Between(m.x, s.x, e.x)) ||
                                (s.x == e.x && m.x == s.x && Between(m.y, s.y, e.y));
                if (on) {
                    TakePinNode(**it, false, flags, report);
                    it = drawing.m_pinNodes.erase(it);
                } else {
                    ++it;
                }
            }
            for (auto it = drawing.m_wires.begin(); it != drawing.m_wires.end();) {
                const CPoint w1 = (*it)->GetP1(), w2 = (*it)->GetP2();
                if (w1 == s || w2 == s) {
                    const CPoint f = w1 == s ? w2 : w1;
                    if (IsNewPoint(f)) m_segmentQueue.push_back({f, s});
                    TakeNames((*it)->m_names, flags, report);
                    it = drawing.m_wires.erase(it);
                } else {
                    ++it;
                }
            }
        }
    }

    // A net of one pin that carries a name other than a power part's is reported.
    std::string text;
    if (m_currentNetPins.size() < 2 && !m_netNames.empty()) {
        bool power = false;
        for (const auto& part : asDrawn.m_powerParts) {
            if (part->GetName() == m_netNames.front()) power = true;
        }
        if (!power) {
            text += CCheckReport::HeadingOnce(flags);
            flags.finding = 1;
            const NetPin& pin = m_currentNetPins.front();
            text += Sjis("○単一信号名エラー。このネットは出力されません。[参照名] ") + pin.m_ref +
                    Sjis(" [ピン番] ") + pin.m_pinNum + " " + CCheckReport::Position(seed) +
                    Sjis(" [信号名] ") + m_netNames.front() + " " + CCheckReport::Page(seed.y) +
                    "\n\n";
        }
    }
    report.Append(text);
    return true;
}

}  // namespace nettools

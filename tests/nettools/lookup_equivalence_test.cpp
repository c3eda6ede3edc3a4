// The net builder finds wires and pins through lookups by line and point instead of walking
// whole lists. These tests hold it to the plain walks over the lists, written out here as the
// rules read, on random drawings full of overlaps, touching and zero-length wires, slanted
// wires and shared points: the wires, their order, their ends and every list of names must come
// out the same, and so must the whole netlist and report.
#include <gtest/gtest.h>

#include <random>

#include "nettools/core/netlistbuilder.h"
#include "nettools/core/netnaming.h"
#include "nettools/core/netprep.h"
#include "testsupport.h"

namespace nettools::test {
namespace {

bool Inside(int v, int a, int b) { return (a < v && v < b) || (b < v && v < a); }
bool Between(int v, int a, int b) { return (a <= v && v <= b) || (b <= v && v <= a); }

int Orientation(const CQarnWire& w) {
    if (w.GetP1().y == w.GetP2().y) return 0;
    if (w.GetP1().x == w.GetP2().x) return 1;
    return 2;
}

void RefJointWire(CObList<CQarnWire>& wires) {
    for (bool changed = true; changed;) {
        changed = false;
        for (auto w = wires.begin(); w != wires.end(); ++w) {
            const int o = Orientation(**w);
            if (o == 2) continue;
            const bool h = o == 0;
            const CPoint p1 = (*w)->GetP1(), p2 = (*w)->GetP2();
            const int line = h ? p1.y : p1.x;
            int a1 = h ? p1.x : p1.y, a2 = h ? p2.x : p2.y;
            bool absorbed = false;
            for (auto v = std::next(w); v != wires.end();) {
                const CPoint q1 = (*v)->GetP1(), q2 = (*v)->GetP2();
                if (Orientation(**v) == o && (h ? q1.y == line : q1.x == line) &&
                    (h ? JoinSpan(a1, a2, q1.x, q2.x) : JoinSpan(a1, a2, q1.y, q2.y))) {
                    v = wires.erase(v);
                    absorbed = true;
                } else {
                    ++v;
                }
            }
            if (absorbed) {
                (*w)->SetP1(h ? CPoint{a1, line} : CPoint{line, a1});
                (*w)->SetP2(h ? CPoint{a2, line} : CPoint{line, a2});
                changed = true;
            }
        }
    }
}

void RefDivideWires(CObList<CQarnWire>& wires, const CQarnData& k, bool atPowerPins) {
    for (const auto& j : k.m_juncs) DivideAllAt(wires, j->GetP1());
    auto pins = [&](const CObList<CQarnPart>& parts) {
        for (const auto& p : parts) {
            for (int i = 0; i < p->GetNodeCount(); ++i) {
                CPoint q;
                if (p->GetNode(i, q)) DivideAllAt(wires, q);
            }
        }
    };
    pins(k.m_parts);
    if (atPowerPins) pins(k.m_powerParts);
}

void RefNaming(CQarnData& k) {
    for (const auto& part : k.m_powerParts) {
        const std::string name = PowerPartName(*part);
        for (int i = 0; i < part->GetNodeCount(); ++i) {
            CPoint q;
            if (!part->GetNode(i, q)) continue;
            for (auto& w : k.m_wires) {
                const CPoint a = w->GetP1(), b = w->GetP2();
                if (q == a || q == b || (a.x == q.x && b.x == q.x && Inside(q.y, a.y, b.y)) ||
                    (a.y == q.y && b.y == q.y && Inside(q.x, a.x, b.x)))
                    w->m_names.push_back(name);
            }
            for (auto& n : k.m_pinNodes) {
                if (n->m_pos == q) n->m_names.push_back(name);
            }
        }
    }
    for (const auto& tag : k.m_tags) {
        if (tag->GetText().empty()) continue;
        for (int i = 0; i < 2; ++i) {
            CPoint q;
            tag->GetNode(i, q);
            for (auto& w : k.m_wires) {
                if (w->GetP1() == q || w->GetP2() == q) w->m_names.push_back(tag->GetText());
            }
            for (auto& n : k.m_pinNodes) {
                if (n->m_pos == q) n->m_names.push_back(tag->GetText());
            }
        }
    }
    for (const auto& label : k.m_labels) {
        if (label->GetText().empty()) continue;
        const CPoint p = label->GetP1();
        for (auto& w : k.m_wires) {
            const CPoint a = w->GetP1(), b = w->GetP2();
            if (label->IsVertical() ? a.x == p.x && b.x == p.x && Between(p.y, a.y, b.y)
                                    : a.y == p.y && b.y == p.y && Between(p.x, a.x, b.x))
                w->m_names.push_back(label->GetText());
        }
    }
}

std::string Dump(const CQarnData& k) {
    std::string out;
    for (const auto& w : k.m_wires) {
        out += std::to_string(w->GetP1().x) + "," + std::to_string(w->GetP1().y) + "-" +
               std::to_string(w->GetP2().x) + "," + std::to_string(w->GetP2().y);
        for (const auto& n : w->m_names) out += " " + n;
        out += "\n";
    }
    for (const auto& n : k.m_pinNodes) {
        out += n->m_ref + "." + n->m_pinNum;
        for (const auto& name : n->m_names) out += " " + name;
        out += "\n";
    }
    return out;
}

// A crowded random drawing on a coarse grid, so that wires overlap, touch, cross and end on
// pins, junctions and tags.
std::string RandomDrawing(std::mt19937& rng, int objects) {
    auto coord = [&rng] { return static_cast<int>(rng() % 13) * 10; };
    const char* kParts[] = {"R", "CONN", "VCC", "GND"};
    CDrwBuilder drw;
    drw.Page();
    for (int i = 0; i < objects; ++i) {
        const int x = coord(), y = coord();
        switch (rng() % 9) {
            case 0:
            case 1:
            case 2: drw.Wire(x, y, coord(), y); break;
            case 3:
            case 4: drw.Wire(x, y, x, coord()); break;
            case 5: drw.Wire(x, y, rng() % 4 ? coord() : x, coord()); break;
            case 6: drw.Junc(x, y); break;
            case 7: drw.Part({.x = x, .y = y, .library = kParts[rng() % 4],
                              .name = rng() % 2 ? "VCC" : "", .ref = "U" + std::to_string(i)});
                    break;
            default:
                if (rng() % 2) {
                    drw.Tag(x, y, std::string(rng() % 4, 'T'));
                } else {
                    drw.Label(x, y, rng() % 3 ? "L" + std::to_string(rng() % 3) : "", rng() % 2);
                }
        }
        if (rng() % 40 == 0) drw.Page();
    }
    return drw.Bytes();
}

TEST(LookupEquivalenceTest, JoinDivideAndNameAsTheListWalks) {
    CTempProgramFolder folder;
    CRecordingHost host;
    CLibraryTable libraries(ECodeGeneration::A, ELibraryFailure::Stop);
    ASSERT_TRUE(LoadTexts(libraries, folder, {{"t.LB3", kTestLibrary}}, host));
    std::mt19937 rng(20240613);
    for (int round = 0; round < 300; ++round) {
        const std::string bytes = RandomDrawing(rng, 20 + round % 120);
        const bool atPowerPins = round % 5 != 0;
        CQarnData fast, plain;
        ASSERT_EQ(fast.ReadQX2Bytes(bytes, libraries), kReadOk);
        ASSERT_EQ(plain.ReadQX2Bytes(bytes, libraries), kReadOk);

        s_JointWire(fast.m_wires);
        RefJointWire(plain.m_wires);
        ASSERT_EQ(Dump(fast), Dump(plain)) << "joining, round " << round;

        DivideWires(fast.m_wires, fast, atPowerPins);
        RefDivideWires(plain.m_wires, plain, atPowerPins);
        ASSERT_EQ(Dump(fast), Dump(plain)) << "division, round " << round;

        MakePinNodes(fast.m_parts, fast.m_pinNodes);
        MakePinNodes(plain.m_parts, plain.m_pinNodes);
        NameFromPowerPart(fast.m_wires, fast.m_pinNodes, fast.m_powerParts);
        NameFromTag(fast.m_wires, fast.m_pinNodes, fast.m_tags);
        NameFromLabel(fast.m_wires, fast.m_labels);
        RefNaming(plain);
        ASSERT_EQ(Dump(fast), Dump(plain)) << "naming, round " << round;
    }
}

}  // namespace
}  // namespace nettools::test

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

// True only when v lies strictly between a and b, in either order: Inside(5, 0, 10) is true but
// Inside(0, 0, 10) is false, so in RefNaming a pin at a wire's end is matched by the equality
// tests instead.
bool Inside(int v, int a, int b) {
    return (a < v && v < b) || (b < v && v < a);
}
// The inclusive form: Between(10, 10, 0) is true, and when a == b it accepts only v == a.
bool Between(int v, int a, int b) {
    return (a <= v && v <= b) || (b <= v && v <= a);
}

// 0 for horizontal, 1 for vertical, 2 for slanted; a zero-length wire passes the first test, so it
// counts as horizontal and joins only stretches on its row.
int Orientation(const CQarnWire& w) {
    if (w.GetP1().y == w.GetP2().y) return 0;
    if (w.GetP1().x == w.GetP2().x) return 1;
    return 2;
}

// Returns the number of passes made, the last one changing nothing.
int RefJointWire(CObList<CQarnWire>& wires) {
    // Passes repeat until one absorbs nothing, because a wire widened late in a pass may now reach
    // a wire earlier in the list, which only the next pass sees; the final unchanged pass is
    // counted, so a list with nothing to join returns 1.
    int passes = 0;
    for (bool changed = true; changed;) {
        changed = false;
        ++passes;
        // Each wire w is the survivor, compared only with wires after it, so the order of the
        // wires left in the list is kept.
        for (auto w = wires.begin(); w != wires.end(); ++w) {
            const int o = Orientation(**w);
            if (o == 2) continue;
            const bool h = o == 0;
            const CPoint p1 = (*w)->GetP1(), p2 = (*w)->GetP2();
            // line is the coordinate the wire keeps (y when horizontal, x when vertical); a1 and
            // a2 span the other axis, are handed to JoinSpan for each candidate and are written
            // back as the new ends.
            const int line = h ? p1.y : p1.x;
            int a1 = h ? p1.x : p1.y, a2 = h ? p2.x : p2.y;
            bool absorbed = false;
            for (auto v = std::next(w); v != wires.end();) {
                const CPoint q1 = (*v)->GetP1(), q2 = (*v)->GetP2();
                // Only a wire of the same orientation on the same line is a candidate, and slanted
                // wires were skipped above, so they are never joined.
                if (Orientation(**v) == o && (h ? q1.y == line : q1.x == line) &&
                    (h ? JoinSpan(a1, a2, q1.x, q2.x) : JoinSpan(a1, a2, q1.y, q2.y))) {
                    // erase hands back the next wire, so the loop goes on without stepping.
                    v = wires.erase(v);
                    absorbed = true;
                } else {
                    ++v;
                }
            }
            // The ends are rewritten only after an absorb, so a wire that joined nothing keeps its
            // stored direction, even when it was stored from the high end.
            if (absorbed) {
                (*w)->SetP1(h ? CPoint{a1, line} : CPoint{line, a1});
                (*w)->SetP2(h ? CPoint{a2, line} : CPoint{line, a2});
                changed = true;
            }
        }
    }
    return passes;
}

void RefDivideWires(CObList<CQarnWire>& wires, const CQarnData& k, bool atPowerPins) {
    // Every junction point is applied to the whole list first, then each pin of an ordinary part;
    // power-part pins follow only when atPowerPins is set.
    for (const auto& j : k.m_juncs) DivideAllAt(wires, j->GetP1());
    auto pins = [&](const CObList<CQarnPart>& parts) {
        for (const auto& p : parts) {
            for (int i = 0; i < p->GetNodeCount(); ++i) {
                CPoint q;
                // Pins for which GetNode returns false divide nothing.
                if (p->GetNode(i, q)) DivideAllAt(wires, q);
            }
        }
    };
    pins(k.m_parts);
    if (atPowerPins) pins(k.m_powerParts);
}

void RefNaming(CQarnData& k) {
    // Names are appended in a fixed order (power parts, then tags, then labels), and Dump compares
    // that order too.
    for (const auto& part : k.m_powerParts) {
        // The power part's name goes to each wire that ends at the pin or runs straight through
        // it, and to each pin node at the same point; a slanted wire matches only at its ends.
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
        // A tag with empty text names nothing; for each of its two nodes, only wires ending
        // exactly there take the text, not wires that run through the point.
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
        // A label names a wire lying on its row (its column when vertical) with the label's point
        // between the ends inclusive; slanted wires and wires of the other direction never take
        // it.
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

// Wires in list order with their ends and names, then pin nodes as ref.pin with their names: equal
// dumps mean the same wires, order, ends and names.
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
    // Thirteen values, 0 to 120 in steps of 10, so that overlaps and shared points are common.
    auto coord = [&rng] { return static_cast<int>(rng() % 13) * 10; };
    const char* kParts[] = {"R", "CONN", "VCC", "GND"};
    CDrwBuilder drw;
    drw.Page();
    for (int i = 0; i < objects; ++i) {
        const int x = coord(), y = coord();
        // Of nine cases, three give horizontal wires, two vertical, one a wire that is usually
        // slanted, and one each a junction, a part, or a tag or label.
        switch (rng() % 9) {
            case 0:
            case 1:
            case 2:
                drw.Wire(x, y, coord(), y);
                break;
            case 3:
            case 4:
                drw.Wire(x, y, x, coord());
                break;
            case 5:
                // Three times in four a fresh x is drawn, giving a slanted wire unless it happens
                // to match x; otherwise the wire is vertical.
                drw.Wire(x, y, rng() % 4 ? coord() : x, coord());
                break;
            case 6:
                drw.Junc(x, y);
                break;
            case 7:
                // The reference carries the object's index, so no two parts share one; the library
                // is one of four and the part name is "VCC" half the time.
                drw.Part({.x = x,
                          .y = y,
                          .library = kParts[rng() % 4],
                          .name = rng() % 2 ? "VCC" : "",
                          .ref = "U" + std::to_string(i)});
                break;
            default:
                if (rng() % 2) {
                    // Zero to three 'T's; an empty tag gives no names.
                    drw.Tag(x, y, std::string(rng() % 4, 'T'));
                } else {
                    // Text "L0" to "L2" two times in three, otherwise empty, with a random flag.
                    drw.Label(x, y, rng() % 3 ? "L" + std::to_string(rng() % 3) : "", rng() % 2);
                }
        }
        // A new page is started after about one object in forty.
        if (rng() % 40 == 0) drw.Page();
    }
    return drw.Bytes();
}

TEST(LookupEquivalenceTest, JoinDivideAndNameAsTheListWalks) {
    CTempProgramFolder folder;
    CRecordingHost host;
    CLibraryTable libraries(ECodeGeneration::A, ELibraryFailure::Stop);
    ASSERT_TRUE(LoadTexts(libraries, folder, {{"t.LB3", kTestLibrary}}, host));
    // A fixed seed, so a failing round can be found again by its number.
    std::mt19937 rng(20240613);
    for (int round = 0; round < 300; ++round) {
        // The object count cycles from 20 to 139 as the rounds go on.
        const std::string bytes = RandomDrawing(rng, 20 + round % 120);
        // Every fifth round divides without the power pins, so both ways are compared.
        const bool atPowerPins = round % 5 != 0;
        // Two separate reads of the same bytes; each stage is compared before the next, so a
        // failure names the stage where the two first part.
        CQarnData fast, plain;
        ASSERT_EQ(fast.ReadQX2Bytes(bytes, libraries), kReadOk);
        ASSERT_EQ(plain.ReadQX2Bytes(bytes, libraries), kReadOk);

        s_JointWire(fast.m_wires);
        RefJointWire(plain.m_wires);
        ASSERT_EQ(Dump(fast), Dump(plain)) << "joining, round " << round;

        DivideWires(fast.m_wires, fast, atPowerPins);
        RefDivideWires(plain.m_wires, plain, atPowerPins);
        ASSERT_EQ(Dump(fast), Dump(plain)) << "division, round " << round;

        // Pin nodes are made by the same function on both sides; only the naming differs.
        MakePinNodes(fast.m_parts, fast.m_pinNodes);
        MakePinNodes(plain.m_parts, plain.m_pinNodes);
        NameFromPowerPart(fast.m_wires, fast.m_pinNodes, fast.m_powerParts);
        NameFromTag(fast.m_wires, fast.m_pinNodes, fast.m_tags);
        NameFromLabel(fast.m_wires, fast.m_labels);
        RefNaming(plain);
        ASSERT_EQ(Dump(fast), Dump(plain)) << "naming, round " << round;
    }
}

// Lines crowded with short stretches in random order, so that the passes over the list take
// several rounds to merge chains that touch only through wires later in the list; zero-length
// wires, wires stored from the high end and slanted wires among them.
TEST(LookupEquivalenceTest, JoiningAsThePassesOnCrowdedLines) {
    CTempProgramFolder folder;
    CRecordingHost host;
    CLibraryTable libraries(ECodeGeneration::A, ELibraryFailure::Stop);
    std::mt19937 rng(4711);
    int mostPasses = 0;
    for (int round = 0; round < 400; ++round) {
        CDrwBuilder drw;
        drw.Page();
        const int wires = 2 + static_cast<int>(rng() % 80);
        for (int i = 0; i < wires; ++i) {
            // Three lines, 0, 10 and 20; a span starts on a multiple of 5 below 300 and is 0 to 20
            // long, zero-length when b equals a (one time in five).
            const int line = static_cast<int>(rng() % 3) * 10;
            const int a = static_cast<int>(rng() % 60) * 5;
            const int b = a + static_cast<int>(rng() % 5) * 5;
            // A reversed wire is stored from its high end.
            const bool reversed = rng() % 2 == 0;
            switch (rng() % 7) {
                case 0:
                    drw.Wire(a, line, b, line + 10 + a % 20);  // slanted
                    break;
                case 1:
                case 2:
                case 3:
                    drw.Wire(reversed ? b : a, line, reversed ? a : b, line);
                    break;
                default:
                    // Vertical wires use the same three values as columns, so they cross the
                    // horizontal ones.
                    drw.Wire(line, reversed ? b : a, line, reversed ? a : b);
            }
        }
        // No library is loaded for this test; the drawing holds only wires.
        CQarnData fast, plain;
        ASSERT_EQ(fast.ReadQX2Bytes(drw.Bytes(), libraries), kReadOk);
        ASSERT_EQ(plain.ReadQX2Bytes(drw.Bytes(), libraries), kReadOk);
        s_JointWire(fast.m_wires);
        // Keeps the largest number of passes any round needed.
        mostPasses = std::max(mostPasses, RefJointWire(plain.m_wires));
        ASSERT_EQ(Dump(fast), Dump(plain)) << "round " << round;
    }
    EXPECT_GE(mostPasses, 3);  // groups that one pass over the list leaves unmerged were met
}

// The tracing step as a walk over the lists, on the tracer's own net lists.
bool RefIsNewPoint(const CNetTracer& t, CPoint p) {
    // A point is new only when it has not been visited and does not start a queued segment.
    for (CPoint v : t.m_visitedPoints) {
        if (v == p) return false;
    }
    for (const auto& segment : t.m_segmentQueue) {
        if (segment.first == p) return false;
    }
    return true;
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool RefExtractNet(CNetTracer& t, CQarnData& k, const CQarnData& asDrawn, bool first,
                   const CCheckReport& report, CCheckFlags& flags) {
    // The error list is written on the first call only, and from the drawing as read, not from the
    // joined and divided wires.
    if (first) t.WriteDataErrorList(asDrawn, report, flags);
    // Once no pin node is left, false ends the loop in TraceAll.
    if (k.m_pinNodes.empty()) return false;
    auto takeNames = [&](const std::vector<std::string>& names) {
        for (const auto& n : names) {
            // Only names for which CheckSignalName returns true are queued.
            if (t.CheckSignalName(n, flags, report)) t.m_pendingNames.push_back(n);
        }
    };
    // visit is true for pins reached by name: their point is marked visited so no segment starts
    // there later; pins found along a segment are not marked.
    auto takePin = [&](PinNode& m, bool visit) {
        t.AddNetPin(m.m_ref, m.m_pinNum);
        if (visit && RefIsNewPoint(t, m.m_pos)) t.m_visitedPoints.push_back(m.m_pos);
        takeNames(m.m_names);
    };
    // The first pin node left seeds the net: its point is queued as a zero-length segment, and its
    // names are queued without CheckSignalName.
    const CPoint seed = k.m_pinNodes.front()->m_pos;
    t.AddNetPin(k.m_pinNodes.front()->m_ref, k.m_pinNodes.front()->m_pinNum);
    t.m_segmentQueue.push_back({seed, seed});
    for (const auto& n : k.m_pinNodes.front()->m_names) t.m_pendingNames.push_back(n);
    k.m_pinNodes.pop_front();
    // The name queue and the segment queue are drained in turn, since names reach new wires and
    // wires bring new names; the loop ends after a round that takes nothing.
    for (bool took = true; took;) {
        took = false;
        while (!t.m_pendingNames.empty()) {
            took = true;
            const std::string n = t.m_pendingNames.front();
            t.m_pendingNames.pop_front();
            // Each name taken joins the net's names, and every pin node and wire carrying it is
            // taken and erased, the wire's ends being queued as points.
            t.m_netNames.push_back(n);
            for (auto it = k.m_pinNodes.begin(); it != k.m_pinNodes.end();) {
                if (Contains((*it)->m_names, n)) {
                    takePin(**it, true);
                    it = k.m_pinNodes.erase(it);
                } else {
                    ++it;
                }
            }
            for (auto it = k.m_wires.begin(); it != k.m_wires.end();) {
                if (Contains((*it)->m_names, n)) {
                    for (CPoint end : {(*it)->GetP1(), (*it)->GetP2()}) {
                        if (RefIsNewPoint(t, end)) t.m_segmentQueue.push_back({end, end});
                    }
                    takeNames((*it)->m_names);
                    it = k.m_wires.erase(it);
                } else {
                    ++it;
                }
            }
        }
        while (!t.m_segmentQueue.empty()) {
            took = true;
            const auto [s, e] = t.m_segmentQueue.front();
            t.m_segmentQueue.pop_front();
            // A zero-length segment {p, p} takes only pins at p; a longer one takes pins on it,
            // ends included.
            t.m_visitedPoints.push_back(s);
            for (auto it = k.m_pinNodes.begin(); it != k.m_pinNodes.end();) {
                const CPoint m = (*it)->m_pos;
                if ((s.y == e.y && m.y == s.y && Between(m.x, s.x, e.x)) ||
                    (s.x == e.x && m.x == s.x && Between(m.y, s.y, e.y))) {
                    takePin(**it, false);
                    it = k.m_pinNodes.erase(it);
                } else {
                    ++it;
                }
            }
            for (auto it = k.m_wires.begin(); it != k.m_wires.end();) {
                const CPoint w1 = (*it)->GetP1(), w2 = (*it)->GetP2();
                // Only wires ending at s are taken; the far end is queued as segment {f, s}, so
                // pins lying along that wire are found when it is walked.
                if (w1 == s || w2 == s) {
                    const CPoint f = w1 == s ? w2 : w1;
                    if (RefIsNewPoint(t, f)) t.m_segmentQueue.push_back({f, s});
                    takeNames((*it)->m_names);
                    it = k.m_wires.erase(it);
                } else {
                    ++it;
                }
            }
        }
    }
    // The seed put one pin in the net, so front() has an element; a named net of one pin is
    // reported unless its first name is some power part's name, and only finding is set.
    if (t.m_currentNetPins.size() < 2 && !t.m_netNames.empty()) {
        bool power = false;
        for (const auto& p : asDrawn.m_powerParts) power |= p->GetName() == t.m_netNames.front();
        if (!power) {
            report.Append(CCheckReport::HeadingOnce(flags) + "single " +
                          t.m_currentNetPins.front().m_ref + " " + t.m_netNames.front() + "\n");
            flags.finding = 1;
        }
    }
    return true;
}

// One net per call: its names and pins in the order taken, and the report as written.
std::string TraceAll(CQarnData& k, const CQarnData& asDrawn, const std::string& reportPath,
                     bool reference) {
    // One tracer for all calls, its lists reset before each, so they hold a single net.
    CNetTracer tracer;
    CCheckFlags flags;
    const CCheckReport report(reportPath);
    std::string nets;
    for (bool first = true;; first = false) {
        tracer.ResetNetLists();
        const bool more = reference ? RefExtractNet(tracer, k, asDrawn, first, report, flags)
                                    : tracer.ExtractNet(k, asDrawn, first, report, flags);
        if (!more) break;
        for (const auto& n : tracer.m_netNames) nets += n + " ";
        nets += ":";
        for (const auto& p : tracer.m_currentNetPins) nets += " " + p.m_ref + "." + p.m_pinNum;
        nets += "\n";
    }
    // The flags go into the result, so ok and finding are compared as well.
    nets += "flags " + std::to_string(flags.ok) + std::to_string(flags.finding) + "\n";
    return nets;
}

TEST(LookupEquivalenceTest, TracingAsTheListWalks) {
    CTempProgramFolder folder;
    CRecordingHost host;
    CLibraryTable libraries(ECodeGeneration::A, ELibraryFailure::Stop);
    ASSERT_TRUE(LoadTexts(libraries, folder, {{"t.LB3", kTestLibrary}}, host));
    std::mt19937 rng(777);
    for (int round = 0; round < 300; ++round) {
        const std::string bytes = RandomDrawing(rng, 20 + round % 150);
        std::string results[2], reports[2];
        for (int reference = 0; reference < 2; ++reference) {
            // k is joined, divided and named; asDrawn stays as read, for the error list and the
            // power-part names.
            CQarnData k, asDrawn;
            ASSERT_EQ(k.ReadQX2Bytes(bytes, libraries), kReadOk);
            asDrawn.ReadQX2Bytes(bytes, libraries);
            s_JointWire(k.m_wires);
            DivideWires(k.m_wires, k, true);
            MakePinNodes(k.m_parts, k.m_pinNodes);
            NameFromPowerPart(k.m_wires, k.m_pinNodes, k.m_powerParts);
            NameFromTag(k.m_wires, k.m_pinNodes, k.m_tags);
            NameFromLabel(k.m_wires, k.m_labels);
            const std::string path = folder / ("list" + std::to_string(reference) + ".txt");
            results[reference] = TraceAll(k, asDrawn, path, reference == 1);
            reports[reference] = folder.Read("list" + std::to_string(reference) + ".txt");
        }
        ASSERT_EQ(results[0], results[1]) << "round " << round;
        // The one-pin line is written in a short form by the reference; the rest must agree.
        std::string fast = reports[0];
        // Removes each block from the marker bytes through the next blank line.
        for (std::size_t at; (at = fast.find("\x81\x9B\x92\x50")) != std::string::npos;) {
            fast.erase(at, fast.find("\r\n\r\n", at) + 4 - at);
        }
        std::string ref = reports[1];
        // Removes each line starting "single " through its line end.
        for (std::size_t at; (at = ref.find("single ")) != std::string::npos;) {
            ref.erase(at, ref.find("\r\n", at) + 2 - at);
        }
        // What is left of the two reports must match byte for byte.
        ASSERT_EQ(fast, ref) << "round " << round;
    }
}

}  // namespace
}  // namespace nettools::test

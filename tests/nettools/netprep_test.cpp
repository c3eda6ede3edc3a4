/*
 * Tests the steps that prepare a drawing's wires before nets are traced. JoinSpan and s_JointWire
 * merge collinear wires. DivideWires cuts wires at junctions and pins. MakePinNodes lists the part
 * pins. NameFromPowerPart, NameFromTag and NameFromLabel attach names to wires, run in that order
 * as a build would. The helpers Wires, Segs and Names turn segment lists into CQarnWire lists and
 * back, so each case compares plain vectors. DivideTest reads its drawings through CQarnData with
 * the test library loaded in SetUp.
 */
#include "nettools/core/netprep.h"

#include <gtest/gtest.h>

#include "nettools/core/netnaming.h"
#include "testsupport.h"

namespace nettools::test {
namespace {

struct Seg {
    int x1, y1, x2, y2;
    // Defaulted equality lets EXPECT_EQ compare whole vectors of segments.
    friend bool operator==(const Seg&, const Seg&) = default;
};

// Each segment becomes one owned wire, kept in input order with its ends as given.
CObList<CQarnWire> Wires(const std::vector<Seg>& segs) {
    CObList<CQarnWire> wires;
    for (const Seg& s : segs) {
        auto w = std::make_unique<CQarnWire>();
        w->SetEnds({s.x1, s.y1}, {s.x2, s.y2});
        wires.push_back(std::move(w));
    }
    return wires;
}

// Reads P1 before P2 as stored, so the expected values also show which direction a wire runs.
std::vector<Seg> Segs(const CObList<CQarnWire>& wires) {
    std::vector<Seg> out;
    for (const auto& w : wires)
        out.push_back({w->GetP1().x, w->GetP1().y, w->GetP2().x, w->GetP2().y});
    return out;
}

// Joins each wire's names with commas in stored order; a wire without names gives "".
std::vector<std::string> Names(const CObList<CQarnWire>& wires) {
    std::vector<std::string> out;
    for (const auto& w : wires) {
        std::string all;
        for (const auto& n : w->m_names) all += (all.empty() ? "" : ",") + n;
        out.push_back(all);
    }
    return out;
}

// The spans may come in either order. When they touch or overlap, a becomes their sorted union:
// (100, 0) with (90, 150) gives (0, 150). When a gap remains, false is returned and a keeps its
// stored order, as in (60, 100) against 0..50.
TEST(JoinTest, JoinSpan) {
    struct Case {
        int a1, a2, b1, b2;
        bool joins;
        int r1, r2;
    } cases[] = {{0, 50, 50, 100, true, 0, 100},   {0, 50, 60, 100, false, 0, 50},
                 {100, 0, 90, 150, true, 0, 150},  {10, 20, 0, 100, true, 0, 100},
                 {60, 100, 50, 0, false, 60, 100}, {30, 30, 0, 50, true, 0, 50}};
    for (const Case& c : cases) {
        int a1 = c.a1, a2 = c.a2;
        EXPECT_EQ(JoinSpan(a1, a2, c.b1, c.b2), c.joins);
        EXPECT_EQ(a1, c.r1);
        EXPECT_EQ(a2, c.r2);
    }
}

// Only wires on the same axis and line merge, and only when they touch or overlap; merged wires
// come out left to right. The merging repeats until no pair joins. A zero-length wire is absorbed
// by a horizontal wire but kept beside a vertical one, and slanted wires are left alone even when
// identical.
TEST(JoinTest, JointWire) {
    struct Case {
        const char* what;
        std::vector<Seg> in, out;
    } cases[] = {
        {"touching", {{0, 0, 50, 0}, {50, 0, 100, 0}}, {{0, 0, 100, 0}}},
        {"gapped", {{0, 0, 50, 0}, {60, 0, 100, 0}}, {{0, 0, 50, 0}, {60, 0, 100, 0}}},
        {"horizontal and vertical touch",
         {{0, 0, 50, 0}, {50, 0, 50, 80}},
         {{0, 0, 50, 0}, {50, 0, 50, 80}}},
        {"stored right to left", {{100, 0, 0, 0}, {90, 0, 150, 0}}, {{0, 0, 150, 0}}},
        {"three joined only through the third",
         {{0, 0, 10, 0}, {20, 0, 30, 0}, {5, 0, 25, 0}},
         {{0, 0, 30, 0}}},
        {"chain found on a later pass",
         {{40, 5, 40, 9}, {0, 0, 10, 0}, {20, 0, 30, 0}, {10, 0, 20, 0}},
         {{40, 5, 40, 9}, {0, 0, 30, 0}}},
        {"zero length absorbed by a horizontal wire",
         {{0, 0, 50, 0}, {30, 0, 30, 0}},
         {{0, 0, 50, 0}}},
        {"zero length not absorbed by a vertical wire",
         {{30, -50, 30, 50}, {30, 0, 30, 0}},
         {{30, -50, 30, 50}, {30, 0, 30, 0}}},
        {"vertical overlap",
         {{5, 0, 5, 60}, {5, 40, 5, 90}, {6, 0, 6, 10}},
         {{5, 0, 5, 90}, {6, 0, 6, 10}}},
        {"slanted untouched", {{0, 0, 10, 10}, {0, 0, 10, 10}}, {{0, 0, 10, 10}, {0, 0, 10, 10}}},
    };
    for (const Case& c : cases) {
        auto wires = Wires(c.in);
        s_JointWire(wires);
        EXPECT_EQ(Segs(wires), c.out) << c.what;
    }
}

class DivideTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(LoadTexts(libraries, folder, {{"t.LB3", kTestLibrary}}, host));
    }
    void Read(const CDrwBuilder& drw) {
        // Every drawing must parse completely, or the test stops here.
        ASSERT_EQ(data.ReadQX2Bytes(drw.Bytes(), libraries), kReadOk);
    }

    CTempProgramFolder folder;
    CRecordingHost host;
    CLibraryTable libraries{ECodeGeneration::A, ELibraryFailure::Stop};
    CQarnData data;
};

TEST_F(DivideTest, CutsAtJunctionsAndPinsOnly) {
    CDrwBuilder drw;
    // The junction at (50, 0) cuts the wire, while the junction at its end (0, 0) adds nothing.
    drw.Page().Wire(0, 0, 100, 0).Junc(50, 0).Junc(0, 0);
    drw.Wire(0, 100, 200, 100).Wire(100, 50, 100, 150);  // a crossing without a junction
    // R at (60, 300): pins at (30, 300) and (70, 300) on the wire (0, 300)-(100, 300)
    drw.Wire(0, 300, 100, 300).Part({.x = 60, .y = 300, .library = "R", .ref = "R1"});
    // a power pin at (50, 400)
    drw.Wire(0, 400, 100, 400).Part({.x = 60, .y = 390, .library = "VCC"});
    Read(drw);
    // The wires are moved out of data so DivideWires works on a separate list, while data still
    // supplies the junctions and parts.
    auto wires = std::move(data.m_wires);
    DivideWires(wires, data, true);
    // Each cut wire keeps its first piece in place, and the remaining pieces are appended at the
    // end of the list. The R1 wire is split at 30 and 70 into three pieces.
    EXPECT_EQ(Segs(wires), (std::vector<Seg>{{0, 0, 50, 0},
                                             {0, 100, 200, 100},
                                             {100, 50, 100, 150},
                                             {0, 300, 30, 300},
                                             {0, 400, 50, 400},
                                             {50, 0, 100, 0},
                                             {30, 300, 70, 300},
                                             {70, 300, 100, 300},
                                             {50, 400, 100, 400}}));
    // Without the cut at power pins (the Telesis form) the last wire stays whole.
    auto whole = Wires({{0, 400, 100, 400}});
    // With false, power pins cause no cut.
    DivideWires(whole, data, false);
    EXPECT_EQ(Segs(whole), (std::vector<Seg>{{0, 400, 100, 400}}));
}

// One node is made per pin of each part that is not a power part, in part order. The pin number
// stays empty when the library gives none for that pin or the placed block does not exist.
TEST_F(DivideTest, PinNodes) {
    CDrwBuilder drw;
    drw.Page().Part({.x = 60, .y = 300, .library = "NOPIN", .ref = "U1"});
    drw.Part({.x = 10, .y = 10, .library = "GND"});
    drw.Part({.x = 200, .y = 300, .library = "R", .ref = "R1", .block = 1});
    Read(drw);
    MakePinNodes(data.m_parts, data.m_pinNodes);
    ASSERT_EQ(data.m_pinNodes.size(), 4u);  // the power part has none
    std::vector<std::string> got;
    for (const auto& n : data.m_pinNodes) {
        got.push_back(n->m_ref + "/" + n->m_pinNum + "@" + std::to_string(n->m_pos.x) + "," +
                      std::to_string(n->m_pos.y));
        EXPECT_TRUE(n->m_names.empty());
    }
    // NOPIN is 1 x 2 grid (11 x 21): left pins at y = 300 - 20 + 10 and + 20.
    // R1 is placed in block 1, which R (one block) does not have: no numbers.
    EXPECT_EQ(
        got, (std::vector<std::string>{"U1/1@40,290", "U1/@40,300", "R1/@170,300", "R1/@210,300"}));
}

// Power parts name wires that pass through or end at their pin, and a GND with an empty name uses
// the entry name. A tag names only wires ending at one of its nodes, and it names the pin node
// there. A label names wires ending at its point, once per copy, while the vertical label and the
// empty one add nothing. Wire 2 and wire 7, which stops at 499, stay unnamed.
TEST_F(DivideTest, NamingRules) {
    CDrwBuilder drw;
    drw.Page();
    drw.Wire(0, 0, 0, 90);       // 0: the VCC pin at (0, 40) is in its middle
    drw.Wire(0, 100, 40, 100);   // 1: ends at the GND pin
    drw.Wire(5, 0, 5, 100);      // 2: passes beside the pins
    drw.Wire(200, 0, 240, 0);    // 3: ends at tag node 0
    drw.Wire(280, 0, 340, 0);    // 4: the tag's other node (300, 0) is in its middle
    drw.Wire(0, 500, 30, 500);   // 5: labels at (30, 500)
    drw.Wire(30, 500, 60, 500);  // 6
    drw.Wire(30, 450, 30, 499);  // 7: vertical, below the label point
    drw.Part({.x = 10, .y = 30, .library = "VCC", .name = "VCC"});  // pin (0, 40)
    drw.Part({.x = 10, .y = 90, .library = "GND", .name = ""});     // pin (0, 100): entry name
    drw.Tag(200, 0, std::string(10, 'S'));                          // nodes (200, 0) and (300, 0)
    drw.Tag(220, 0, "");
    drw.Label(30, 500, "A").Label(30, 500, "A").Label(30, 500, "V", true).Label(31, 500, "");
    drw.Part({.x = 30, .y = 100, .library = "CONN", .ref = "J1"});  // pin at (10, 100)
    drw.Part({.x = 220, .y = 0, .library = "CONN", .ref = "J2"});   // pin at (200, 0)
    Read(drw);
    MakePinNodes(data.m_parts, data.m_pinNodes);
    NameFromPowerPart(data.m_wires, data.m_pinNodes, data.m_powerParts);
    NameFromTag(data.m_wires, data.m_pinNodes, data.m_tags);
    NameFromLabel(data.m_wires, data.m_labels);
    EXPECT_EQ(Names(data.m_wires),
              (std::vector<std::string>{"VCC", "GND", "", "SSSSSSSSSS", "", "A,A", "A,A", ""}));
    // Only J1 and J2 produce nodes. J2's pin sits on the tag node and takes its name; J1's pin
    // lies in wire 1's middle and gets none.
    ASSERT_EQ(data.m_pinNodes.size(), 2u);
    EXPECT_TRUE(data.m_pinNodes.front()->m_names.empty());
    EXPECT_EQ(data.m_pinNodes.back()->m_names, std::vector<std::string>{"SSSSSSSSSS"});
}

// A style 1 label at the vertical wire's end names it, while the horizontal wire stays unnamed.
TEST(NamingTest, VerticalLabelsNameVerticalWires) {
    auto wires = Wires({{30, 0, 30, 60}, {0, 30, 60, 30}});
    CObList<CQarnLabel> labels;
    auto label = std::make_unique<CQarnLabel>();
    label->SetP1({30, 60});
    label->SetStyle(1);
    label->m_text = "CLK";
    labels.push_back(std::move(label));
    NameFromLabel(wires, labels);
    EXPECT_EQ(Names(wires), (std::vector<std::string>{"CLK", ""}));
}

}  // namespace
}  // namespace nettools::test

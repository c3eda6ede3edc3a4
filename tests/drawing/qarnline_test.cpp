// The object base's geometry helpers and the line base's behaviour shared by wire, bus,
// dashed and solid lines.
#include <gtest/gtest.h>

#include "drawing/qarnbus.h"
#include "drawing/qarnwire.h"

namespace {

// A wire with its ends exactly as given, unordered as after MirrorAt.
struct CRawWire : CQarnWire {
    CRawWire(CPoint a, CPoint b) {
        m_ptP1 = a;
        m_ptP2 = b;
    }
};

CQarnWire MakeWire(CPoint a, CPoint b, int status = 0) {
    CQarnWire w;
    w.SetP1(a);
    w.SetP2(b);
    w.SetStatus(status);
    return w;
}

TEST(ObjBase, OutCodeTreatsEdgesAsInside) {
    const CRect r{10, 10, 20, 20};
    struct Case {
        CPoint p;
        int code;
    } cases[] = {
        {{5, 15}, 1}, {{25, 15}, 4},  {{15, 5}, 2},  {{15, 25}, 8},
        {{5, 5}, 3},  {{25, 25}, 12}, {{10, 20}, 0}, {{20, 10}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CQarnObj::OutCode(c.p, r), c.code) << c.p.x << "," << c.p.y;
}

TEST(ObjBase, HitWeightIsLargestAtTheCentreAndZeroOnTheEdge) {
    struct Case {
        CRect r;
        CPoint p;
        int weight;
    } cases[] = {
        {{0, 0, 20, 20}, {10, 10}, 65},
        {{0, 0, 20, 20}, {0, 10}, 0},   // on the left edge
        {{0, 0, 20, 20}, {20, 20}, 0},  // on the corner
        {{0, 0, 20, 20}, {5, 10}, 33},  // 5 × 16 / 20 = 4, 4 × 8 + 1
        {{0, 0, 20, 20}, {30, 10}, 0},  // outside
        // Far-apart edges: the products need more than 32 bits.
        {{-1000000000, -1000000000, 1000000000, 1000000000}, {0, 0}, 65},
    };
    for (const Case& c : cases) EXPECT_EQ(CQarnObj::HitWeight(c.p, c.r), c.weight);
}

TEST(ObjBase, IsCrossAreaCountsTouchingEdges) {
    const CRect a{0, 0, 10, 10};
    EXPECT_TRUE(CQarnObj::IsCrossArea(a, {10, 10, 20, 20}));  // corner to corner
    EXPECT_TRUE(CQarnObj::IsCrossArea({10, 10, 20, 20}, a));
    EXPECT_TRUE(CQarnObj::IsCrossArea(a, {2, 2, 3, 3}));  // inside
    EXPECT_TRUE(CQarnObj::IsCrossArea({2, 2, 3, 3}, a));
    EXPECT_FALSE(CQarnObj::IsCrossArea(a, {11, 0, 20, 10}));
    EXPECT_FALSE(CQarnObj::IsCrossArea(a, {0, -10, 10, -1}));
}

TEST(ObjBase, SetLayerKeepsTheLayerForValuesOutsideZeroToTwentyNine) {
    CQarnWire w;
    w.SetLayer(29);
    EXPECT_EQ(w.GetLayer(), 29);
    w.SetLayer(30);
    EXPECT_EQ(w.GetLayer(), 29);
    w.SetLayer(-1);
    EXPECT_EQ(w.GetLayer(), 29);
    w.SetLayer(0);
    EXPECT_EQ(w.GetLayer(), 0);
}

TEST(LineBase, MoveMovesThePickedEndsAndKeepsThePickOnItsEnd) {
    struct Case {
        CPoint a, b;
        int status;
        CSize d;
        CPoint a2, b2;
        int status2;
    } cases[] = {
        // Second end passes the first: x swapped, the pick moves to the first end.
        {{0, 0}, {100, 0}, 0x60000, {-150, 0}, {-50, 0}, {0, 0}, 0x50000},
        // The same on a vertical line.
        {{0, 0}, {0, 100}, 0x60000, {0, -150}, {0, -50}, {0, 0}, 0x50000},
        {{0, 0}, {100, 0}, 0x50000, {150, 0}, {100, 0}, {150, 0}, 0x60000},
        // No swap: the pick stays.
        {{0, 0}, {100, 0}, 0x50000, {10, 0}, {10, 0}, {100, 0}, 0x50000},
        // A picked end moved off the axis makes a diagonal line: order kept.
        {{0, 0}, {100, 0}, 0x60000, {-150, 10}, {0, 0}, {-50, 10}, 0x60000},
        // Both or neither picked: the whole line moves.
        {{0, 0}, {100, 0}, 0x70000, {5, 5}, {5, 5}, {105, 5}, 0x70000},
        {{0, 0}, {100, 0}, 0x40000, {5, 5}, {5, 5}, {105, 5}, 0x40000},
        {{0, 0}, {100, 0}, 0, {-5, 0}, {-5, 0}, {95, 0}, 0},
    };
    for (const Case& c : cases) {
        CQarnWire w = MakeWire(c.a, c.b, c.status);
        EXPECT_TRUE(w.Move(c.d));
        EXPECT_EQ(w.GetP1(), c.a2);
        EXPECT_EQ(w.GetP2(), c.b2);
        EXPECT_EQ(w.GetStatus(), c.status2);
    }
}

TEST(LineBase, SetP2NormalisesWithoutTouchingThePicks) {
    CQarnWire w = MakeWire({50, 10}, {60, 10}, 0x60000);
    w.SetP2({20, 10});
    EXPECT_EQ(w.GetP1(), (CPoint{20, 10}));
    EXPECT_EQ(w.GetP2(), (CPoint{50, 10}));
    EXPECT_EQ(w.GetStatus(), 0x60000);
    w.SetP2({20, 0});  // vertical, second end above
    EXPECT_EQ(w.GetP1(), (CPoint{20, 0}));
    EXPECT_EQ(w.GetP2(), (CPoint{20, 10}));
    w.SetP2({0, 0});  // horizontal again, second end left of the first
    EXPECT_EQ(w.GetP1(), (CPoint{0, 0}));
    EXPECT_EQ(w.GetP2(), (CPoint{20, 0}));
    EXPECT_EQ(w.GetStatus(), 0x60000);
}

TEST(LineBase, RefPointAndAreaFollowASinglePickedEnd) {
    struct Case {
        int status;
        CPoint ref;
        CRect area;
    } cases[] = {
        {0, {10, 5}, {8, 3, 52, 42}},
        {0x70000, {10, 5}, {8, 3, 52, 42}},
        {0x50000, {50, 5}, {48, 3, 52, 7}},
        {0x60000, {10, 40}, {8, 38, 12, 42}},
    };
    for (const Case& c : cases) {
        const CQarnWire w = MakeWire({50, 5}, {10, 40}, c.status);
        EXPECT_EQ(w.GetRefPoint(), c.ref) << std::hex << c.status;
        EXPECT_EQ(w.GetArea(), c.area) << std::hex << c.status;
    }
}

TEST(LineBase, TestRectCodes) {
    const CRect r{10, 10, 20, 20};
    struct Case {
        CPoint a, b;
        int code;
    } cases[] = {
        {{12, 12}, {18, 18}, 0x70000},
        {{12, 12}, {20, 20}, 0x70000},  // an end on the corner counts as inside
        {{12, 15}, {40, 15}, 0x50000},
        {{0, 15}, {15, 15}, 0x60000},
        {{0, 15}, {40, 15}, 0x40000},  // left to right
        {{15, 0}, {15, 40}, 0x40000},  // above to below
        {{0, 5}, {25, 30}, 0x40000},   // diagonal through the rect
        {{0, 5}, {15, 40}, 0},         // diagonal passing below the bottom-left corner
        {{0, 15}, {15, 0}, 0},         // diagonal passing outside the top-left corner
        {{0, 0}, {40, 5}, 0},          // both above the top edge
        {{25, 0}, {40, 40}, 0},        // both right of the right edge
        // Crossing point of far-apart ends: (100000 × 200000) needs 64 bits.
        {{-100000, -99995}, {100000, 100005}, 0x40000},
        {{-100000, -99975}, {100000, 100025}, 0},  // the same line shifted 20 down: misses
    };
    for (const Case& c : cases) {
        const CQarnWire w = MakeWire(c.a, c.b);
        EXPECT_EQ(w.TestRect(r), c.code) << c.a.x << "," << c.a.y << " - " << c.b.x << "," << c.b.y;
    }
}

TEST(LineBase, HitTestRectIsCoarseAndHitTestUsesAFiveByFiveBox) {
    // The diagonal that misses the rect still counts as overlapping it.
    const CQarnWire diag = MakeWire({0, 15}, {15, 0});
    EXPECT_EQ(diag.TestRect({10, 10, 20, 20}), 0);
    EXPECT_EQ(diag.HitTestRect({10, 10, 20, 20}, 0), 0xFF000000u);
    EXPECT_EQ(MakeWire({0, 0}, {40, 5}).HitTestRect({10, 10, 20, 20}, 0), 0u);

    const CQarnWire w = MakeWire({0, 0}, {100, 0});
    EXPECT_EQ(w.HitTest({50, 2}, 1), 0x1000000);  // weight 0
    EXPECT_EQ(w.HitTest({50, 3}, 1), 0);
    EXPECT_EQ(w.HitTest({102, -2}, 1), 0x1000000);
    // Area mode: inside the line's area grown by 2.
    EXPECT_EQ(w.HitTest({-2, 2}, 2), 0x1000000);
    EXPECT_EQ(w.HitTest({-3, 0}, 2), 0);
    CRect body{1, 2, 3, 4}, name = body, ref = body;
    EXPECT_EQ(w.HitTestArea(body, name, ref, {50, 1}, 1, 1, 3), 0x1000000);
    EXPECT_EQ(body, (CRect{1, 2, 3, 4}));  // the rects are left untouched
}

TEST(LineBase, ValidityMirrorAndCopy) {
    EXPECT_FALSE(MakeWire({5, 5}, {5, 5}).IsValid());
    EXPECT_TRUE(MakeWire({5, 5}, {5, 6}).IsValid());

    CQarnWire w = MakeWire({80, 50}, {90, 50});
    w.MirrorAt(100);  // no reordering
    EXPECT_EQ(w.GetP1(), (CPoint{120, 50}));
    EXPECT_EQ(w.GetP2(), (CPoint{110, 50}));

    CQarnBus bus;
    bus.SetP1({1, 2});
    bus.SetP2({3, 4});
    bus.SetStatus(0x50000);
    bus.SetLevel(7);
    bus.SetLayer(12);
    bus.SetStyle(0);
    std::unique_ptr<CQarnObj> copy = bus.Duplicate();
    ASSERT_TRUE(copy);
    EXPECT_NE(dynamic_cast<CQarnBus*>(copy.get()), nullptr);
    EXPECT_EQ(copy->GetP1(), (CPoint{1, 2}));
    EXPECT_EQ(copy->GetP2(), (CPoint{3, 4}));
    EXPECT_EQ(copy->GetStatus(), 0x50000);
    EXPECT_EQ(copy->GetLevel(), 7);
    EXPECT_EQ(copy->GetLayer(), 12);
    EXPECT_EQ(copy->GetType(), QARN_BUS);
    EXPECT_EQ(copy->GetEditCaps(), 0);
}

TEST(Wire, DivideAt) {
    struct Case {
        CPoint a, b, at;
        bool divided;
        CPoint a2, b2;  // this wire afterwards
        CPoint na, nb;  // the new wire
    } cases[] = {
        {{30, 10}, {10, 10}, {20, 10}, true, {10, 10}, {20, 10}, {20, 10}, {30, 10}},
        {{30, 10}, {10, 10}, {10, 10}, false, {10, 10}, {30, 10}, {}, {}},
        {{30, 10}, {10, 10}, {30, 10}, false, {10, 10}, {30, 10}, {}, {}},
        {{5, 40}, {5, 0}, {5, 15}, true, {5, 0}, {5, 15}, {5, 15}, {5, 40}},
        {{0, 0}, {40, 40}, {20, 20}, false, {0, 0}, {40, 40}, {}, {}},  // slanted
        // Off the line: not ordered either.
        {{30, 10}, {10, 10}, {20, 11}, false, {30, 10}, {10, 10}, {}, {}},
    };
    for (const Case& c : cases) {
        CRawWire w(c.a, c.b);
        w.SetLayer(4);
        w.SetStatus(0x40000);
        std::unique_ptr<CQarnWire> far = w.DivideAt(c.at);
        EXPECT_EQ(far != nullptr, c.divided);
        EXPECT_EQ(w.GetP1(), c.a2);
        EXPECT_EQ(w.GetP2(), c.b2);
        if (far) {
            EXPECT_EQ(far->GetP1(), c.na);
            EXPECT_EQ(far->GetP2(), c.nb);
            EXPECT_EQ(far->GetLayer(), 4);
            EXPECT_EQ(far->GetStatus(), 0);
        }
    }
}

}  // namespace

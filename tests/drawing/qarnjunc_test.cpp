/*
 * Tests a junction dot built at one point by JuncAt: its area, hit and rectangle tests, mirroring,
 * and a duplicate that carries every field.
 */
#include "drawing/qarnjunc.h"

#include <gtest/gtest.h>

namespace {

CQarnJunc JuncAt(CPoint p) {
    CQarnJunc j;
    j.SetP1(p);
    return j;
}

TEST(Junction, AreaTestsAndHitsCoverTheFiveByFiveDot) {
    const CQarnJunc j = JuncAt({100, 100});
    // The area spans two units on each side of the point: (100, 100) gives 98 to 102.
    EXPECT_EQ(j.GetArea(), (CRect{98, 98, 102, 102}));
    EXPECT_EQ(j.GetRefPoint(), (CPoint{100, 100}));
    // The corner (102, 98) still hits; one unit beyond the edge, at x = 103, misses.
    EXPECT_EQ(j.HitTest({102, 98}, 1), 0x100007F);
    EXPECT_EQ(j.HitTest({103, 100}, 1), 0);
    EXPECT_EQ(j.HitTest({100, 100}, 2), 0x100007F);
    EXPECT_EQ(j.TestRect({102, 102, 120, 120}), 0x70000);  // touching its corner
    EXPECT_EQ(j.TestRect({103, 90, 120, 120}), 0);
    EXPECT_EQ(j.HitTestRect({102, 102, 120, 120}, 0), 0xFF000000u);
    EXPECT_EQ(j.HitTestRect({103, 90, 120, 120}, 0), 0u);
    EXPECT_EQ(j.GetEditCaps(), 0);
    EXPECT_EQ(j.GetNodeCount(), 0);
    EXPECT_TRUE(j.IsValid());
}

TEST(Junction, MirrorMovesAndCopyKeepsEveryField) {
    CQarnJunc j = JuncAt({80, 50});
    j.Rotate();
    j.Mirror();
    EXPECT_EQ(j.GetP1(), (CPoint{80, 50}));  // no effect
    // Mirroring about x = 100 reflects the point: 2 × 100 − 80 = 120.
    j.MirrorAt(100);
    EXPECT_EQ(j.GetP1(), (CPoint{120, 50}));
    j.SetStatus(0x40000);
    j.SetLevel(3);
    j.SetLayer(5);
    std::unique_ptr<CQarnObj> copy = j.Duplicate();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetType(), QARN_JUNC);
    EXPECT_EQ(copy->GetP1(), (CPoint{120, 50}));
    EXPECT_EQ(copy->GetStatus(), 0x40000);
    EXPECT_EQ(copy->GetLevel(), 3);
    EXPECT_EQ(copy->GetLayer(), 5);
}

}  // namespace

#include "drawing/geometry.h"

#include <gtest/gtest.h>

namespace {

TEST(Geometry, MakeRectFromPointsTakesThePointsInAnyOrder) {
    struct Case {
        CPoint a, b;
        CRect expected;
    } cases[] = {
        {{10, 20}, {50, 80}, {10, 20, 50, 80}},
        {{50, 80}, {10, 20}, {10, 20, 50, 80}},  // second point above and left of the first
        {{50, 20}, {10, 80}, {10, 20, 50, 80}},  // crossed corners
        {{-5, 7}, {-5, 7}, {-5, 7, -5, 7}},      // equal points: empty rectangle at the point
    };
    for (const Case& c : cases) {
        CRect out{1, 1, 1, 1};
        CRect& r = MakeRectFromPoints(c.a, c.b, out);
        EXPECT_EQ(&r, &out);
        EXPECT_EQ(out, c.expected);
    }
    CRect empty;
    EXPECT_TRUE(MakeRectFromPoints({3, 4}, {3, 4}, empty).IsRectEmpty());
}

TEST(Geometry, IsRectInRectCountsBordersAsInside) {
    const CRect outer{100, 200, 300, 400};
    struct Case {
        CRect inner;
        bool inside;
    } cases[] = {
        {outer, true},
        {{100, 250, 150, 300}, true},  // touches the left border from inside
        {{250, 350, 300, 400}, true},  // touches right and bottom
        {{150, 250, 150, 250}, true},  // a point
        {{99, 250, 150, 300}, false},  // one unit out on each side in turn
        {{150, 199, 200, 300}, false},
        {{150, 250, 301, 300}, false},
        {{150, 250, 200, 401}, false},
        {{50, 150, 350, 450}, false},  // encloses the outer one
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsRectInRect(outer, c.inner), c.inside)
            << c.inner.left << "," << c.inner.top << "," << c.inner.right << "," << c.inner.bottom;
}

TEST(Geometry, NormalizeRectSwapsOnlyReversedSides) {
    struct Case {
        CRect in, expected;
    } cases[] = {
        {{1, 2, 3, 4}, {1, 2, 3, 4}},  // already normal
        {{3, 4, 1, 2}, {1, 2, 3, 4}}, {{3, 2, 1, 4}, {1, 2, 3, 4}},
        {{1, 4, 3, 2}, {1, 2, 3, 4}}, {{5, 5, 5, 5}, {5, 5, 5, 5}},  // equal values stay
    };
    for (Case c : cases) {
        NormalizeRect(c.in);
        EXPECT_EQ(c.in, c.expected);
    }
}

TEST(Geometry, PointTestLeavesRightAndBottomOutside) {
    CRect r{0, 0, 10, 5};
    EXPECT_TRUE(r.PtInRect({0, 0}));
    EXPECT_TRUE(r.PtInRect({9, 4}));
    EXPECT_FALSE(r.PtInRect({10, 4}));
    EXPECT_FALSE(r.PtInRect({9, 5}));
    EXPECT_EQ(r.Width(), 10);
    EXPECT_EQ(r.Height(), 5);
}

}  // namespace

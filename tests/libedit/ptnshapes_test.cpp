// The dots of the pattern editor's lines and ellipses.
#include "libedit/ptnshapes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

using libedit::EllipsePoints;
using libedit::LinePoints;
using platform::raster::Point;

namespace {

using Dots = std::set<std::pair<int, int>>;

Dots AsSet(const std::vector<Point>& points) {
    Dots out;
    for (const Point& p : points) out.insert({p.x, p.y});
    return out;
}

TEST(PatternShapes, Lines) {
    struct Case {
        Point p1, p2;
        std::vector<std::pair<int, int>> dots;  // in drawing order
    };
    const Case cases[] = {
        // Rounded to the nearest dot along the longer axis.
        {{0, 0}, {3, 1}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        // The same line drawn backwards rounds the other way at the half.
        {{3, 1}, {0, 0}, {{3, 1}, {2, 1}, {1, 0}, {0, 0}}},
        {{0, 0}, {1, 3}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
        // Halves round away from the starting dot: backwards is not the forward line reversed.
        {{0, 0}, {2, 4}, {{0, 0}, {1, 1}, {1, 2}, {2, 3}, {2, 4}}},
        {{2, 4}, {0, 0}, {{2, 4}, {1, 3}, {1, 2}, {0, 1}, {0, 0}}},
        {{5, 5}, {5, 5}, {{5, 5}}},
        {{1, 2}, {4, 2}, {{1, 2}, {2, 2}, {3, 2}, {4, 2}}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<int, int>> got;
        for (const Point& p : LinePoints(c.p1, c.p2)) got.push_back({p.x, p.y});
        EXPECT_EQ(got, c.dots) << c.p1.x << "," << c.p1.y << " " << c.p2.x << "," << c.p2.y;
    }
}

TEST(PatternShapes, EllipsesStayInTheirBox) {
    // The box (0, 0)-(4, 2): centre (2, 1), half-axes 2 and 1, radius 2 from the table (two
    // steps with x = 2): the eight dots of a flat ring.
    EXPECT_EQ(AsSet(EllipsePoints({0, 0}, {4, 2})),
              (Dots{{0, 1}, {4, 1}, {2, 0}, {2, 2}, {1, 0}, {3, 0}, {1, 2}, {3, 2}}));
    // Corners in any order give the same dots; a box of one dot is that dot.
    EXPECT_EQ(AsSet(EllipsePoints({4, 2}, {0, 0})), AsSet(EllipsePoints({0, 0}, {4, 2})));
    EXPECT_EQ(AsSet(EllipsePoints({7, 3}, {7, 3})), (Dots{{7, 3}}));
    // An even-sized box (3 x 3 dots wide: 0..3) reaches both of its edges.
    const Dots four = AsSet(EllipsePoints({0, 0}, {3, 3}));
    for (const auto& [x, y] : four) {
        EXPECT_GE(x, 0);
        EXPECT_LE(x, 3);
        EXPECT_GE(y, 0);
        EXPECT_LE(y, 3);
    }
    EXPECT_TRUE(four.count({0, 1}) && four.count({3, 1}) && four.count({1, 0}) &&
                four.count({1, 3}));
}

// Circles and ellipses of radius 3 to 7 take their octant from the small-circle table (x for
// y = 0, 1, 2 ...: r 3: 3 3 2; r 4: 4 4 4 3; r 5: 5 5 5 4; r 6: 6 6 6 5 4; r 7: 7 7 7 6 5),
// mirrored into the eight octants round the box's centre and scaled on the shorter axis.
TEST(PatternShapes, SmallCirclesFollowTheirTable) {
    struct Case {
        Point p2;  // the box runs from (0, 0)
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {{6, 6}, {"..###..", ".#...#.", "#.....#", "#.....#", "#.....#", ".#...#.", "..###.."}},
        {{8, 8},
         {"..#####..", ".#.....#.", "#.......#", "#.......#", "#.......#", "#.......#", "#.......#",
          ".#.....#.", "..#####.."}},
        {{10, 10},
         {"...#####...", "..#.....#..", ".#.......#.", "#.........#", "#.........#", "#.........#",
          "#.........#", "#.........#", ".#.......#.", "..#.....#..", "...#####..."}},
        {{12, 12},
         {"....#####....", "...#.....#...", "..#.......#..", ".#.........#.", "#...........#",
          "#...........#", "#...........#", "#...........#", "#...........#", ".#.........#.",
          "..#.......#..", "...#.....#...", "....#####...."}},
        {{14, 14},
         {".....#####.....", "....#.....#....", "...#.......#...", "..#.........#..",
          ".#...........#.", "#.............#", "#.............#", "#.............#",
          "#.............#", "#.............#", ".#...........#.", "..#.........#..",
          "...#.......#...", "....#.....#....", ".....#####....."}},
        // Radius 5 squeezed to half-axes 5 and 2: y scaled by 2/5, truncated.
        {{10, 4}, {"...#####...", ".##.....##.", "#.........#", ".##.....##.", "...#####..."}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> rows(c.p2.y + 1, std::string(c.p2.x + 1, '.'));
        for (const Point& p : EllipsePoints({0, 0}, c.p2)) {
            ASSERT_TRUE(p.x >= 0 && p.x <= c.p2.x && p.y >= 0 && p.y <= c.p2.y)
                << p.x << "," << p.y;
            rows[p.y][p.x] = '#';
        }
        EXPECT_EQ(rows, c.rows) << "box to " << c.p2.x << "," << c.p2.y;
    }
}

TEST(PatternShapes, NoLengthLimit) {
    // A line across a pattern 201 dots wide has a dot in every column.
    const auto line = LinePoints({0, 0}, {200, 10});
    ASSERT_EQ(line.size(), 201u);
    EXPECT_EQ(line.back(), (Point{200, 10}));
    // A tall ellipse (radius 500) reaches every row of its box and stays inside it.
    const Dots ring = AsSet(EllipsePoints({0, 0}, {200, 1000}));
    std::set<int> rows;
    for (const auto& [x, y] : ring) {
        rows.insert(y);
        EXPECT_TRUE(x >= 0 && x <= 200 && y >= 0 && y <= 1000) << x << "," << y;
    }
    EXPECT_EQ(rows.size(), 1001u);
}

}  // namespace

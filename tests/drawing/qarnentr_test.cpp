/*
 * Checks entry objects, which are drawn as a slant whose reference point and area follow the
 * style. Each test builds its entry through EntryAt and then checks one thing: the geometry, how
 * Rotate, Mirror and MirrorAt flip the slant, the rect and point hit tests, or that Duplicate
 * keeps every field.
 */
#include "drawing/qarnentr.h"

#include <gtest/gtest.h>

namespace {

// Builds a fresh entry for each case, so no state carries over from one check to the next.
CQarnEntry EntryAt(CPoint p, int style) {
    CQarnEntry e;
    e.SetP1(p);
    e.SetStyle(style);
    return e;
}

TEST(Entry, BoxAndAreaFollowTheSlant) {
    struct Case {
        int style;
        CPoint ref;
        CRect area;
    } cases[] = {
        {0, {50, 90}, {48, 88, 62, 102}}, {2, {50, 90}, {48, 88, 62, 102}},
        {1, {40, 90}, {38, 88, 52, 102}}, {3, {40, 90}, {38, 88, 52, 102}},
        {7, {40, 90}, {38, 88, 52, 102}},  // outside 0..3: slants like 3
    };
    // From (50, 100), styles 0 and 2 put the reference point 10 above, at (50, 90), and styles 1
    // and 3 also 10 to the left, at (40, 90). The area runs from 2 before to 12 past the reference
    // point on both axes.
    for (const Case& c : cases) {
        const CQarnEntry e = EntryAt({50, 100}, c.style);
        EXPECT_EQ(e.GetRefPoint(), c.ref) << c.style;
        EXPECT_EQ(e.GetArea(), c.area) << c.style;
    }
    EXPECT_EQ(EntryAt({0, 0}, 0).GetEditCaps(), 0x60000);
}

TEST(Entry, RotateAndMirrorFlipTheSlantInsideItsBox) {
    struct Case {
        int style;
        CPoint p;
        int style2;
        CPoint p2;
    } cases[] = {
        {0, {50, 100}, 1, {60, 100}}, {1, {60, 100}, 0, {50, 100}}, {2, {50, 100}, 3, {60, 100}},
        {3, {60, 100}, 2, {50, 100}}, {9, {60, 100}, 2, {50, 100}},
    };
    // Rotate and Mirror agree: the style swaps within the pairs 0/1 and 2/3 and the point moves 10
    // along x. For example, style 0 at (50, 100) becomes style 1 at (60, 100).
    for (const Case& c : cases) {
        CQarnEntry r = EntryAt(c.p, c.style);
        const CRect box = r.GetArea();
        r.Rotate();
        EXPECT_EQ(r.GetStyle(), c.style2);
        EXPECT_EQ(r.GetP1(), c.p2);
        EXPECT_EQ(r.GetArea(), box);  // area and reference point stay
        CQarnEntry m = EntryAt(c.p, c.style);
        m.Mirror();
        EXPECT_EQ(m.GetStyle(), c.style2);
        EXPECT_EQ(m.GetP1(), c.p2);
    }
    // Rotating the style-0 entry at (50, 100) twice restores it.
    CQarnEntry e = EntryAt({50, 100}, 0);
    e.Rotate();
    e.Rotate();
    EXPECT_EQ(e.GetStyle(), 0);
    EXPECT_EQ(e.GetP1(), (CPoint{50, 100}));
}

TEST(Entry, MirrorAtSwapsTheStyleAboutTheAxis) {
    struct Case {
        int style, style2;
    } cases[] = {{0, 1}, {1, 0}, {2, 3}, {3, 2}, {6, 6}};
    for (const Case& c : cases) {
        CQarnEntry e = EntryAt({80, 50}, c.style);
        // Reflects x about 100, so 80 becomes 2 × 100 − 80 = 120; style 6 keeps its value.
        e.MirrorAt(100);
        EXPECT_EQ(e.GetP1(), (CPoint{120, 50}));
        EXPECT_EQ(e.GetStyle(), c.style2);
    }
}

TEST(Entry, RectTestsUseTheSlantItselfAndTheWholeEntry) {
    // Style 0 at (50, 100): slant from (60, 90) to (50, 100).
    const CQarnEntry e = EntryAt({50, 100}, 0);
    EXPECT_EQ(e.TestRect({54, 94, 56, 96}), 0x70000);  // on the slant: whole entry
    EXPECT_EQ(e.TestRect({58, 80, 70, 91}), 0x70000);  // only the upper end inside
    // A rect that meets only the grown area, not the slant.
    EXPECT_EQ(e.TestRect({48, 88, 52, 92}), 0);
    // HitTestRect gives 0xFF000000 for a rect that meets only the area, where TestRect gave 0; a
    // rect starting at x 63 lies past the area's right edge of 62 and gives 0.
    EXPECT_EQ(e.HitTestRect({48, 88, 52, 92}, 0), 0xFF000000u);
    EXPECT_EQ(e.HitTestRect({63, 88, 70, 92}, 0), 0u);
    // Point hits: a 5 × 5 box on the slant, or the area in area mode.
    EXPECT_EQ(e.HitTest({57, 95}, 1), 0x1000000);
    EXPECT_EQ(e.HitTest({49, 89}, 1), 0);
    EXPECT_EQ(e.HitTest({49, 89}, 2), 0x1000000);
}

TEST(Entry, CopyKeepsEveryField) {
    CQarnEntry e = EntryAt({10, 20}, 3);
    // Non-zero status, level and layer, so that each one shows up in the copy.
    e.SetStatus(0x70000);
    e.SetLevel(2);
    e.SetLayer(9);
    std::unique_ptr<CQarnObj> copy = e.Duplicate();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetType(), QARN_ENTRY);
    EXPECT_EQ(copy->GetStyle(), 3);
    EXPECT_EQ(copy->GetP1(), (CPoint{10, 20}));
    EXPECT_EQ(copy->GetStatus(), 0x70000);
    EXPECT_EQ(copy->GetLevel(), 2);
    EXPECT_EQ(copy->GetLayer(), 9);
}

}  // namespace

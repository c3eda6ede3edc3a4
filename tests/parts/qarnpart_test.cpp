// The placed part's geometry: body, area, pin ends, hit tests, rotation, mirroring, copying.
// Library sizes are grid units; a part is 10 x size + 1 drawing units.
#include "parts/qarnpart.h"

#include <gtest/gtest.h>

#include "drawing/editorglobals.h"
#include "partfolder.h"

namespace {

using PartGeometryTest = PartFolderTest;

TEST_F(PartGeometryTest, BodyAreaAndReferencePoint) {
    struct Case {
        const char* entry;
        CRect body, area;
    } cases[] = {
        // No pins: the area is the body, the reference point its top-left corner.
        {"NOPIN", {70, 180, 100, 200}, {70, 180, 100, 200}},
        {"LEFT", {70, 180, 100, 200}, {60, 180, 100, 200}},
        {"HALF", {60, 170, 100, 200}, {50, 160, 110, 200}},
    };
    for (const Case& c : cases) {
        auto part = MakePart(c.entry, {100, 200});
        EXPECT_EQ(part->GetBodyRect(), c.body) << c.entry;
        EXPECT_EQ(part->GetArea(), c.area) << c.entry;
        EXPECT_EQ(part->GetRefPoint(), c.area.TopLeft()) << c.entry;
        EXPECT_TRUE(part->IsValid());
        EXPECT_EQ(part->TestRect({100, 200, 120, 220}), 0x70000) << c.entry;  // corner touches
        EXPECT_EQ(part->TestRect({101, 150, 120, 220}), 0) << c.entry;
    }
    EXPECT_FALSE(CQarnPart().IsValid());
    EXPECT_EQ(CQarnPart().GetNodeCount(), 0);
}

// Binding a stored part: LEFT is 3 x 2 grid units with one pin on the left.
TEST_F(PartGeometryTest, StoredDirectionTurnsSizeAndPinSides) {
    struct Case {
        int direction;
        bool mirrored;
        CSize size;
        int sides;
    } cases[] = {
        {0, false, {31, 21}, 1}, {0, true, {31, 21}, 4},  {1, false, {21, 31}, 2},
        {1, true, {21, 31}, 2},  {2, false, {31, 21}, 4}, {2, true, {31, 21}, 1},
        {3, false, {21, 31}, 8}, {3, true, {21, 31}, 8},
    };
    for (const Case& c : cases) {
        auto part = MakePart("LEFT", {100, 100}, c.direction, c.mirrored);
        EXPECT_EQ(part->GetBodySize(), c.size) << c.direction << c.mirrored;
        EXPECT_EQ(part->GetPinSides(), c.sides) << c.direction << c.mirrored;
    }
}

// HALF: 41 x 31, half pitch; pins left at 3, top at 2, right at 1.
TEST_F(PartGeometryTest, PinEndsByDirectionAndMirror) {
    struct Case {
        int direction;
        bool mirrored;
        CPoint ends[3];
        int sides;
    } cases[] = {
        {0, false, {{150, 85}, {170, 60}, {210, 75}}, 7},
        {1, false, {{185, 50}, {210, 70}, {195, 110}}, 14},
        {0, true, {{210, 85}, {190, 60}, {150, 75}}, 7},
        // Half a turn: the ends run from the other corner (dy = -d, dx = -d).
        {2, false, {{210, 85}, {190, 110}, {150, 95}}, 13},
        {3, false, {{185, 110}, {160, 90}, {175, 50}}, 11},
        // Mirrored parts count along the top and bottom from the left in directions 1 and 2.
        {1, true, {{185, 50}, {160, 70}, {175, 110}}, 11},
        {2, true, {{150, 85}, {170, 110}, {210, 95}}, 13},
        {3, true, {{185, 110}, {210, 90}, {195, 50}}, 14},
    };
    for (const Case& c : cases) {
        auto part = MakePart("HALF", {200, 100}, c.direction, c.mirrored);
        EXPECT_EQ(part->GetPinSides(), c.sides);
        ASSERT_EQ(part->GetNodeCount(), 3);
        for (int i = 0; i < 3; ++i) {
            CPoint pt;
            EXPECT_TRUE(part->GetNode(i, pt));
            EXPECT_EQ(pt, c.ends[i]) << "direction " << c.direction << " pin " << i;
        }
    }
    // An index equal to the pin count: false, the point untouched.
    auto part = MakePart("HALF", {200, 100});
    CPoint pt{-7, -7};
    EXPECT_FALSE(part->GetNode(3, pt));
    EXPECT_EQ(pt, (CPoint{-7, -7}));
}

TEST_F(PartGeometryTest, FourTurnsComeBackAndMirroredPartsTurnTheOtherWay) {
    auto half = MakePart("HALF", {200, 100});
    const int sides[] = {14, 13, 11, 7};
    for (int turn = 0; turn < 4; ++turn) {
        half->Rotate();
        EXPECT_EQ(half->GetPinSides(), sides[turn]);
        EXPECT_EQ(half->GetDirection(), (turn + 1) % 4);
        EXPECT_EQ(half->GetBodySize(), turn % 2 == 0 ? (CSize{31, 41}) : (CSize{41, 31}));
        EXPECT_EQ(half->GetP1(), (CPoint{200, 100}));  // turns about its bottom-right corner
    }

    // A left pin goes left -> top -> right -> bottom; mirrored (on the right) it goes
    // right -> top -> left -> bottom.
    auto plain = MakePart("LEFT", {100, 100});
    auto mirrored = MakePart("LEFT", {100, 100}, 0, true);
    const int plainSides[] = {1, 2, 4, 8, 1};
    const int mirroredSides[] = {4, 2, 1, 8, 4};
    for (int turn = 0; turn < 5; ++turn) {
        EXPECT_EQ(plain->GetPinSides(), plainSides[turn]) << turn;
        EXPECT_EQ(mirrored->GetPinSides(), mirroredSides[turn]) << turn;
        plain->Rotate();
        mirrored->Rotate();
    }
    // Turning a mirrored part gives what a mirrored part stored with that direction reads as.
    auto turned = MakePart("LEFT", {100, 100}, 0, true);
    turned->Rotate();
    EXPECT_EQ(turned->GetPinSides(), MakePart("LEFT", {100, 100}, 1, true)->GetPinSides());
}

TEST_F(PartGeometryTest, RotatingTheTexts) {
    auto part = MakePart("LEFT", {100, 100});
    g_nPartRotateSelector = 2;
    part->Rotate();
    EXPECT_EQ(part->GetNameVertical(), 1);
    part->Rotate();
    EXPECT_EQ(part->GetNameVertical(), 0);
    part->SetNameVertical(7);
    part->Rotate();
    EXPECT_EQ(part->GetNameVertical(), 1);
    g_nPartRotateSelector = 3;
    part->Rotate();
    EXPECT_EQ(part->GetRefVertical(), 1);
    EXPECT_EQ(part->GetDirection(), 0);
    EXPECT_EQ(part->GetBodySize(), (CSize{31, 21}));
}

TEST_F(PartGeometryTest, MirrorInPlaceAndAboutAnAxis) {
    auto part = MakePart("LEFT", {100, 200});
    part->SetName("ABC");
    part->SetRef("R1");
    part->SetNameOffset({5, 30});
    part->Mirror();
    EXPECT_EQ(part->GetPinSides(), 4);
    EXPECT_EQ(part->IsMirrored(), 1);
    EXPECT_EQ(part->GetNameOffset(), kPartNameOffset);
    part->SetNameOffset({5, 30});
    part->Mirror();
    // Sides and flag come back, the customised offset does not.
    EXPECT_EQ(part->GetPinSides(), 1);
    EXPECT_EQ(part->IsMirrored(), 0);
    EXPECT_EQ(part->GetNameOffset(), kPartNameOffset);
    EXPECT_EQ(part->GetP1(), (CPoint{100, 200}));

    // About x = 150: the body 70..100 becomes 200..230; the texts of 3 and 2 characters get
    // -(31 + 23 - 2 + 2) and -(31 + 16 - 2 + 2).
    part->MirrorAt(150);
    EXPECT_EQ(part->GetP1(), (CPoint{230, 200}));
    EXPECT_EQ(part->GetBodyRect(), (CRect{200, 180, 230, 200}));
    EXPECT_EQ(part->GetPinSides(), 4);
    EXPECT_EQ(part->IsMirrored(), 1);
    EXPECT_EQ(part->GetNameOffset(), (CPoint{-54, 20}));
    EXPECT_EQ(part->GetRefOffset(), (CPoint{-47, 10}));

    // Without texts the offsets stay.
    auto bare = MakePart("LEFT", {100, 200});
    bare->MirrorAt(150);
    EXPECT_EQ(bare->GetNameOffset(), kPartNameOffset);
    EXPECT_EQ(bare->GetRefOffset(), kPartRefOffset);
}

// LEFT at (100, 200): body (70, 180)-(100, 200); name "ABC" at (2, 20) has its point box
// (102, 211)-(126, 219), reference "R1" at (2, 10) (102, 201)-(118, 209).
TEST_F(PartGeometryTest, PointHitTests) {
    auto part = MakePart("LEFT", {100, 200});
    part->SetName("ABC");
    part->SetRef("R1");
    struct Case {
        CPoint pt;
        int mode;
        int hit;
    } cases[] = {
        {{85, 190}, 0, HIT_BODY | 65},             // centre of the body
        {{85, 190}, HITMODE_AREA, HIT_BODY | 49},  // the area is wider on the pin side
        {{65, 190}, 0, 0},
        {{65, 190}, HITMODE_AREA, HIT_BODY | 17},
        {{110, 215}, HITMODE_TEXTS, HIT_NAME},  // the name only, outside the body
        {{110, 215}, 0, 0},
        {{105, 205}, HITMODE_TEXTS, HIT_REF},
        {{126, 219}, HITMODE_TEXTS, HIT_NAME},  // box edges count
        {{127, 219}, HITMODE_TEXTS, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(part->HitTest(c.pt, c.mode), c.hit) << c.pt.x << "," << c.pt.y << " " << c.mode;

    // A vertical name hangs down from its offset: (94, 211)-(102, 244).
    part->SetNameVertical(1);
    EXPECT_EQ(part->HitTest({96, 240}, HITMODE_TEXTS), HIT_NAME);
    // Empty texts are never hit.
    part->SetName("");
    EXPECT_EQ(part->HitTest({100, 215}, HITMODE_TEXTS), 0);
}

TEST_F(PartGeometryTest, RectangleHitTests) {
    auto part = MakePart("LEFT", {100, 200});
    part->SetName("ABC");
    // With texts: body margins 40 left, 10 top, 5 bottom: (30, 170)-(100, 205); name box
    // (102, 213)-(126, 220); the missing reference has the box (102, 203)-(102, 210).
    struct Case {
        CRect rect;
        int withTexts;
        std::uint32_t hit;
    } cases[] = {
        {{50, 190, 60, 195}, 0, HIT_BODY},  // touches the pin margin of 10
        {{50, 190, 59, 195}, 0, 0},
        {{31, 203, 35, 204}, 1, HIT_BODY},
        {{31, 203, 35, 204}, 0, 0},
        {{110, 214, 111, 215}, 1, HIT_NAME},
        {{110, 214, 111, 215}, 0, 0},
        {{101, 204, 103, 206}, 1, HIT_REF},
        {{0, 0, 500, 500}, 1, HIT_BODY | HIT_NAME | HIT_REF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(part->HitTestRect(c.rect, c.withTexts), c.hit)
            << c.rect.left << "," << c.rect.top << " " << c.withTexts;
    // A top pin side widens the text margins at least to 10 left and 5 right.
    auto half = MakePart("HALF", {200, 100});
    EXPECT_EQ(half->HitTestRect({119, 0, 120, 200}, 1), HIT_BODY);  // 160 - 40 left pins
    EXPECT_EQ(half->HitTestRect({118, 0, 119, 200}, 1), 0u);
    EXPECT_EQ(half->HitTestRect({240, 0, 241, 200}, 1), HIT_BODY);  // 200 + 40 right pins
    EXPECT_EQ(half->HitTestRect({0, 30, 140, 30}, 1), HIT_BODY);    // 70 - 40 top pins
    EXPECT_EQ(half->HitTestRect({0, 29, 140, 29}, 1), 0u);
}

TEST_F(PartGeometryTest, AreaHitTestReportsScaledTextRects) {
    auto part = MakePart("LEFT", {100, 200});
    part->SetName("ABC");
    part->SetRef("R1");
    part->SetRefVertical(1);  // box (94, 201)-(102, 226)
    const CRect untouched{-1, -1, -1, -1};
    CRect body = untouched, name = untouched, ref = untouched;

    // Zoom 2/1. Name: left 204, bottom 438 -> (204, 432)-(228, 440). Vertical reference:
    // right 204 -> (196, 402 + 16)-(204, 418 - 5 + 25).
    EXPECT_EQ(part->HitTestArea(body, name, ref, {110, 215}, 2, 1, HITMODE_TEXTS), HIT_NAME);
    EXPECT_EQ(name, (CRect{204, 432, 228, 440}));
    EXPECT_EQ(ref, (CRect{196, 418, 204, 438}));
    EXPECT_EQ(body, untouched);  // a text was hit: the body is not tested

    EXPECT_EQ(part->HitTestArea(body, name, ref, {85, 190}, 2, 1, HITMODE_TEXTS), HIT_BODY | 65);
    EXPECT_EQ(body, (CRect{70, 180, 100, 200}));
    EXPECT_EQ(part->HitTestArea(body, name, ref, {85, 190}, 2, 1, HITMODE_TEXTS | HITMODE_AREA),
              HIT_BODY | 49);
    EXPECT_EQ(body, (CRect{60, 180, 100, 200}));

    // Without the text bit nothing happens.
    body = name = ref = untouched;
    EXPECT_EQ(part->HitTestArea(body, name, ref, {85, 190}, 1, 1, HITMODE_AREA), 0);
    EXPECT_EQ(name, untouched);

    // While the attribute dialog is open its texts are measured and the body is left out.
    g_bPartAttrEditing = true;
    g_strPartAttrEditName = "LONGNAME";  // box (102, 211)-(166, 219)
    g_strPartAttrEditRef = "";
    EXPECT_EQ(part->HitTestArea(body, name, ref, {160, 215}, 1, 1, HITMODE_TEXTS), HIT_NAME);
    EXPECT_EQ(name, (CRect{102, 213, 166, 221}));
    EXPECT_EQ(part->HitTestArea(body, name, ref, {85, 190}, 1, 1, HITMODE_TEXTS), 0);
    EXPECT_EQ(body, untouched);
    g_bPartAttrEditing = false;
}

TEST_F(PartGeometryTest, TextAreaTakesInPinMarginsAndTexts) {
    auto part = MakePart("LEFT", {100, 200});
    part->SetName("ABC");
    part->SetRef("R1");
    part->SetRefVertical(1);  // the text area always uses horizontal boxes
    CRect area;
    part->GetTextArea(area);
    EXPECT_EQ(area, (CRect{30, 180, 126, 219}));
}

TEST_F(PartGeometryTest, DuplicateCopiesEverythingButTheVertexList) {
    auto part = MakePart("HALF", {200, 100}, 3, true);
    part->SetStatus(OBJ_SEL_WHOLE);
    part->SetLevel(2);
    part->SetLayer(12);
    part->SetName("NAME");
    part->SetRef("U7");
    part->SetNameOffset({-5, 3});
    part->SetRefOffset({8, -9});
    part->SetBlock(4);
    part->SetNameVertical(1);
    part->SetRefVertical(9);  // not 0 or 1: corrected in the source too

    std::unique_ptr<CQarnObj> obj = part->Duplicate();
    auto* copy = dynamic_cast<CQarnPart*>(obj.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(part->GetRefVertical(), 0);
    EXPECT_EQ(copy->GetRefVertical(), 0);
    EXPECT_EQ(copy->GetNameVertical(), 1);
    EXPECT_EQ(copy->GetStatus(), OBJ_SEL_WHOLE);
    EXPECT_EQ(copy->GetLevel(), 2);
    EXPECT_EQ(copy->GetLayer(), 12);
    EXPECT_EQ(copy->GetP1(), part->GetP1());
    EXPECT_EQ(copy->GetBodySize(), part->GetBodySize());
    EXPECT_EQ(copy->GetPinSides(), part->GetPinSides());
    EXPECT_EQ(copy->GetPartIndex(), part->GetPartIndex());
    EXPECT_EQ(*copy->GetName(), "NAME");
    EXPECT_NE(copy->GetName(), part->GetName());  // its own copy
    EXPECT_EQ(*copy->GetRef(), "U7");
    EXPECT_EQ(copy->GetNameOffset(), (CPoint{-5, 3}));
    EXPECT_EQ(copy->GetRefOffset(), (CPoint{8, -9}));
    EXPECT_EQ(copy->GetBlock(), 4);
    EXPECT_EQ(copy->IsMirrored(), 1);
    EXPECT_EQ(copy->GetDirection(), 3);

    // An unbound part copies as an unbound part.
    CQarnPart unbound;
    std::unique_ptr<CQarnObj> copy2 = unbound.Duplicate();
    EXPECT_FALSE(copy2->IsValid());
    EXPECT_EQ(dynamic_cast<CQarnPart*>(copy2.get())->GetName(), nullptr);
}

}  // namespace

// The placement-conflict test of the left-button release: floating wires and pins against the
// drawing's pins and wires, overlapping parts, and the segment-against-rectangle test.
#include <gtest/gtest.h>

#include <functional>

#include "tests/editor/view/viewtest.h"

namespace {

using namespace viewtest;

class ConflictTest : public ViewTest {
public:
    // For the case tables' makers.
    using ViewTest::AddPart;
    using ViewTest::AddWire;
    using ViewTest::m_parts;
};

TEST_F(ConflictTest, SegmentAgainstRectangle) {
    const CRect r{10, 10, 20, 20};
    struct Case {
        CPoint a, b;
        int result;
    } cases[] = {
        {{12, 12}, {15, 15}, 0x70000},  // both ends inside
        {{12, 12}, {30, 12}, 0x50000},  // the first end inside
        {{0, 15}, {20, 15}, 0x60000},   // the second end inside, on the border
        {{0, 0}, {5, 30}, 0},           // both ends left of r
        {{0, 15}, {30, 15}, 0x40000},   // spans r from left to right
        {{15, 0}, {15, 30}, 0x40000},   // spans r from top to bottom
        {{5, 15}, {15, 25}, 0x40000},   // crosses the left border at y = 20
        {{0, 14}, {14, 0}, 0},          // passes the top-left corner outside
        {{25, 5}, {5, 25}, 0x40000},    // through the corner region into r
    };
    CQarnView& view = MakeView(100, 100);
    for (const Case& c : cases) {
        Conflict(view).m_ptConflict1 = c.a;
        Conflict(view).m_ptConflict2 = c.b;
        EXPECT_EQ(view.LineInRect(r), c.result)
            << c.a.x << "," << c.a.y << " " << c.b.x << "," << c.b.y;
    }
}

// One floating object (made by `floating`) against the drawing (made by `drawing`).
TEST_F(ConflictTest, FloatingDataAgainstTheDrawing) {
    struct Case {
        const char* what;
        std::function<void(ConflictTest&)> drawing;
        std::function<std::unique_ptr<CQarnObj>(ConflictTest&)> floating;
        int result;
        bool silent;
        CPoint place;
    };
    auto wire = [](CPoint a, CPoint b) {
        auto w = std::make_unique<CQarnWire>();
        w->SetP1(a);
        w->SetP2(b);
        return w;
    };
    const Case cases[] = {
        {"a wire through a pin",
         [](ConflictTest& t) {
             t.AddPart({150, 100});
         },
         [&](ConflictTest&) {
             return wire({100, 100}, {200, 100});
         },
         1,
         false,
         {100, 100}},
        {"a wire ending on a free pin",
         [](ConflictTest& t) {
             t.AddPart({150, 100});
         },
         [&](ConflictTest&) {
             return wire({150, 50}, {150, 100});
         },
         0,
         false,
         {}},
        {"a wire ending on a pin that has a wire",
         [](ConflictTest& t) {
             t.AddPart({150, 100});
             t.AddWire({100, 100}, {150, 100});
         },
         [&](ConflictTest&) {
             return wire({150, 50}, {150, 100});
         },
         1,
         false,
         {150, 50}},
        {"a pin on a wire",
         [](ConflictTest& t) {
             t.AddWire({100, 100}, {200, 100});
         },
         [](ConflictTest& t) {
             return t.m_parts.Make({150, 100});
         },
         1,
         false,
         {100, 100}},
        {"overlapping parts",
         [](ConflictTest& t) {
             t.AddPart({150, 100});
         },
         [](ConflictTest& t) {
             return t.m_parts.Make({170, 105});
         },
         1,
         true,
         {170, 95}},
        {"parts side by side",
         [](ConflictTest& t) {
             t.AddPart({150, 100});
         },
         [](ConflictTest& t) {
             return t.m_parts.Make({191, 100});
         },
         0,
         false,
         {}},
        {"a part over a part of another page",
         [](ConflictTest& t) {
             t.AddPart({150, 100}, 1);
         },
         [](ConflictTest& t) {
             return t.m_parts.Make({170, 105});
         },
         0,
         false,
         {}},
    };
    CQarnView& view = MakeView(400, 300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewDrawing();
        Conflict(view).m_bConflictSilent = false;
        c.drawing(*this);
        ASSERT_TRUE(m_doc.AddData(c.floating(*this)));
        EXPECT_EQ(view.TestPlacementConflict(), c.result);
        EXPECT_EQ(Conflict(view).m_bConflictSilent, c.silent);
        if (c.result) {
            EXPECT_EQ(Conflict(view).m_ptConflict1, c.place);
        }
    }
}

}  // namespace

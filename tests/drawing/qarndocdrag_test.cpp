// The drag selection: wires leading out of the rect follow at their inner end, axis-parallel
// wires are cut at the junctions on them.
#include <gtest/gtest.h>

#include <vector>

#include "drawing/qarndoc.h"
#include "drawing/qarnjunc.h"
#include "testkinds.h"
#include "tests/common/fakedocservices.h"

namespace {

// A wire or junction as the test sees it: kind, ends, status.
struct Seen {
    int kind;
    CPoint p1, p2;
    int status;
    friend bool operator==(const Seen&, const Seen&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Seen& s) {
        return os << "{" << s.kind << " (" << s.p1.x << "," << s.p1.y << ")-(" << s.p2.x << ","
                  << s.p2.y << ") " << std::hex << s.status << std::dec << "}";
    }
};
using SeenList = std::vector<Seen>;

SeenList See(const CQarnObjList& list) {
    SeenList out;
    for (const auto& obj : list)
        out.push_back({obj->GetType(), obj->GetP1(), obj->GetP2(), obj->GetStatus()});
    return out;
}

constexpr int J = QARN_JUNC;
constexpr int W = QARN_WIRE;

Seen Wi(CPoint a, CPoint b, int status = 0) {
    return {W, a, b, status};
}
Seen Ju(CPoint p, int status = 0) {
    return {J, p, {0, 0}, status};
}

template <class T>
T* Put(CQarnDoc& doc, std::unique_ptr<T> obj) {
    T* p = obj.get();
    doc.GetDataList(0)->push_back(std::move(obj));
    return p;
}

CQarnJunc* PutJunc(CQarnDoc& doc, CPoint p) {
    auto j = std::make_unique<CQarnJunc>();
    j->SetP1(p);
    return Put(doc, std::move(j));
}

CQarnWire* PutWire(CQarnDoc& doc, CPoint a, CPoint b) {
    return Put(doc, std::make_unique<CCountedWire>(a, b));
}

// A wire from 0 to 100 with junctions at 20, 40, 60 and 80, and a rect over 30 to 70.
class DragExample : public testing::Test {
protected:
    void SetUp() override {
        for (int x : {20, 40, 60, 80}) PutJunc(doc, {x, 0});
        PutWire(doc, {0, 0}, {100, 0});
        ASSERT_EQ(doc.SetDrag(CRect{30, -5, 70, 5}), 5);
    }
    CFakeDocServices services;
    CQarnDoc doc{services};
};

TEST_F(DragExample, CutsTheWireAtTheJunctionsAndPicksTheInnerEnds) {
    EXPECT_EQ(doc.GetTmpFlags(), 0x25);
    // 20..40 stretches at 40, 40..60 moves, 60..80 stretches at 60.
    EXPECT_EQ(See(doc.GetSelOrgList()),
              (SeenList{Ju({40, 0}, 0x40000), Ju({60, 0}, 0x40000), Wi({20, 0}, {40, 0}, 0x60000),
                        Wi({40, 0}, {60, 0}, 0x70000), Wi({60, 0}, {80, 0}, 0x50000)}));
    for (const auto& obj : doc.GetSelOrgList()) EXPECT_EQ(obj->GetLevel(), 0);
    // 0..20 and 80..100 stay; the junctions outside go back to the end of their generation.
    EXPECT_EQ(See(*doc.GetDataList(0)),
              (SeenList{Wi({0, 0}, {20, 0}), Wi({80, 0}, {100, 0}), Ju({20, 0}), Ju({80, 0})}));
    EXPECT_EQ(See(doc.GetTmpList()), See(doc.GetSelOrgList()));
    // The area takes the single picked end of a stretching piece, not its whole span.
    EXPECT_EQ(doc.GetTmpArea(), (CRect{38, -2, 62, 2}));
    EXPECT_EQ(doc.GetTmpOrigin(), (CPoint{40, 0}));
    EXPECT_FALSE(doc.CanAttribute());
    EXPECT_FALSE(doc.CanEditTmpAll());
}

TEST_F(DragExample, MovingStretchesCommitAndUndoLeaveTheWireCut) {
    doc.MoveTmpData(CSize{0, 10});
    EXPECT_EQ(
        See(doc.GetTmpList()),
        (SeenList{Ju({40, 10}, 0x40000), Ju({60, 10}, 0x40000), Wi({20, 0}, {40, 10}, 0x60000),
                  Wi({40, 10}, {60, 10}, 0x70000), Wi({60, 10}, {80, 0}, 0x50000)}));
    doc.FixTmpData();
    EXPECT_EQ(doc.GetDepth(), 1);
    EXPECT_EQ(See(*doc.GetDataList(1)),
              (SeenList{Ju({40, 10}), Ju({60, 10}), Wi({20, 0}, {40, 10}), Wi({40, 10}, {60, 10}),
                        Wi({60, 10}, {80, 0}), Ju({40, 0}, 0x80000), Ju({60, 0}, 0x80000),
                        Wi({20, 0}, {40, 0}, 0x80000), Wi({40, 0}, {60, 0}, 0x80000),
                        Wi({60, 0}, {80, 0}, 0x80000)}));
    doc.Undo();
    EXPECT_EQ(doc.GetDepth(), 0);
    EXPECT_EQ(
        See(*doc.GetDataList(0)),
        (SeenList{Wi({0, 0}, {20, 0}), Wi({80, 0}, {100, 0}), Ju({20, 0}), Ju({80, 0}), Ju({40, 0}),
                  Ju({60, 0}), Wi({20, 0}, {40, 0}), Wi({40, 0}, {60, 0}), Wi({60, 0}, {80, 0})}));
}

TEST_F(DragExample, CancellingLeavesTheWireInPieces) {
    doc.FixTmpData();  // unchanged: nothing committed
    EXPECT_EQ(doc.GetDepth(), 0);
    EXPECT_TRUE(doc.GetTmpList().empty());
    EXPECT_EQ(
        See(*doc.GetDataList(0)),
        (SeenList{Wi({0, 0}, {20, 0}), Wi({80, 0}, {100, 0}), Ju({20, 0}), Ju({80, 0}), Ju({40, 0}),
                  Ju({60, 0}), Wi({20, 0}, {40, 0}), Wi({40, 0}, {60, 0}), Wi({60, 0}, {80, 0})}));
}

TEST(Drag, AJunctionDraggedAloneStretchesTheWiresAtIt) {
    CFakeDocServices services;
    CQarnDoc doc(services);
    PutWire(doc, {0, 50}, {50, 50});
    PutJunc(doc, {50, 50});
    PutWire(doc, {50, 50}, {100, 50});
    ASSERT_EQ(doc.SetDragAt({50, 50}), 3);
    EXPECT_TRUE(doc.GetDataList(0)->empty());
    // The same geometry: nothing was really cut.
    EXPECT_EQ(See(doc.GetSelOrgList()),
              (SeenList{Ju({50, 50}, 0x40000), Wi({0, 50}, {50, 50}, 0x60000),
                        Wi({50, 50}, {100, 50}, 0x50000)}));
    doc.MoveTmpData(CSize{0, 10});
    EXPECT_EQ(See(doc.GetTmpList()),
              (SeenList{Ju({50, 60}, 0x40000), Wi({0, 50}, {50, 60}, 0x60000),
                        Wi({50, 60}, {100, 50}, 0x50000)}));
}

TEST(Drag, WiresWithoutJunctionsInsideOrDiagonalAreNotCut) {
    CFakeDocServices services;
    CQarnDoc doc(services);
    CQarnWire* through = PutWire(doc, {0, 0}, {100, 0});      // crosses, no junction inside
    PutJunc(doc, {10, 0});                                    // a junction outside
    CQarnWire* diagIn = PutWire(doc, {50, 2}, {90, 40});      // diagonal, first end inside
    CQarnWire* diagOver = PutWire(doc, {30, -30}, {70, 30});  // diagonal, only crosses
    ASSERT_EQ(doc.SetDrag(CRect{40, -5, 60, 5}), 1);
    EXPECT_EQ(doc.GetTmpFlags(), 0x26);
    ASSERT_EQ(doc.GetSelOrgList().size(), 1u);
    EXPECT_EQ(doc.GetSelOrgList().front().get(), diagIn);  // the object itself, never cut
    EXPECT_EQ(diagIn->GetStatus(), 0x50000);
    EXPECT_EQ(doc.GetTmpOrigin(), (CPoint{50, 2}));  // its picked end
    const CQarnObjList& gen = *doc.GetDataList(0);
    ASSERT_EQ(gen.size(), 3u);
    EXPECT_EQ(gen.front().get(), through);
    EXPECT_EQ(std::next(gen.begin())->get(), diagOver);
    EXPECT_EQ(See(gen).back(), Ju({10, 0}));  // released to the end
}

TEST(Drag, APartStretchesTheWiresAtItsOutsidePinsAndTakesTheirJunction) {
    CFakeDocServices services;
    CQarnDoc doc(services);
    // A part whose body (40, 40)-(60, 60) lies in the rect and whose pins end at (30, 50)
    // and (70, 50), outside it.
    auto part = std::make_unique<CTestBox>(CPoint{30, 40}, 40, 20, QARN_PART);
    part->m_nodes = {{0, 10}, {40, 10}};
    CTestBox* pp = Put(doc, std::move(part));
    PutWire(doc, {0, 50}, {30, 50});
    PutWire(doc, {70, 50}, {100, 50});
    PutJunc(doc, {70, 50});
    PutWire(doc, {70, 50}, {70, 100});

    ASSERT_EQ(doc.SetDrag(CRect{35, 35, 65, 65}), 5);
    SeenList seen = See(doc.GetSelOrgList());
    EXPECT_EQ(doc.GetSelOrgList().front().get(), pp);
    EXPECT_EQ(pp->GetStatus(), 0x70000);
    seen.erase(seen.begin());
    EXPECT_EQ(seen, (SeenList{Wi({0, 50}, {30, 50}, 0x60000), Wi({70, 50}, {100, 50}, 0x50000),
                              Wi({70, 50}, {70, 100}, 0x50000), Ju({70, 50}, 0x40000)}));
    EXPECT_TRUE(doc.GetDataList(0)->empty());

    doc.MoveTmpData(CSize{0, -10});
    seen = See(doc.GetTmpList());
    seen.erase(seen.begin());
    EXPECT_EQ(seen, (SeenList{Wi({0, 50}, {30, 40}, 0x60000), Wi({70, 40}, {100, 50}, 0x50000),
                              Wi({70, 40}, {70, 100}, 0x50000), Ju({70, 40}, 0x40000)}));
}

TEST(Drag, AZeroLengthPieceIsDroppedAtCommit) {
    CFakeDocServices services;
    CQarnDoc doc(services);
    PutWire(doc, {0, 0}, {20, 0});
    ASSERT_EQ(doc.SetDragAt({20, 0}), 1);
    EXPECT_EQ(doc.GetTmpOrigin(), (CPoint{20, 0}));
    doc.MoveTmpData(CSize{-20, 0});  // the picked end onto the other one
    doc.FixTmpData();
    ASSERT_EQ(doc.GetDepth(), 1);
    // Only the replaced wire, flagged deleted: the visible drawing is empty.
    EXPECT_EQ(See(*doc.GetDataList(1)), (SeenList{Wi({0, 0}, {20, 0}, 0x80000)}));
    EXPECT_TRUE(doc.GetDataList(0)->empty());
}

// A drag that fails part-way gives every object back to the drawing with status 0 (in the
// order the selection held them, at the end of their generation) and leaves nothing floating.
TEST(DragFaults, AWirePieceThatCannotBeMadeLeavesTheDrawingWhole) {
    CFakeDocServices services;
    CQarnDoc doc(services);
    PutWire(doc, {40, 0}, {60, 0});  // wholly inside: selected before the failure
    Put(doc, std::make_unique<CFailingWire>(CPoint{0, 20}, CPoint{100, 20}));
    PutJunc(doc, {50, 20});    // inside, on the failing wire
    PutJunc(doc, {200, 200});  // outside
    EXPECT_EQ(doc.SetDrag(CRect{30, -5, 70, 25}), -1);
    EXPECT_EQ(doc.GetTmpFlags(), 0);
    EXPECT_TRUE(doc.GetTmpList().empty());
    EXPECT_TRUE(doc.GetSelOrgList().empty());
    EXPECT_EQ(See(*doc.GetDataList(0)), (SeenList{Wi({0, 20}, {100, 20}), Ju({200, 200}),
                                                  Ju({50, 20}), Wi({40, 0}, {60, 0})}));
    for (const auto& obj : *doc.GetDataList(0)) EXPECT_EQ(obj->GetLevel(), 0);
    doc.FixTmpData();
    EXPECT_EQ(doc.GetDepth(), 0);
}

TEST(DragFaults, ACopyThatCannotBeMadeLeavesTheDrawingWhole) {
    CFakeDocServices services;
    CQarnDoc doc(services);
    auto box = std::make_unique<CTestBox>(CPoint{45, -3}, 10, 6);
    box->m_failDuplicate = true;
    Put(doc, std::move(box));
    PutJunc(doc, {50, 0});
    PutWire(doc, {50, 0}, {100, 0});
    EXPECT_EQ(doc.SetDrag(CRect{40, -5, 60, 5}), -1);
    EXPECT_EQ(doc.GetTmpFlags(), 0);
    EXPECT_TRUE(doc.GetTmpList().empty());
    EXPECT_TRUE(doc.GetSelOrgList().empty());
    SeenList seen = See(*doc.GetDataList(0));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], Ju({50, 0}));
    EXPECT_EQ(seen[1], Wi({50, 0}, {100, 0}));
    EXPECT_EQ(seen[2].kind, QARN_LABEL);
    EXPECT_EQ(seen[2].status, 0);
}

}  // namespace

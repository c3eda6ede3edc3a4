// The document's generations, temporary data, selection, edits and undo.
#include "drawing/qarndoc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "drawing/qarnentr.h"
#include "drawing/qarnjunc.h"
#include "testkinds.h"
#include "tests/common/fakedocservices.h"

namespace {

using Ptrs = std::vector<const CQarnObj*>;

// Copies the raw pointers in the list's own order, so a test can compare where objects end up
// after selection, commit and undo with a plain vector, without touching ownership.
Ptrs Of(const CQarnObjList& list) {
    Ptrs out;
    for (const auto& obj : list) out.push_back(obj.get());
    return out;
}

// Appends straight to the list of generation gen, bypassing AddData, so no edit step is recorded
// and the document's depth stays as it was. The returned pointer stays usable for as long as some
// list of the document still owns the object.
template <class T>
T* Put(CQarnDoc& doc, std::unique_ptr<T> obj, int gen = 0) {
    // The pointer is taken before the move, because after std::move the unique_ptr is empty.
    T* p = obj.get();
    doc.GetDataList(gen)->push_back(std::move(obj));
    return p;
}

std::unique_ptr<CCountedWire> Wire(CPoint a, CPoint b) {
    return std::make_unique<CCountedWire>(a, b);
}

std::unique_ptr<CQarnJunc> Junc(CPoint p) {
    auto j = std::make_unique<CQarnJunc>();
    j->SetP1(p);
    return j;
}

// Commits a new object as its own edit step.
template <class T>
T* Commit(CQarnDoc& doc, std::unique_ptr<T> obj) {
    T* p = obj.get();
    // AddData only leaves the object floating as temporary data; FixTmpData then turns it into its
    // own generation, as the depth of 2 after two Commit calls in the point selection test shows.
    EXPECT_TRUE(doc.AddData(std::move(obj)));
    doc.FixTmpData();
    return p;
}

// Selection, three commits of which the third folds the oldest generation, two undo steps
// and a third undo that does nothing.
TEST(DocRing, CommitsFoldTheOldestGenerationAndUndoGoesBackTwoSteps) {
    CFakeDocServices services;
    // The baseline of live counted objects, so the later differences count only what this test
    // creates: four wires plus any copies still held.
    const int alive0 = CLiveCount::alive;
    CQarnDoc doc(services);
    CCountedWire* wA = Put(doc, Wire({0, 0}, {50, 0}));
    CCountedWire* wB = Put(doc, Wire({0, 100}, {50, 100}));
    CCountedWire* wC = Put(doc, Wire({0, 200}, {50, 200}));
    CCountedWire* wD = Put(doc, Wire({0, 300}, {50, 300}));

    // Edit 1: select wA, move it, commit.
    ASSERT_EQ(doc.SetSel(CRect{-5, -5, 55, 5}), 1);
    EXPECT_EQ(doc.GetTmpFlags(), 6);
    // Selecting sets the original aside in the selection's original list with status 0x40000, and
    // generation 0 keeps the other wires in their order; what floats in the temporary list is a
    // separate copy.
    EXPECT_EQ(Of(doc.GetSelOrgList()), (Ptrs{wA}));
    EXPECT_EQ(wA->GetStatus(), 0x40000);
    EXPECT_EQ(wA->GetLevel(), 0);
    EXPECT_EQ(Of(*doc.GetDataList(0)), (Ptrs{wB, wC, wD}));
    ASSERT_EQ(doc.GetTmpList().size(), 1u);
    const CQarnObj* a1 = doc.GetTmpList().front().get();
    EXPECT_EQ(doc.GetTmpObj(), a1);
    EXPECT_EQ(a1->GetStatus(), 0x40000);
    // The origin is wA's first point; the area is the wire's box widened by 2 on each side: 0..50
    // by 0..0 gives -2..52 by -2..2.
    EXPECT_EQ(doc.GetTmpOrigin(), (CPoint{0, 0}));
    EXPECT_EQ(doc.GetTmpArea(), (CRect{-2, -2, 52, 2}));
    EXPECT_FALSE(doc.IsModified());
    // A move shifts origin and area by the same offset, (0,10) here, and only now does the
    // document count as modified.
    doc.MoveTmpData(CSize{0, 10});
    EXPECT_EQ(doc.GetTmpFlags(), 0x16);
    EXPECT_EQ(doc.GetTmpOrigin(), (CPoint{0, 10}));
    EXPECT_EQ(doc.GetTmpArea(), (CRect{-2, 8, 52, 12}));
    EXPECT_TRUE(doc.IsModified());
    // The commit opens generation 1 with the moved copy first and the original after it; the
    // copy's status goes back to 0, and the original is kept, marked 0x80000, so that undo can
    // restore it.
    doc.FixTmpData();
    EXPECT_EQ(doc.GetTmpFlags(), 0);
    EXPECT_EQ(doc.GetDepth(), 1);
    EXPECT_EQ(Of(*doc.GetDataList(0)), (Ptrs{wB, wC, wD}));
    EXPECT_EQ(Of(*doc.GetDataList(1)), (Ptrs{a1, wA}));
    EXPECT_EQ(a1->GetStatus(), 0);
    EXPECT_EQ(a1->GetP1(), (CPoint{0, 10}));
    EXPECT_EQ(wA->GetStatus(), 0x80000);
    EXPECT_TRUE(doc.GetSelOrgList().empty());
    // Four wires plus the copy a1: 5.
    EXPECT_EQ(CLiveCount::alive - alive0, 5);

    // Edit 2: select wB by point and delete it.
    ASSERT_EQ(doc.SetSel(CPoint{25, 100}), 1);
    EXPECT_EQ(doc.GetTmpFlags(), 6);
    // Deleting is committed at once as step 2; wB is moved to generation 2 with the 0x80000 mark
    // and its floating copy is destroyed, so the count is still 5.
    doc.DelTmpData();
    EXPECT_EQ(doc.GetTmpFlags(), 0);
    EXPECT_EQ(doc.GetDepth(), 2);
    EXPECT_EQ(Of(*doc.GetDataList(0)), (Ptrs{wC, wD}));
    EXPECT_EQ(Of(*doc.GetDataList(2)), (Ptrs{wB}));
    EXPECT_EQ(wB->GetStatus(), 0x80000);
    EXPECT_EQ(CLiveCount::alive - alive0, 5);

    // Edit 3: move wC. A fourth generation would be needed: generations 0 and 1 merge and
    // wA, deleted by edit 1, is destroyed.
    ASSERT_EQ(doc.SetSel(CRect{-5, 195, 55, 205}), 1);
    // The copy of wC, which the commit below puts at the front of the newest generation.
    const CQarnObj* c1 = doc.GetTmpObj();
    doc.MoveTmpData(CSize{0, 10});
    doc.FixTmpData();
    // The base moves on by one and the depth stays at 2, so no list past index 2 exists. Folding
    // drops wA, which was marked deleted, and keeps a1 and wD; wA gone and c1 added leaves the
    // count at 5.
    EXPECT_EQ(doc.GetBase(), 1);
    EXPECT_EQ(doc.GetDepth(), 2);
    EXPECT_EQ(Of(*doc.GetDataList(0)), (Ptrs{a1, wD}));
    EXPECT_EQ(Of(*doc.GetDataList(1)), (Ptrs{wB}));
    EXPECT_EQ(Of(*doc.GetDataList(2)), (Ptrs{c1, wC}));
    EXPECT_EQ(doc.GetDataList(3), nullptr);
    EXPECT_EQ(CLiveCount::alive - alive0, 5);
    EXPECT_TRUE(doc.CanUndo());

    // Undo 1: the copy goes, wC comes back; its generation was folded, so it joins the oldest.
    doc.Undo();
    // c1 is destroyed, 5 − 1 = 4, and wC, cleared to status 0 and level 0, is appended to
    // generation 0 because its own generation no longer exists.
    EXPECT_EQ(doc.GetDepth(), 1);
    EXPECT_EQ(Of(*doc.GetDataList(0)), (Ptrs{a1, wD, wC}));
    EXPECT_EQ(wC->GetStatus(), 0);
    EXPECT_EQ(wC->GetLevel(), 0);
    EXPECT_EQ(CLiveCount::alive - alive0, 4);

    // Undo 2: wB comes back at the end.
    doc.Undo();
    // Back at depth 0 there is nothing left to undo, since the first edit was folded into the
    // base.
    EXPECT_EQ(doc.GetDepth(), 0);
    EXPECT_EQ(Of(*doc.GetDataList(0)), (Ptrs{a1, wD, wC, wB}));
    EXPECT_EQ(wB->GetStatus(), 0);
    EXPECT_FALSE(doc.CanUndo());

    // Undo 3: edit 1 can no longer be undone.
    doc.Undo();
    EXPECT_EQ(doc.GetDepth(), 0);
    EXPECT_EQ(doc.GetBase(), 1);
    EXPECT_EQ(Of(*doc.GetDataList(0)), (Ptrs{a1, wD, wC, wB}));
    EXPECT_EQ(CLiveCount::alive - alive0, 4);
}

TEST(DocRing, UnchangedSelectionGoesBackToTheEndOfItsGenerationWithoutAStep) {
    CFakeDocServices services;
    CQarnDoc doc(services);
    CCountedWire* w1 = Put(doc, Wire({13, 7}, {40, 7}));
    CCountedWire* w2 = Put(doc, Wire({13, 100}, {40, 100}));
    CCountedWire* w3 = Put(doc, Wire({13, 27}, {40, 27}));
    // Only w1 and w3 lie inside the rectangle; w2 at y=100 is outside it.
    ASSERT_EQ(doc.SetSel(CRect{0, 0, 50, 30}), 2);
    EXPECT_EQ(doc.GetTmpFlags(), 5);
    // The union of the two wires, 13..40 by 7..27, widened by 2 on each side.
    EXPECT_EQ(doc.GetTmpArea(), (CRect{11, 5, 42, 29}));
    // The top-left corner (13,7) rounded up to (20,10).
    EXPECT_EQ(doc.GetTmpOrigin(), (CPoint{20, 10}));  // up to the next multiple of 10
    EXPECT_EQ(doc.GetTmpObj(), nullptr);
    // A commit with no change records no step, and the originals are appended to generation 0 in
    // selection order, behind w2.
    doc.FixTmpData();
    EXPECT_EQ(doc.GetDepth(), 0);
    EXPECT_EQ(doc.GetTmpFlags(), 0);
    EXPECT_TRUE(doc.GetTmpList().empty());
    EXPECT_EQ(Of(*doc.GetDataList(0)), (Ptrs{w2, w1, w3}));
    for (const CQarnObj* w : {w1, w2, w3}) {
        EXPECT_EQ(w->GetStatus(), 0);
        EXPECT_EQ(w->GetLevel(), 0);
    }
    EXPECT_FALSE(doc.IsModified());
}

TEST(DocRing, NewObjectsAreCommittedUnchangedAndUndoDiscardsFloatingData) {
    CFakeDocServices services;
    CQarnDoc doc(services);
    auto j = Junc({100, 100});
    CQarnJunc* jp = j.get();
    ASSERT_TRUE(doc.AddData(std::move(j)));
    // The new object floats with its own point as origin and a box widened by 2; undo is already
    // possible, because undo cancels the floating object.
    EXPECT_EQ(doc.GetTmpFlags(), 10);
    EXPECT_EQ(doc.GetTmpOrigin(), (CPoint{100, 100}));
    EXPECT_EQ(doc.GetTmpArea(), (CRect{98, 98, 102, 102}));
    EXPECT_TRUE(doc.CanUndo());
    EXPECT_FALSE(doc.AddData(Junc({0, 0})));  // refused while something floats
    doc.FixTmpData();
    EXPECT_EQ(doc.GetDepth(), 1);
    // A new object is committed as it is, with no copy: generation 1 holds the very junction that
    // was added.
    EXPECT_EQ(Of(*doc.GetDataList(1)), (Ptrs{jp}));
    EXPECT_TRUE(doc.IsModified());

    // A floating new object is thrown away by undo without touching the generations.
    ASSERT_TRUE(doc.AddData(Junc({5, 5})));
    // Undo throws away only the floating junction; the depth of 1 from the earlier commit is
    // untouched.
    doc.Undo();
    EXPECT_EQ(doc.GetTmpFlags(), 0);
    EXPECT_TRUE(doc.GetTmpList().empty());
    EXPECT_EQ(doc.GetDepth(), 1);
}

TEST(DocRing, DeletedSelectionComesBackWithStatusZeroOnUndo) {
    CFakeDocServices services;
    CQarnDoc doc(services);
    CCountedWire* w1 = Put(doc, Wire({0, 0}, {10, 0}));
    CCountedWire* w2 = Put(doc, Wire({0, 50}, {10, 50}));
    CCountedWire* w3 = Put(doc, Wire({0, 20}, {10, 20}));
    ASSERT_EQ(doc.SetSel(CRect{-5, -5, 15, 25}), 2);
    doc.DelTmpData();
    EXPECT_EQ(doc.GetDepth(), 1);
    EXPECT_EQ(Of(*doc.GetDataList(0)), (Ptrs{w2}));
    // Both deleted wires go into generation 1 in their order in generation 0, and undo appends
    // them behind w2 with status 0.
    EXPECT_EQ(Of(*doc.GetDataList(1)), (Ptrs{w1, w3}));
    doc.Undo();
    EXPECT_EQ(doc.GetDepth(), 0);
    EXPECT_EQ(Of(*doc.GetDataList(0)), (Ptrs{w2, w1, w3}));
    EXPECT_EQ(w1->GetStatus(), 0);
    EXPECT_EQ(w3->GetStatus(), 0);
}

TEST(DocSelection, PointSelectionTakesTheHeaviestHitAndTheFirstOfEqualWeights) {
    CFakeDocServices services;
    CQarnDoc doc(services);
    CCountedWire* wire = Put(doc, Wire({0, 10}, {100, 10}));
    // boxOld sits in generation 0, boxNew is committed as generation 1 and the junction as
    // generation 2, so each candidate comes from a different level.
    CTestBox* boxOld = Put(doc, std::make_unique<CTestBox>(CPoint{40, 0}, 20, 20));
    CTestBox* boxNew = Commit(doc, std::make_unique<CTestBox>(CPoint{40, 0}, 20, 20));
    CQarnJunc* junc = Commit(doc, Junc({70, 10}));
    ASSERT_EQ(doc.GetDepth(), 2);
    (void)boxNew;

    struct Case {
        CPoint pt;
        const CQarnObj* expected;
        int level;
    } cases[] = {
        {{45, 10}, boxOld, 0},  // wire weight 0, both boxes 33: the older box
        {{70, 10}, junc, 2},    // junction 0x7F
        {{90, 10}, wire, 0},    // only the wire
        {{45, 50}, nullptr, 0},
    };
    for (const Case& c : cases) {
        const int n = doc.SetSel(c.pt);
        ASSERT_EQ(n, c.expected ? 1 : 0);
        if (!c.expected) {
            EXPECT_EQ(doc.GetTmpFlags(), 0);
            continue;
        }
        EXPECT_EQ(doc.GetTmpFlags(), 6);
        EXPECT_EQ(Of(doc.GetSelOrgList()), (Ptrs{c.expected}));
        // The level recorded on selection is the generation the object came from, so the junction
        // gets 2.
        EXPECT_EQ(c.expected->GetLevel(), c.level);
        // With a single selected object, origin and area are that object's own reference point and
        // area.
        EXPECT_EQ(doc.GetTmpOrigin(), c.expected->GetRefPoint());
        EXPECT_EQ(doc.GetTmpArea(), c.expected->GetArea());
        doc.Undo();  // cancel: the object goes back to the end of its generation
        EXPECT_EQ(c.expected->GetLevel(), 0);
        EXPECT_TRUE(doc.GetSelOrgList().empty());
    }
}

TEST(DocSelection, OnlyTheEditLayerIsSelected) {
    CFakeDocServices services;
    CQarnDoc doc(services);
    CCountedWire* w = Put(doc, Wire({0, 0}, {10, 0}));
    // The wire sits on layer 3, so both kinds of selection miss it until the edit layer is set to
    // 3.
    w->SetLayer(3);
    EXPECT_EQ(doc.SetSel(CRect{-5, -5, 15, 5}), 0);
    EXPECT_EQ(doc.SetSel(CPoint{5, 0}), 0);
    doc.m_nEditLayer = 3;
    EXPECT_EQ(doc.SetSel(CRect{-5, -5, 15, 5}), 1);
}

TEST(DocEdit, MirrorAllPutsTheAxisOnAMultipleOfFive) {
    CFakeDocServices services;
    struct Case {
        std::vector<std::pair<CPoint, CPoint>> wires;
        CRect area;
        CPoint origin;
    } cases[] = {
        // Area 103..118: axis (110 + 2) / 5 × 5 = 110.
        {{{{105, 0}, {116, 0}}}, {102, -2, 117, 2}, {104, 0}},
        {{{{105, 0}, {116, 0}}, {{105, 20}, {116, 20}}}, {102, -2, 117, 22}, {110, 0}},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh document so that the generations do not carry over between cases.
        CQarnDoc doc(services);
        std::vector<CCountedWire*> ws;
        for (auto& [a, b] : c.wires) ws.push_back(Put(doc, Wire(a, b)));
        ASSERT_EQ(doc.SetSel(CRect{100, -5, 120, 25}), static_cast<int>(ws.size()));
        // The selected area is 105..116 widened by 2; its middle, (103 + 118) / 2 = 110, is the
        // value that is rounded to the axis.
        EXPECT_EQ(doc.GetTmpArea().left, 103);
        EXPECT_EQ(doc.GetTmpArea().right, 118);
        doc.MirrorTmpAll();
        for (const auto& obj : doc.GetTmpList()) {
            // Every wire is mirrored about x = 110: 105 becomes 115 and 116 becomes 104, and the
            // points keep their order.
            EXPECT_EQ(obj->GetP1().x, 115);  // 2 × 110 − 105, not reordered
            EXPECT_EQ(obj->GetP2().x, 104);
        }
        EXPECT_EQ(doc.GetTmpArea(), c.area);
        // A single wire takes its own reference point (104,0); two wires take the top-left rounded
        // up to 10, as in the earlier group test, which gives (110,0).
        EXPECT_EQ(doc.GetTmpOrigin(), c.origin);
        // The same bit that a move adds, turning 6 into 0x16.
        EXPECT_TRUE(doc.GetTmpFlags() & 0x10);
    }
}

TEST(DocEdit, RotateAndMirrorNeedTheCapabilityOfTheSingleObject) {
    CFakeDocServices services;
    CQarnDoc doc(services);
    auto e = std::make_unique<CQarnEntry>();
    e->SetP1({50, 100});
    CQarnEntry* ep = e.get();
    ASSERT_TRUE(doc.AddData(std::move(e)));
    EXPECT_TRUE(doc.CanRotate());
    EXPECT_TRUE(doc.CanMirror());
    EXPECT_FALSE(doc.CanAttribute());
    // Rotating the entry changes its style from 0 to 1 and moves its point from (50,100) to
    // (60,100); origin and area are computed again from the rotated entry.
    doc.RotateTmp();
    EXPECT_EQ(ep->GetStyle(), 1);
    EXPECT_EQ(ep->GetP1(), (CPoint{60, 100}));
    EXPECT_EQ(doc.GetTmpOrigin(), (CPoint{50, 90}));
    EXPECT_EQ(doc.GetTmpArea(), (CRect{48, 88, 62, 102}));
    EXPECT_EQ(doc.GetTmpFlags(), 0x1A);
    doc.MirrorTmp();
    EXPECT_EQ(ep->GetStyle(), 0);
    // Undo throws away the floating entry, so AddData below is accepted.
    doc.Undo();

    // A wire claims neither: nothing happens, the data stays unchanged.
    ASSERT_TRUE(doc.AddData(Wire({0, 0}, {10, 0})));
    EXPECT_FALSE(doc.CanRotate());
    doc.RotateTmp();
    doc.MirrorTmp();
    // The flags stay at 10, the value AddData gave, so neither call marked anything.
    EXPECT_EQ(doc.GetTmpFlags(), 10);
}

TEST(DocEdit, AttributeChangeRecomputesTheTemporaryArea) {
    CFakeDocServices services;
    CQarnDoc doc(services);
    auto box = std::make_unique<CTestBox>(CPoint{10, 10}, 20, 10);
    box->m_caps = CAP_ATTRIBUTE;
    Put(doc, std::move(box));
    ASSERT_EQ(doc.SetSel(CPoint{15, 15}), 1);
    EXPECT_EQ(doc.GetTmpArea(), (CRect{10, 10, 30, 20}));
    ASSERT_TRUE(doc.CanAttribute());
    EXPECT_TRUE(doc.AttributeTmp());
    // The box grew by 40: the area follows, so a copy of the floating data is not clipped.
    EXPECT_EQ(doc.GetTmpArea(), (CRect{10, 10, 70, 20}));
    EXPECT_EQ(doc.GetTmpOrigin(), (CPoint{10, 10}));
    EXPECT_EQ(doc.GetTmpFlags(), 0x16);

    // An object whose attributes cannot change: false, nothing marked.
    doc.Undo();
    ASSERT_TRUE(doc.AddData(Junc({0, 0})));
    EXPECT_FALSE(doc.AttributeTmp());
    EXPECT_EQ(doc.GetTmpFlags(), 10);
}

TEST(DocEdit, LayerChangeAndQueries) {
    CFakeDocServices services;
    CQarnDoc doc(services);
    EXPECT_FALSE(doc.SetTmpLayer(4));  // nothing floats
    Put(doc, Wire({0, 0}, {10, 0}));
    Put(doc, Wire({0, 20}, {10, 20}));
    ASSERT_EQ(doc.SetSel(CRect{-5, -5, 15, 25}), 2);
    EXPECT_TRUE(doc.CanEditTmpAll());
    // A group is hit anywhere inside its widened area (-2..12 by -2..22), even between its two
    // wires.
    EXPECT_EQ(doc.IsOnTmpData({5, 10}), 1);  // inside the area
    EXPECT_EQ(doc.IsOnTmpData({5, 30}), 0);
    CRect body{}, name{}, ref{};
    EXPECT_EQ(doc.HitTestTmpData({5, 10}, body, name, ref, 1, 1), 1);
    EXPECT_TRUE(doc.SetTmpLayer(4));
    // The call returns true, but every object keeps layer 4, as the loop below checks.
    EXPECT_TRUE(doc.SetTmpLayer(30));  // ignored per object
    for (const auto& obj : doc.GetTmpList()) EXPECT_EQ(obj->GetLayer(), 4);
    EXPECT_EQ(doc.GetTmpFlags(), 0x15);
    doc.FixTmpData();
    EXPECT_EQ(doc.GetDepth(), 1);

    // A single object is asked through its own hit test.
    ASSERT_TRUE(doc.AddData(std::make_unique<CTestBox>(CPoint{0, 0}, 20, 20)));
    EXPECT_FALSE(doc.CanEditTmpAll());
    EXPECT_EQ(doc.IsOnTmpData({10, 10}), 1);
    // A single object is asked through its own hit test, so the group's area rule does not apply.
    EXPECT_EQ(doc.IsOnTmpData({0, 10}), 0);  // on its edge: weight 0
    EXPECT_EQ(doc.HitTestTmpData({10, 10}, body, name, ref, 1, 1), 1);
}

TEST(DocFaults, FailedCopyDuringSelectionGivesTheSelectionBack) {
    CFakeDocServices services;
    const int alive0 = CLiveCount::alive;
    CQarnDoc doc(services);
    CTestBox* box1 = Put(doc, std::make_unique<CTestBox>(CPoint{0, 0}, 10, 10));
    auto failing = std::make_unique<CTestBox>(CPoint{20, 0}, 10, 10);
    // Copying box2 fails, and any selection that includes it must be given back.
    failing->m_failDuplicate = true;
    CTestBox* box2 = Put(doc, std::move(failing));
    CCountedWire* w = Put(doc, Wire({0, 100}, {10, 100}));

    // The box selection covers both boxes. When the copy fails, every original is cleared to
    // status 0 and appended to generation 0 behind w, and nothing is left floating.
    EXPECT_EQ(doc.SetSel(CRect{-5, -5, 35, 15}), 0);
    EXPECT_EQ(doc.GetTmpFlags(), 0);
    EXPECT_TRUE(doc.GetTmpList().empty());
    EXPECT_TRUE(doc.GetSelOrgList().empty());
    EXPECT_EQ(Of(*doc.GetDataList(0)), (Ptrs{w, box1, box2}));
    EXPECT_EQ(box1->GetStatus(), 0);
    EXPECT_EQ(box2->GetStatus(), 0);

    // Selecting box2 alone by point fails the same way and leaves the order as it was.
    EXPECT_EQ(doc.SetSel(CPoint{25, 5}), 0);
    EXPECT_TRUE(doc.GetSelOrgList().empty());
    EXPECT_EQ(Of(*doc.GetDataList(0)), (Ptrs{w, box1, box2}));

    // Nothing floats, so a commit deletes nothing.
    doc.FixTmpData();
    EXPECT_EQ(doc.GetDepth(), 0);
    // No copy was kept: only the three original objects are alive.
    EXPECT_EQ(CLiveCount::alive - alive0, 3);
}

TEST(DocFaults, CallsInTheWrongStateChangeNothingAndTrace) {
    CFakeDocServices services;
    // Turns on the trace, so calls made in the wrong state write the messages compared below to
    // stderr; the trace is set back to 0 once the output is captured.
    setenv("TEBRIX_TRACE", "1", 1);
    CQarnDoc doc(services);
    Put(doc, Wire({0, 0}, {10, 0}));
    // From here on a junction floats, so each call below is made in the wrong state.
    ASSERT_TRUE(doc.AddData(Junc({5, 5})));
    testing::internal::CaptureStderr();
    EXPECT_EQ(doc.SetSel(CRect{-5, -5, 15, 5}), 0);
    EXPECT_EQ(doc.SetSel(CPoint{5, 0}), 0);
    EXPECT_EQ(doc.SetDrag(CRect{-5, -5, 15, 5}), 0);
    EXPECT_FALSE(doc.AddData(Junc({0, 0})));
    EXPECT_FALSE(doc.DuplicateBackUp());
    doc.DeleteInvalid(4);
    doc.ClearSelectStus(-1);
    const std::string traced = testing::internal::GetCapturedStderr();
    setenv("TEBRIX_TRACE", "0", 1);
    EXPECT_EQ(traced,
              "\nTemporary data is not empty.(CQarnDoc::SetSel(CRect*))"
              "\nTemporary data is not empty.(CQarnDoc::SetSel(CPoint*))"
              "\nTemporary data is not empty.(CQarnDoc::SetSel(CRect*))"
              "\nError TmpData is not void. (CQarnDoc::AddData())"
              "\n Destination is not EMPTY. (CQarnDoc::DuplicateBackUp())"
              "\nRange Error(CQarnDoc::DeleteInvalid())"
              "\nRange Error(CQarnDoc::ClearSelectStus())");
    // After all the refused calls, the floating junction and the single wire are both unchanged.
    EXPECT_EQ(doc.GetTmpFlags(), 10);
    EXPECT_EQ(doc.GetTmpList().size(), 1u);
    EXPECT_EQ(doc.GetDataList(0)->size(), 1u);
    EXPECT_EQ(doc.GetDataList(0)->front()->GetStatus(), 0);
}

TEST(DocState, SheetSizes) {
    CFakeDocServices services;
    CQarnDoc doc(services);
    CSize size{};
    // A new document starts with size index 1, 1000 by 750.
    EXPECT_EQ(doc.GetSheetSize(&size), 1);
    EXPECT_EQ(size, (CSize{1000, 750}));
    CSize user{9000, 100};
    doc.SetSheetSize(7, &user);
    // For index 255 the given size is held to a range: 9000 comes back as 5000 and 100 as 400.
    EXPECT_EQ(doc.GetSheetSize(&size), 255);
    EXPECT_EQ(size, (CSize{5000, 400}));
    CSize given{1234, 567};
    doc.SetSheetSize(3, &given);
    // For a fixed size index, the table size is written back into the caller's CSize, replacing
    // 1234 by 567.
    EXPECT_EQ(given, (CSize{2000, 1500}));
    doc.SetSheetSize(9, nullptr);  // out of range without a size: the first size
    EXPECT_EQ(doc.GetSheetSize(&size), 0);
    EXPECT_EQ(size, (CSize{640, 400}));
}

}  // namespace

// Logic inversion of a single floating part.
#include "parts/partalternate.h"

#include <gtest/gtest.h>

#include "drawing/qarndoc.h"
#include "partfolder.h"

namespace {

using PartAlternateTest = PartFolderTest;

// Switches the floating 74LS04 to its alternate 74LS04I and back, checking that position,
// reference, name text, block, direction and mirroring survive the switch.
TEST_F(PartAlternateTest, SwitchesToTheAlternateAndBack) {
    CQarnDoc doc(m_services);
    // Direction 1 and mirrored, so the test can see both carried over to the alternate.
    auto owned = MakePart("74LS04", {200, 100}, 1, true);
    owned->SetRef("U3");
    owned->SetName("74LS04");
    owned->SetBlock(2);
    CQarnPart* part = owned.get();
    ASSERT_TRUE(doc.AddData(std::move(owned)));
    const CPoint p1 = part->GetP1();

    ASSERT_TRUE(CanChangeAlternate(doc));
    ChangeAlternate(doc);
    EXPECT_EQ(part->GetPartIndex()->GetName(), "74LS04I");
    EXPECT_EQ(part->GetP1(), p1);
    EXPECT_EQ(*part->GetRef(), "U3");
    EXPECT_EQ(*part->GetName(), "74LS04");  // the name text stays as it was
    EXPECT_EQ(part->GetBlock(), 2);
    EXPECT_EQ(part->GetDirection(), 1);
    EXPECT_EQ(part->IsMirrored(), 1);
    // The temporary area becomes the part's area and the modified flags are set.
    EXPECT_EQ(doc.GetTmpArea(), part->GetArea());
    EXPECT_TRUE(doc.GetTmpFlags() & TMP_MODIFIED);
    EXPECT_TRUE(doc.IsModified());

    ASSERT_TRUE(CanChangeAlternate(doc));
    // The alternate's alternate is the original entry again.
    ChangeAlternate(doc);
    EXPECT_EQ(part->GetPartIndex()->GetName(), "74LS04");
}

TEST_F(PartAlternateTest, RefusedWithoutASingleInvertiblePart) {
    // The alternate has a pin less.
    {
        CQarnDoc doc(m_services);
        ASSERT_TRUE(doc.AddData(MakePart("DIFF", {100, 100})));
        EXPECT_FALSE(CanChangeAlternate(doc));
        CQarnPart* part = dynamic_cast<CQarnPart*>(doc.GetTmpObj());
        // Called anyway, it leaves the entry unchanged and sets no modified flag.
        ChangeAlternate(doc);
        EXPECT_EQ(part->GetPartIndex()->GetName(), "DIFF");
        EXPECT_FALSE(doc.GetTmpFlags() & TMP_MODIFIED);
    }
    // No alternate at all; an unbound part; nothing floating.
    {
        CQarnDoc doc(m_services);
        // An empty document has nothing floating.
        EXPECT_FALSE(CanChangeAlternate(doc));
        // LEFT has no alternate entry in the test library.
        ASSERT_TRUE(doc.AddData(MakePart("LEFT", {100, 100})));
        EXPECT_FALSE(CanChangeAlternate(doc));
    }
    {
        CQarnDoc doc(m_services);
        // A default-constructed part is bound to no library entry.
        ASSERT_TRUE(doc.AddData(std::make_unique<CQarnPart>()));
        EXPECT_FALSE(CanChangeAlternate(doc));
    }
    // Two parts selected by a rectangle, and one part taken by a drag selection.
    auto fill = [](CQarnDoc& doc, int count) {
        // Parts are pushed straight into data list 0, 100 units apart, so all lie inside the 500
        // by 500 rectangle without becoming floating.
        for (int i = 0; i < count; ++i)
            doc.GetDataList(0)->push_back(MakePart("74LS04", {100 + 100 * i, 100}));
    };
    {
        CQarnDoc doc(m_services);
        fill(doc, 2);
        ASSERT_EQ(doc.SetSel(CRect{0, 0, 500, 500}), 2);
        EXPECT_FALSE(CanChangeAlternate(doc));
    }
    {
        CQarnDoc doc(m_services);
        fill(doc, 1);
        ASSERT_EQ(doc.SetSel(CRect{0, 0, 500, 500}), 1);
        EXPECT_TRUE(CanChangeAlternate(doc));  // a rectangle selection of one part is fine
    }
    {
        CQarnDoc doc(m_services);
        fill(doc, 1);
        // A drag selection makes the part the temporary object, yet the switch is still refused.
        ASSERT_EQ(doc.SetDrag(CRect{0, 0, 500, 500}), 1);
        ASSERT_NE(doc.GetTmpObj(), nullptr);
        EXPECT_FALSE(CanChangeAlternate(doc));
        ChangeAlternate(doc);
        EXPECT_EQ(dynamic_cast<CQarnPart*>(doc.GetTmpObj())->GetPartIndex()->GetName(), "74LS04");
    }
}

}  // namespace

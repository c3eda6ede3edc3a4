// The find dialog's logic: which texts it finds, the order of its rows and the jump.
#include "editor/view/find.h"

#include "drawing/qarncmnt.h"
#include "drawing/qarntag.h"
#include "platform/profile/profile.h"
#include "tests/editor/view/viewtest.h"

namespace {

using namespace viewtest;

// Each test starts with a 400 x 300 view on the fixture's document; the helpers below add objects
// to its pages and run searches through CFind on that view.
class FindTest : public ViewTest {
protected:
    // The base SetUp runs before MakeView, so the view is built on the fixture the base has
    // prepared.
    void SetUp() override {
        ViewTest::SetUp();
        MakeView(400, 300);
    }
    // Rows for a part made here report a point 40 right of and 10 below the pin given: a pin at
    // {100, 100} shows up as 140,110 in every test below.
    CQarnPart* Part(const char* ref, const char* name, CPoint pin, int layer = 0) {
        CQarnPart* p = AddPart(pin, layer);
        p->SetRef(std::string(ref));
        p->SetName(std::string(name));
        return p;
    }
    // T is any text object with SetText and SetP1; the pointer Add returns lets a test change the
    // object afterwards, as with SetStatus.
    template <class T>
    T* Text(const char* text, CPoint at, int layer = 0) {
        auto obj = std::make_unique<T>();
        obj->SetText(std::string_view(text));
        obj->SetP1(at);
        return Add(std::move(obj), layer);
    }
    // The rows as "text@x,y".
    std::vector<std::string> Rows(const CFind& find) {
        std::vector<std::string> rows;
        // Rows keep CFind's own order, so comparing these strings checks the order as well as the
        // texts and their positions.
        for (const CFindResult& r : find.Rows())
            rows.push_back(r.m_strText + "@" + std::to_string(r.Position().x) + "," +
                           std::to_string(r.Position().y));
        return rows;
    }
    // A fresh CFind on the fixture's view, searched once and returned by value.
    CFind Find(std::string_view pattern, bool complete) {
        CFind find(m_view.get());
        // Set before Search, which reads it to choose between whole-text and substring matching.
        find.m_bComplete = complete;
        find.Search(pattern);
        return find;
    }
};

TEST_F(FindTest, ExactAndSubstringMatchBytesWithCase) {
    Part("R1", "10k", {100, 100});
    Part("R10", "1k", {200, 200});
    Text<CQarnLabel>("r1", {300, 300});
    // Each case lists its rows in the order the search must give them.
    struct Case {
        const char* pattern;
        bool complete;
        std::vector<std::string> rows;
    } cases[] = {
        // R1 does not find R10 when the whole text must match; both as a part of a text.
        {"R1", true, {"R1@140,110"}},
        {"R1", false, {"R1@140,110", "R10@240,210"}},
        // Letter case matters.
        {"r1", true, {"r1@300,300"}},
        {"k", false, {"10k@140,110", "1k@240,210"}},
        {"", true, {}},
    };
    for (const Case& c : cases) {
        // A failure then names its case, for example "R1 exact" or "k part".
        SCOPED_TRACE(std::string(c.pattern) + (c.complete ? " exact" : " part"));
        EXPECT_EQ(Rows(Find(c.pattern, c.complete)), c.rows);
    }
}

TEST_F(FindTest, EmptyPatternListsEveryTextOfTheEditPageOncePerKindInTextOrder) {
    // Only the name of this part is needed; the cast below keeps it from being reported as unused.
    CQarnPart* bound = Part("U2", "LS00", {100, 100});
    // A part bound to no library entry.
    auto unbound = std::make_unique<CQarnPart>();
    // Made directly rather than through Part, this part's rows report its P1 exactly as set
    // (240,110), with no offset.
    unbound->SetP1({240, 110});
    unbound->SetRef(std::string("U1"));
    unbound->SetName(std::string("LS04"));
    Add(std::move(unbound));
    Text<CQarnTag>("CLK", {50, 50});
    Text<CQarnLabel>("A0", {60, 60});
    Text<CQarnComment>("NOTE", {70, 70});
    Text<CQarnLabel>("OTHER", {80, 80}, 1);  // another page
    // A deleted text on the edit page is not listed either.
    Text<CQarnLabel>("GONE", {90, 90})->SetStatus(OBJ_DELETED);
    (void)bound;

    const CFind find = Find("", false);
    // The bound part three times (reference, name, library name "R"), the unbound one twice;
    // rows in byte order of their texts.
    EXPECT_EQ(Rows(find),
              (std::vector<std::string>{"A0@60,60", "CLK@50,50", "LS00@140,110", "LS04@240,110",
                                        "NOTE@70,70", "R@140,110", "U1@240,110", "U2@140,110"}));
    // The row kind, taken in the same order as the rows above; every row of a part has
    // FIND_IMAGE_PART, whichever of its texts matched.
    const int kinds[] = {FIND_IMAGE_LABEL,   FIND_IMAGE_TAG,  FIND_IMAGE_PART, FIND_IMAGE_PART,
                         FIND_IMAGE_COMMENT, FIND_IMAGE_PART, FIND_IMAGE_PART, FIND_IMAGE_PART};
    // This stops the test before the loop indexes past the end when the counts differ.
    ASSERT_EQ(find.Rows().size(), std::size(kinds));
    for (std::size_t i = 0; i < find.Rows().size(); ++i)
        EXPECT_EQ(find.Rows()[i].m_nImage, kinds[i]) << i;

    // Exact with an empty pattern: only empty texts.
    Text<CQarnLabel>("", {10, 10});
    // The empty exact search in the first test found nothing only because no empty text existed;
    // this empty label is the one match.
    EXPECT_EQ(Rows(Find("", true)), (std::vector<std::string>{"@10,10"}));
}

TEST_F(FindTest, CommentsAreSearchedWithoutTheirFontSuffix) {
    CQarnComment* c = Text<CQarnComment>("NOTE R1", {70, 70});
    // The stored text holds "&!:" after what was set. An exact match on "NOTE R1" and no rows for
    // "&!" show that only the part in front of it is searched.
    ASSERT_NE(c->GetText()->find("&!:"), std::string::npos);
    EXPECT_EQ(Rows(Find("NOTE R1", true)), (std::vector<std::string>{"NOTE R1@70,70"}));
    EXPECT_TRUE(Find("&!", false).Rows().empty());
}

TEST_F(FindTest, KindBoxesChooseWhatIsSearchedAndEnableTheSearch) {
    Part("X1", "X", {100, 100});
    Text<CQarnTag>("X", {50, 50});
    Text<CQarnLabel>("X", {60, 60});
    Text<CQarnComment>("X", {70, 70});
    CFind find(m_view.get());
    find.m_bComplete = false;
    // Four of the six kinds are off; the part's name and the label are still searched.
    find.m_bPartNum = find.m_bPartLibName = find.m_bTag = find.m_bComment = false;
    find.Search("X");
    // The part's name and the label.
    EXPECT_EQ(Rows(find), (std::vector<std::string>{"X@140,110", "X@60,60"}));
    // Search stays possible while at least one kind is on.
    EXPECT_TRUE(find.CanSearch());
    find.m_bPartVal = find.m_bLabel = false;
    EXPECT_FALSE(find.CanSearch());
    find.m_bComplete = true;
    // Whole-text matching does not enable a search when no kind is on.
    EXPECT_FALSE(find.CanSearch());
}

TEST_F(FindTest, SelectingARowJumpsAndColumnsSortAscending) {
    Part("C", "v", {500, 100});
    Part("A", "v", {100, 600});
    Part("B", "v", {300, 300});
    CFind find(m_view.get());
    find.m_bComplete = true;
    find.Search("v");
    ASSERT_EQ(find.Rows().size(), 3u);

    // Running the sort twice shows that the same column sorts ascending again instead of
    // reversing.
    for (int twice = 0; twice < 2; ++twice) {
        find.SortByColumn(1);
        EXPECT_EQ(find.Rows()[0].Position().x, 140);
        EXPECT_EQ(find.Rows()[2].Position().x, 540);
    }
    // Column 2 is y: pins at 100, 300 and 600 give 110 and 610 at the ends.
    find.SortByColumn(2);
    EXPECT_EQ(find.Rows()[0].Position().y, 110);
    EXPECT_EQ(find.Rows()[2].Position().y, 610);

    EXPECT_FALSE(find.m_bJumped);
    // After the y sort, row 2 is part A (pin {100, 600}). Selecting it records the jump and moves
    // the view's pointer to the row's position.
    find.SelectRow(2);
    EXPECT_TRUE(find.m_bJumped);
    EXPECT_EQ(find.m_ptJump, (CPoint{140, 610}));
    EXPECT_EQ(Pointer(*m_view).m_ptCursor, (CPoint{140, 610}));
    // An index past the last row leaves the jump and the cursor unchanged.
    find.SelectRow(7);  // no such row: nothing moves
    EXPECT_EQ(Pointer(*m_view).m_ptCursor, (CPoint{140, 610}));
}

TEST_F(FindTest, OptionsPersistInTheSearchSection) {
    const std::string ini = m_temp.Path() + "find.INI";
    {
        platform::Profile profile(ini);
        // Constructed without a view; only the options are used.
        CFind find;
        find.LoadOptions(profile);
        // With no settings file yet, the loaded options come out on.
        EXPECT_TRUE(find.m_bComplete && find.m_bPartNum && find.m_bComment);
        find.m_bComplete = false;
        find.m_bTag = false;
        EXPECT_TRUE(find.SaveOptions(profile));
    }
    // Saved as 0/1 values under the [Search] section.
    const std::string text = File("find.INI");
    EXPECT_NE(text.find("[Search]"), std::string::npos);
    EXPECT_NE(text.find("Complete=0"), std::string::npos);
    EXPECT_NE(text.find("Tag=0"), std::string::npos);
    EXPECT_NE(text.find("Label=1"), std::string::npos);
    platform::Profile profile(ini);
    CFind again;
    again.LoadOptions(profile);
    EXPECT_FALSE(again.m_bComplete);
    EXPECT_FALSE(again.m_bTag);
    EXPECT_TRUE(again.m_bLabel);
}

TEST_F(FindTest, FindCommandFixesFloatingDataAndMovesThePointerAfterAJump) {
    struct CJumpingHost : CFakeHost {
        // Stands in for the dialog: it searches "R7" and selects the first row when there is one,
        // which makes the view jump.
        void RunFindDialog(CFind& dlg) override {
            ++runs;
            dlg.Search("R7");
            if (!dlg.Rows().empty()) dlg.SelectRow(0);
        }
        int runs = 0;
    };
    // The fixture's host is replaced by one whose dialog selects the first row.
    CJumpingHost host;
    // The view is rebuilt on this host and resized before its initial update.
    m_view = std::make_unique<CQarnView>(m_doc, host, host);
    host.view = m_view.get();
    m_view->OnSize(400, 300);
    m_view->OnInitialUpdate();
    Part("R7", "1k", {100, 100});
    auto floating = std::make_unique<CQarnLabel>();
    floating->SetText(std::string_view("F"));
    // Added through AddData, the label floats, so the command below has something to fix.
    ASSERT_TRUE(m_doc.AddData(std::move(floating)));

    // One dialog run, the floating data fixed, the pointer moved to the part's row and exactly one
    // pointer warp made.
    EXPECT_TRUE(m_view->OnCommand(ID_EDIT_FIND));
    EXPECT_EQ(host.runs, 1);
    EXPECT_EQ(m_doc.GetTmpFlags(), 0);
    EXPECT_EQ(Pointer(*m_view).m_ptCursor, (CPoint{140, 110}));
    ASSERT_EQ(host.warps.size(), 1u);
    // host is a local of this test while m_view belongs to the fixture and would otherwise be
    // destroyed after host has gone.
    m_view.reset();  // before its host
}

}  // namespace

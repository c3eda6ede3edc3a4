// Placement: lines laid leg by leg with the pin checks of wires, markers from the tools, the
// text dialogs and the part dialog, each as the view's placement operations see them.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "drawing/partlib.h"
#include "drawing/partlibtable.h"
#include "drawing/qarnbus.h"
#include "drawing/qarncmnt.h"
#include "drawing/qarndash.h"
#include "drawing/qarndash2.h"
#include "drawing/qarnentr.h"
#include "drawing/qarnjunc.h"
#include "drawing/qarntag.h"
#include "platform/profile/profile.h"
#include "tests/editor/view/viewtest.h"

namespace {

using namespace viewtest;
using Segment = std::pair<CPoint, CPoint>;

// Fixture for placement through the view. Its teardown frees the part libraries before the base
// teardown, so a library loaded by one test is gone before the next test starts.
class PlaceTest : public ViewTest {
protected:
    void TearDown() override {
        FreeLibraries();
        ViewTest::TearDown();
    }
    // The ends of the drawing's objects of a kind, in list order.
    std::vector<Segment> Ends(int type) {
        // Ends lists the P1/P2 pairs in list order, so a test that compares them with expected
        // legs depends on new objects being appended after the existing ones.
        std::vector<Segment> ends;
        for (CQarnObj* obj : Live(type)) ends.emplace_back(obj->GetP1(), obj->GetP2());
        return ends;
    }
    // Draws a line with the current tool: from s, over the elbow, to f.
    void Line(CPoint s, CPoint f, bool horzFirst) {
        // Line writes the anchor, current point and elbow choice into the capture state before
        // calling the tool's placement operation. The operation is expected to return true even
        // when it lays nothing, as in the refused and zero-length cases.
        CQarnView::CClientDC dc(*m_view);
        Capture(*m_view).m_ptAnchor = s;
        Capture(*m_view).m_ptCurrent = f;
        Capture(*m_view).m_bHorzFirst = horzFirst;
        switch (Tool(*m_view).m_nTool) {
            case ID_TOOL_WIRE:
                EXPECT_TRUE(m_view->PlaceWire(dc));
                break;
            case ID_TOOL_BUS:
                EXPECT_TRUE(m_view->PlaceBus(dc));
                break;
            case ID_TOOL_DASH:
                EXPECT_TRUE(m_view->PlaceDash(dc));
                break;
            // Any other tool, here ID_TOOL_SOLIDLINE, is laid by PlaceSolidLine.
            default:
                EXPECT_TRUE(m_view->PlaceSolidLine(dc));
                break;
        }
    }
};

// From S = (100, 100) to F, horizontal leg first unless said; a part pin may stand on the
// way, with or without a wire already ending on it.
TEST_F(PlaceTest, WireLegsStopAtPinsAndAreRefusedThroughThem) {
    // pin is where a part pin stands, if anywhere; legs are the wires expected to be newly laid;
    // chainEnd is expected both in m_bChainEnd and in m_bRightDown.
    struct Case {
        const char* what;
        CPoint f;
        bool horzFirst;
        std::optional<CPoint> pin;
        bool wireOnPin;
        std::vector<Segment> legs;
        bool refused;
        bool chainEnd;
    } cases[] = {
        {"no pin: two legs",
         {200, 150},
         true,
         {},
         false,
         {{{100, 100}, {200, 100}}, {{200, 100}, {200, 150}}},
         false,
         false},
        {"vertical leg first",
         {200, 150},
         false,
         {},
         false,
         {{{100, 100}, {100, 150}}, {{100, 150}, {200, 150}}},
         false,
         false},
        {"start on a free pin",
         {200, 150},
         true,
         CPoint{100, 100},
         false,
         {{{100, 100}, {200, 100}}, {{200, 100}, {200, 150}}},
         false,
         false},
        {"start on a pin with a wire", {200, 150}, true, CPoint{100, 100}, true, {}, true, false},
        {"pin inside the second leg", {200, 150}, true, CPoint{200, 125}, false, {}, true, false},
        {"end on a free pin",
         {200, 150},
         true,
         CPoint{200, 150},
         false,
         {{{100, 100}, {200, 100}}, {{200, 100}, {200, 150}}},
         false,
         true},
        {"end on a pin with a wire", {200, 150}, true, CPoint{200, 150}, true, {}, true, false},
        {"pin beyond the end",
         {200, 150},
         true,
         CPoint{200, 160},
         false,
         {{{100, 100}, {200, 100}}, {{200, 100}, {200, 150}}},
         false,
         false},
        {"straight: one leg",
         {200, 100},
         true,
         {},
         false,
         {{{100, 100}, {200, 100}}},
         false,
         false},
        {"zero length: nothing", {100, 100}, true, {}, false, {}, false, false},
    };
    CQarnView& view = MakeView(400, 300);
    Tool(view).m_nTool = ID_TOOL_WIRE;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewDrawing();
        // The refusal and chain options outlive a placement in the view, so each case clears them
        // before laying its line.
        Options(view).m_bWireRefused = false;
        Options(view).m_ptRefusedStart = {};
        Options(view).m_bRefusedHorzFirst = false;
        Options(view).m_bChainEnd = false;
        Capture(view).m_bRightDown = false;
        if (c.pin) AddPart(*c.pin);
        // A wire that ends on the pin from below the sheet's other objects.
        if (c.wireOnPin) AddWire(*c.pin, {c.pin->x - 50, c.pin->y});
        // Wires already present, such as the one on the pin, are counted here so that only the
        // legs this line lays are compared.
        const std::vector<Segment> before = Ends(QARN_WIRE);

        Line({100, 100}, c.f, c.horzFirst);

        std::vector<Segment> laid = Ends(QARN_WIRE);
        // Drops the first before.size() entries. For example, in "end on a pin with a wire" one
        // wire is already there; nothing is appended, so the remainder is empty.
        laid.erase(laid.begin(), laid.begin() + static_cast<long>(before.size()));
        EXPECT_EQ(laid, c.legs);
        EXPECT_EQ(Options(view).m_bWireRefused, c.refused);
        EXPECT_EQ(Options(view).m_bChainEnd, c.chainEnd);
        EXPECT_EQ(Capture(view).m_bRightDown, c.chainEnd);
        // A refused line remembers its start (100, 100) and its elbow choice.
        if (c.refused) {
            EXPECT_EQ(Options(view).m_ptRefusedStart, (CPoint{100, 100}));
            EXPECT_EQ(Options(view).m_bRefusedHorzFirst, c.horzFirst);
        }
        // Each leg is its own generation: one undo takes back the last leg.
        if (c.legs.size() == 2) {
            m_doc.Undo();
            EXPECT_EQ(Ends(QARN_WIRE).size(), before.size() + 1);
        }
    }
}

TEST_F(PlaceTest, BusesAndGraphicLinesIgnorePins) {
    // The pin at (150, 100) lies on the bus's first leg, yet the bus still lays both legs and sets
    // no chain end.
    CQarnView& view = MakeView(400, 300);
    AddPart({150, 100});  // on the first leg

    Tool(view).m_nTool = ID_TOOL_BUS;
    Line({100, 100}, {200, 150}, true);
    EXPECT_EQ(Ends(QARN_BUS),
              (std::vector<Segment>{{{100, 100}, {200, 100}}, {{200, 100}, {200, 150}}}));
    EXPECT_FALSE(Options(view).m_bChainEnd);

    // Graphic lines are one straight segment; a zero-length one is not laid.
    Tool(view).m_nTool = ID_TOOL_DASH;
    Line({100, 100}, {200, 150}, true);
    Tool(view).m_nTool = ID_TOOL_SOLIDLINE;
    // The zero-length solid line lays nothing. The next one is a CQarnDash2 in the QARN_DASH list,
    // so the list holds two objects.
    Line({300, 300}, {300, 300}, true);
    Line({300, 300}, {250, 200}, false);
    const std::vector<CQarnObj*> lines = Live(QARN_DASH);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(dynamic_cast<CQarnDash*>(lines[0]), nullptr);
    EXPECT_EQ(lines[0]->GetP1(), (CPoint{100, 100}));
    EXPECT_EQ(lines[0]->GetP2(), (CPoint{200, 150}));
    EXPECT_NE(dynamic_cast<CQarnDash2*>(lines[1]), nullptr);
    // Flags of 0 mean the lines were fixed and nothing is left floating.
    EXPECT_EQ(m_doc.GetTmpFlags(), 0);
}

TEST_F(PlaceTest, MarkersAreFixedAtTheMarkerOnTheEditPage) {
    CQarnView& view = MakeView(400, 300);
    // Every marker must take the edit page, 3, as its layer.
    m_doc.m_nEditLayer = 3;
    const struct {
        int tool;
        int style;
    } entries[] = {{ID_TOOL_BUSENTRY, 0},
                   {ID_TOOL_BUSENTRY2, 1},
                   {ID_TOOL_WIREENTRY, 2},
                   {ID_TOOL_WIREENTRY2, 3}};
    CQarnView::CClientDC dc(view);
    int x = 100;
    // The four entry tools give styles 0 to 3 in order, at x = 100, 120, 140 and 160 on y = 100.
    for (const auto& e : entries) {
        Tool(view).m_nTool = e.tool;
        Tool(view).m_ptMarker = {x, 100};
        EXPECT_TRUE(view.PlaceEntry(dc));
        x += 20;
    }
    Tool(view).m_ptMarker = {50, 60};
    // The junction is placed at the tool's marker, not at a click point.
    EXPECT_TRUE(view.PlaceJunction(dc));

    std::vector<CQarnObj*> placed = Live(QARN_ENTRY);
    ASSERT_EQ(placed.size(), 4u);
    // Folding old generations reorders the lists: by place.
    std::sort(placed.begin(), placed.end(),
              [](CQarnObj* a, CQarnObj* b) { return a->GetP1().x < b->GetP1().x; });
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(placed[i]->GetStyle(), entries[i].style);
        EXPECT_EQ(placed[i]->GetP1(), (CPoint{100 + 20 * i, 100}));
        EXPECT_EQ(placed[i]->GetLayer(), 3);
    }
    ASSERT_EQ(Live(QARN_JUNC).size(), 1u);
    EXPECT_EQ(Live(QARN_JUNC)[0]->GetP1(), (CPoint{50, 60}));
    EXPECT_EQ(m_doc.GetTmpFlags(), 0);
    EXPECT_TRUE(m_doc.CanUndo());
}

TEST_F(PlaceTest, TagTextWithABlankIsAskedForAgain) {
    CQarnView& view = MakeView(400, 300);
    m_doc.m_nEditLayer = 2;
    m_host.options.m_strLastTag = "OLD";
    // The first dialog answer, "A B", holds a blank and is refused with a message. The second,
    // "AB" with frame kind 1, is accepted.
    m_host.dialogs.tags = {{true, "A B", 2}, {true, "AB", 1}};
    {
        CQarnView::CClientDC dc(view);
        // The click (103, 107) is expected to land on (100, 110).
        EXPECT_TRUE(view.PlaceTag(dc, {103, 107}));
    }
    // The dialog came back with the typed text and the frame kind 0 again.
    EXPECT_EQ(m_host.dialogs.presets, (std::vector<std::string>{"OLD", "A B"}));
    EXPECT_EQ(m_host.dialogs.presetFrames, (std::vector<int>{0, 0}));
    EXPECT_EQ(m_host.messages, (std::vector<std::string>{"スペースは使えません。  "}));

    auto* tag = dynamic_cast<CQarnTag*>(m_doc.GetTmpObj());
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(*tag->GetText(), "AB");
    EXPECT_EQ(tag->GetStyle(), 1);
    EXPECT_EQ(tag->GetP1(), (CPoint{100, 110}));  // snapped
    EXPECT_EQ(tag->GetLayer(), 2);
    // The new tag floats: it is single, new and modified, not fixed.
    EXPECT_EQ(m_doc.GetTmpFlags(), TMP_SINGLE | TMP_NEW | TMP_MODIFIED);
    EXPECT_TRUE(Overlay(view).m_bTmpShown && Overlay(view).m_bSelectFrameShown);
    EXPECT_EQ(m_host.options.m_strLastTag, "AB");
    // Nothing was posted, so the tag tool stays chosen.
    EXPECT_TRUE(m_host.posted.empty());
}

// Cancel chooses the select tool; an empty label or comment places nothing and keeps the tool.
TEST_F(PlaceTest, CancelAndEmptyTextsPlaceNothing) {
    // Each case answers the tag, label and comment dialogs alike with the empty text and its OK
    // flag; only the dialog of the case's tool is used.
    CQarnView& view = MakeView(400, 300);
    struct Case {
        int tool;
        bool ok;
        std::vector<int> posted;
    } cases[] = {
        {ID_TOOL_TAG, false, {ID_TOOL_SELECT}},
        {ID_TOOL_LABEL, false, {ID_TOOL_SELECT}},
        {ID_TOOL_COMMENT, false, {ID_TOOL_SELECT}},
        {ID_TOOL_LABEL, true, {}},
        {ID_TOOL_COMMENT, true, {}},
    };
    for (const Case& c : cases) {
        m_host.posted.clear();
        m_host.dialogs.tags = {{c.ok, ""}};
        m_host.dialogs.labels = {{c.ok, ""}};
        m_host.dialogs.comments = {{c.ok, ""}};
        CQarnView::CClientDC dc(view);
        bool done = false;
        if (c.tool == ID_TOOL_TAG) done = view.PlaceTag(dc, {100, 100});
        if (c.tool == ID_TOOL_LABEL) done = view.PlaceLabel(dc, {100, 100});
        if (c.tool == ID_TOOL_COMMENT) done = view.PlaceComment(dc, {100, 100});
        // Cancel still returns true; it posts ID_TOOL_SELECT and places nothing.
        EXPECT_TRUE(done) << c.tool;
        EXPECT_EQ(m_doc.GetTmpFlags(), 0) << c.tool;
        EXPECT_EQ(m_host.posted, c.posted) << c.tool;
    }
    // An empty tag is a tag.
    m_host.dialogs.tags = {{true, ""}};
    CQarnView::CClientDC dc(view);
    // An empty text accepted for a tag still gives a floating CQarnTag.
    EXPECT_TRUE(view.PlaceTag(dc, {100, 100}));
    EXPECT_NE(dynamic_cast<CQarnTag*>(m_doc.GetTmpObj()), nullptr);
}

TEST_F(PlaceTest, CommentFontChoiceSetsTheStyle) {
    CQarnView& view = MakeView(400, 300);
    // Checking the built-in font gives style 0; leaving it unchecked gives style 1.
    for (bool builtIn : {false, true}) {
        NewDrawing();
        m_host.dialogs.comments = {{true, "NOTE", 0, builtIn}};
        CQarnView::CClientDC dc(view);
        EXPECT_TRUE(view.PlaceComment(dc, {100, 100}));
        auto* comment = dynamic_cast<CQarnComment*>(m_doc.GetTmpObj());
        ASSERT_NE(comment, nullptr);
        EXPECT_EQ(comment->GetStyle(), builtIn ? 0 : 1);
        EXPECT_EQ(m_host.options.m_strLastComment, "NOTE");
    }
    // The next dialog opens with the last text and the built-in font unchecked.
    EXPECT_EQ(m_host.dialogs.presets, (std::vector<std::string>{"", "NOTE"}));
}

TEST_F(PlaceTest, PartReferencePointLandsOnTheSnappedClick) {
    const std::string lib = m_temp.Path() + "test.LB3";
    // NOPIN comes first, so LEFT is entry 1 of library 0, which is what m_nLastPart must show
    // after placement.
    ASSERT_TRUE(
        platform::fs::WriteFile(lib,
                                "+QARN3_LIB_V.1.0\r\n"
                                "+COMP,N:NOPIN,X:3,Y:2,B:1,-COMP\r\n"
                                "+COMP,N:LEFT,X:3,Y:2,B:1\r\n+PIN,N:A,L:L1,-PIN\r\n-COMP\r\n"
                                "-QARN3_LIB_V.1.0\r\n"));
    ASSERT_TRUE(platform::fs::WriteFile(m_temp.Path() + "libdone.lib", ""));
    platform::Profile profile(m_temp.Path() + "Tebrix_Drafter.INI");
    ASSERT_TRUE(profile.WriteString("Library", "LIB0", lib));
    // LoadLibraries is expected to report the one library listed under LIB0.
    ASSERT_EQ(LoadLibraries(true, profile), 1);

    CQarnView& view = MakeView(400, 300);
    m_doc.m_nEditLayer = 1;
    Tool(view).m_nLastLibrary = 7;  // an empty slot: the dialog opens on the first library
    m_host.partAnswers = {{0, "LEFT", "Q"}};  // a prefix typed in the dialog
    CPoint at{123, 117};
    {
        CQarnView::CClientDC dc(view);
        // PlacePart writes the snapped point back into at: (123, 117) becomes (120, 120).
        EXPECT_TRUE(view.PlacePart(dc, at));
    }
    EXPECT_EQ(m_host.partPresets, std::vector<int>{0});
    EXPECT_EQ(at, (CPoint{120, 120}));
    auto* part = dynamic_cast<CQarnPart*>(m_doc.GetTmpObj());
    ASSERT_NE(part, nullptr);
    // The part's reference point is the snapped click, and its area starts there.
    EXPECT_EQ(part->GetRefPoint(), (CPoint{120, 120}));
    EXPECT_EQ(part->GetArea(), (CRect{120, 120, 160, 140}));
    EXPECT_EQ(*part->GetName(), "LEFT");
    // The prefix Q typed in the dialog replaces the library's default prefix.
    EXPECT_EQ(*part->GetRef(), "Q1");  // the drawing's first reference with that prefix
    EXPECT_EQ(part->GetLayer(), 1);
    // The dialog's choice is remembered as library 0, replacing the empty slot 7.
    EXPECT_EQ(Tool(view).m_nLastLibrary, 0);
    EXPECT_EQ(g_pPartLib[0]->m_nLastPart, 1);
    EXPECT_TRUE(Overlay(view).m_bTmpShown && Overlay(view).m_bSelectFrameShown);

    // A name no library holds: the message, nothing placed, the tool stays; Cancel chooses
    // the select tool.
    m_doc.FixTmpData();
    m_host.partAnswers = {{0, "NONE", ""}};
    CQarnView::CClientDC dc(view);
    EXPECT_TRUE(view.PlacePart(dc, at));
    EXPECT_EQ(m_host.messages,
              (std::vector<std::string>{"登録されたﾗｲﾌﾞﾗﾘには\"NONE\"が存在しません"}));
    EXPECT_EQ(m_doc.GetTmpFlags(), 0);
    EXPECT_TRUE(m_host.posted.empty());
    // With no answer left, the dialog is cancelled; this posts the select tool.
    EXPECT_TRUE(view.PlacePart(dc, at));
    EXPECT_EQ(m_host.posted, std::vector<int>{ID_TOOL_SELECT});
}

}  // namespace

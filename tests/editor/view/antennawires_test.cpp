// Antenna wires: which wire ends are free, the passes, and the report lines.
#include "editor/view/antennawires.h"

#include "drawing/qarnentr.h"
#include "drawing/qarnjunc.h"
#include "platform/text/cp932.h"
#include "tests/editor/view/viewtest.h"

namespace {

using namespace viewtest;

std::string Cp932(std::string_view utf8) {
    return platform::text::Utf8ToCp932(utf8).value();
}

class AntennaTest : public ViewTest {
protected:
    void Junction(CPoint at) {
        auto j = std::make_unique<CQarnJunc>();
        j->SetP1(at);
        Add(std::move(j));
    }
    void Entry(CPoint at, int style) {
        auto e = std::make_unique<CQarnEntry>();
        e->SetP1(at);
        e->SetStyle(style);
        Add(std::move(e));
    }
};

TEST_F(AntennaTest, FreeEndsAreReportedAndTheirWiresGoPassAfterPass) {
    CQarnWire* w1 = AddWire({100, 100}, {200, 100});  // both ends free
    // A closed ring: all stay.
    AddWire({400, 100}, {500, 100});
    AddWire({500, 100}, {500, 200});
    AddWire({500, 200}, {400, 200});
    AddWire({400, 200}, {400, 100});
    // Crossing without a junction: four free ends.
    AddWire({100, 300}, {300, 300});
    AddWire({200, 250}, {200, 350});
    // From a junction: the second wire dangles; the first goes in the next pass.
    Junction({600, 300});
    CQarnWire* w2 = AddWire({600, 300}, {700, 300});
    AddWire({700, 300}, {700, 400});
    // From a pin to the far end of an entry of style 0: stays.
    AddPart({100, 500});
    Entry({90, 610}, 0);
    CQarnWire* w4 = AddWire({100, 500}, {100, 600});
    // Over a pin that lies strictly inside it: connected at both ends.
    AddPart({200, 700});
    CQarnWire* w5 = AddWire({150, 700}, {250, 700});
    // Collinear: the end of the second lies inside the first, whose end lies inside the second.
    Junction({300, 800});
    AddWire({300, 800}, {500, 800});
    AddWire({400, 800}, {600, 800});
    // On another page a pin at the same place connects nothing.
    AddPart({800, 100}, 1);
    AddWire({800, 100}, {900, 100});

    const CAntennaScan scan = DeleteAntennaWires(m_doc);
    EXPECT_EQ(scan.m_report, Cp932("【***アンテナ線を削除しました***】\r\n"
                                   "  [XY座標] 100 100 [ページ] 1\r\n"
                                   "  [XY座標] 200 100 [ページ] 1\r\n"
                                   "  [XY座標] 100 300 [ページ] 1\r\n"
                                   "  [XY座標] 300 300 [ページ] 1\r\n"
                                   "  [XY座標] 200 250 [ページ] 1\r\n"
                                   "  [XY座標] 200 350 [ページ] 1\r\n"
                                   "  [XY座標] 700 400 [ページ] 1\r\n"
                                   "  [XY座標] 600 800 [ページ] 1\r\n"
                                   "  [XY座標] 800 100 [ページ] 1\r\n"
                                   "  [XY座標] 900 100 [ページ] 1\r\n"
                                   // second pass
                                   "  [XY座標] 700 300 [ページ] 1\r\n"
                                   "  [XY座標] 500 800 [ページ] 1\r\n"));
    EXPECT_EQ(scan.m_nDeleted, 8);
    EXPECT_EQ(w1->GetStatus(), OBJ_DELETED);
    EXPECT_EQ(w2->GetStatus(), OBJ_DELETED);
    EXPECT_FALSE(w4->IsDeleted());
    EXPECT_FALSE(w5->IsDeleted());
    EXPECT_EQ(Live(QARN_WIRE).size(), 6u);  // the ring, w4 and w5

    // Nothing left to find: no lines at all.
    EXPECT_EQ(DeleteAntennaWires(m_doc).m_report, "");
}

TEST_F(AntennaTest, EntryEndsByStyleAndJunctions) {
    // Style 1 and 3 entries reach to the left, 0 and 2 to the right.
    const struct {
        int style;
        CPoint wireEnd;
        bool stays;
    } cases[] = {{0, {110, 90}, true}, {2, {110, 90}, true},  {1, {90, 90}, true},
                 {3, {90, 90}, true},  {1, {110, 90}, false}, {0, {100, 100}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        NewDrawing();
        Entry({100, 100}, c.style);
        Junction({c.wireEnd.x, 500});
        CQarnWire* w = AddWire(c.wireEnd, {c.wireEnd.x, 500});
        DeleteAntennaWires(m_doc);
        EXPECT_EQ(!w->IsDeleted(), c.stays);
    }
}

TEST(AntennaReport, LinesFollowTheBandRuleAndTheClosingNamesTheFile) {
    EXPECT_EQ(AntennaReportLine({10, 3000}), Cp932("  [XY座標] 10 3000 [ページ] 1\r\n"));
    // Beyond 145000 the old coordinates counted pages: 146000 is y 1000 of page 30.
    EXPECT_EQ(AntennaReportLine({10, 146000}), Cp932("  [XY座標] 10 1000 [ページ] 30\r\n"));
    EXPECT_EQ(AntennaReportClosing("/p/DRW/x.drw"), Cp932("\r\n【***保存先***】\r\n /p/DRW/x.drw"));
}

}  // namespace

// The print layout worked out by hand: default resolution, page size and margins, the page
// count with the 24-unit overlap, page positions, the pages print all prints and their titles.
#include "editor/view/printlayout.h"

#include <gtest/gtest.h>

#include "drawing/qarndoc.h"
#include "drawing/qarnwire.h"
#include "tests/common/fakedocservices.h"

namespace {

TEST(PrintLayoutTest, DefaultResolutionDividesThePrinterDownTowards150) {
    struct Case {
        int dpiX, dpiY, res;
    };
    const Case cases[] = {
        {600, 600, 150},                      // 600 / 4
        {360, 360, 180},                      // 360 / 2
        {200, 200, 200},                      // 200 / 1
        {96, 96, 96},                         // below 150: the printer's own
        {300, 300, 150},                      // 300 / 2
        {299, 299, 299},                      // 299 / 1
        {1200, 1200, 150}, {600, 1200, 150},  // the smaller of the two
        {0, 0, 0},                            // no device
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetDefaultPrintRes(c.dpiX, c.dpiY), c.res) << c.dpiX << " x " << c.dpiY;
}

TEST(PrintLayoutTest, PageSizeAndMargins) {
    struct Case {
        const char* name;
        CPrintDevice device;
        int res;
        int marginX, marginY, pageWidth, pageHeight;
    };
    const Case cases[] = {
        // Quarter-inch margins: 50 dots; (2000 - 100) dots at 200 dpi are 9.5 inches.
        {"both margins", {2000, 1500, 200, 200}, 100, 50, 50, 950, 700},
        // 300 dots is not more than two inches at 200 dpi: no margin across.
        {"narrow: no margin across", {300, 1500, 200, 200}, 100, 0, 50, 150, 700},
        {"exactly two inches: no margin", {400, 400, 200, 200}, 100, 0, 0, 200, 200},
        // 600 x 1200 dpi: 150 units per inch; (4800 - 300) / 600 and (9600 - 600) / 1200 inches.
        {"600 x 1200 dpi", {4800, 9600, 600, 1200}, 150, 150, 300, 1125, 1125},
        // Truncated: 150 x 3357 / 300 = 1678.5.
        {"A4 landscape at 300 dpi", {3507, 2480, 300, 300}, 150, 75, 75, 1678, 1165},
        // A resolution above the printer's: more units than dots.
        {"resolution above the dpi", {960, 720, 96, 96}, 300, 24, 24, 2850, 2100},
    };
    for (const Case& c : cases) {
        const std::optional<CPrintLayout> layout = CalcPrintLayout(c.device, c.res);
        ASSERT_TRUE(layout) << c.name;
        EXPECT_EQ(layout->res, c.res) << c.name;
        EXPECT_EQ(layout->marginX, c.marginX) << c.name;
        EXPECT_EQ(layout->marginY, c.marginY) << c.name;
        EXPECT_EQ(layout->pageWidth, c.pageWidth) << c.name;
        EXPECT_EQ(layout->pageHeight, c.pageHeight) << c.name;
    }
}

// A page that the overlap would swallow, or too narrow for one byte of a row, is refused with
// a reason instead of dividing by zero later.
TEST(PrintLayoutTest, UnprintablePagesAreRefused) {
    struct Case {
        const char* name;
        CPrintDevice device;
        int res;
    };
    const Case cases[] = {
        {"24 units across", {288, 2000, 600, 600}, 50},  // 50 x 288 / 600 = 24
        {"24 units down", {2000, 288, 600, 600}, 50},   {"7 dots across", {7, 1000, 1, 1}, 100},
        {"no resolution", {2000, 2000, 200, 200}, 0},   {"no device", {0, 0, 0, 0}, 150},
    };
    for (const Case& c : cases) {
        std::string problem;
        EXPECT_FALSE(CalcPrintLayout(c.device, c.res, &problem)) << c.name;
        EXPECT_FALSE(problem.empty()) << c.name;
    }
    // 25 units is enough.
    EXPECT_TRUE(CalcPrintLayout({300, 2000, 600, 600}, 50));
}

CPrintLayout Layout(int pageWidth, int pageHeight, int dpi = 300, int res = 150) {
    CPrintLayout layout;
    layout.res = res;
    layout.dpiX = layout.dpiY = dpi;
    layout.pageWidth = pageWidth;
    layout.pageHeight = pageHeight;
    return layout;
}

TEST(PrintLayoutTest, PagesOverlapBy24UnitsAndCountAcrossFirst) {
    // 3000 x 2000 on 1000 x 700 pages: 1 + ceil(2000 / 976) = 4 across, 1 + ceil(1300 / 676)
    // = 3 down.
    CPrintLayout layout = Layout(1000, 700);
    EXPECT_EQ(CountPrintPages(layout, {3000, 2000}), 12);
    EXPECT_EQ(layout.pagesAcross, 4);
    EXPECT_EQ(layout.pagesDown, 3);
    struct Case {
        int index;
        CPrintPage page;
    };
    const Case cases[] = {
        // x0, y0, w, h, and the dots at 300 dpi for 150 units per inch: twice the units.
        {0, {0, 0, 1000, 700, 2000, 1400}},
        {1, {976, 0, 1000, 700, 2000, 1400}},
        {4, {0, 676, 1000, 700, 2000, 1400}},
        // The last column and row are cut at the sheet: 3000 - 2928 and 2000 - 1352.
        {3, {2928, 0, 72, 700, 144, 1400}},
        {11, {2928, 1352, 72, 648, 144, 1296}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPrintPage(layout, {3000, 2000}, c.index), c.page) << "page " << c.index;

    // A sheet that fits: one page, the sheet itself. One unit more: a second page of 25.
    CPrintLayout fits = Layout(1000, 700);
    EXPECT_EQ(CountPrintPages(fits, {1000, 700}), 1);
    EXPECT_EQ(GetPrintPage(fits, {1000, 700}, 0), (CPrintPage{0, 0, 1000, 700, 2000, 1400}));
    EXPECT_EQ(CountPrintPages(fits, {640, 400}), 1);
    EXPECT_EQ(GetPrintPage(fits, {640, 400}, 0), (CPrintPage{0, 0, 640, 400, 1280, 800}));
    EXPECT_EQ(CountPrintPages(fits, {1001, 700}), 2);
    EXPECT_EQ(GetPrintPage(fits, {1001, 700}, 1), (CPrintPage{976, 0, 25, 700, 50, 1400}));

    // 600 x 1200 dpi at 150: the height in dots uses the vertical dpi.
    CPrintLayout tall = Layout(1125, 1125);
    tall.dpiX = 600;
    tall.dpiY = 1200;
    ASSERT_EQ(CountPrintPages(tall, {1000, 750}), 1);
    EXPECT_EQ(GetPrintPage(tall, {1000, 750}, 0), (CPrintPage{0, 0, 1000, 750, 4000, 6000}));
}

TEST(PrintLayoutTest, PrintAllTakesTheUsedPagesInOrderWithNumberedTitles) {
    CFakeDocServices services;
    CQarnDoc doc(services);
    doc.OnNewDocument();
    for (int layer : {3, 0, 3}) {
        auto wire = std::make_unique<CQarnWire>();
        wire->SetP1({10, 10});
        wire->SetP2({50, 10});
        wire->SetLayer(layer);
        doc.GetDataList(0)->push_back(std::move(wire));
    }
    // A deleted object does not make its page used.
    auto gone = std::make_unique<CQarnWire>();
    gone->SetLayer(7);
    gone->SetStatus(OBJ_DELETED);
    doc.GetDataList(0)->push_back(std::move(gone));
    EXPECT_EQ(UsedPages(doc), (std::vector<int>{0, 3}));

    EXPECT_EQ(PrintAllTitle("abc.drw", 0), "abc(1).drw");
    EXPECT_EQ(PrintAllTitle("abc.drw", 1), "abc(2).drw");
    EXPECT_EQ(PrintAllTitle("a.drw.drw", 11), "a(12).drw.drw");
    // No ".drw" (the search respects case): in front of the whole title.
    EXPECT_EQ(PrintAllTitle("draw1", 0), "(1)draw1");
    EXPECT_EQ(PrintAllTitle("A.DRW", 0), "(1)A.DRW");
}

}  // namespace

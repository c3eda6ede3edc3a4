// Placed parts in the view: the fix commits the drawing's numbering, painting shows the pin
// swaps of the drawing painted, and the floating image of several parts shows their marks and
// footprints.
#include <gtest/gtest.h>

#include <functional>

#include "drawing/partlibtable.h"
#include "parts/partnumbering.h"
#include "parts/qarnpart.h"
#include "platform/profile/profile.h"
#include "tests/editor/view/viewtest.h"

namespace {

using namespace viewtest;

// A view test with the parts of one library, loaded as the editor loads its settings' first
// library; the library's file is `name` in the program folder.
class OneLibraryViewTest : public ViewTest {
protected:
    void SetUpWithLibrary(const std::string& name, const std::string& bytes) {
        m_services.SetPartKind(PlacedPartKind());
        ViewTest::SetUp();
        ASSERT_TRUE(platform::fs::WriteFile(m_temp.Path() + name, bytes));
        ASSERT_TRUE(platform::fs::WriteFile(m_temp.Path() + "libdone.lib", ""));
        platform::Profile settings(m_temp.Path() + "Tebrix_Drafter.INI");
        ASSERT_TRUE(settings.WriteString("Library", "LIB0", m_temp.Path() + name));
        ASSERT_EQ(LoadLibraries(nullptr, settings), 1);
    }
    void TearDown() override {
        FreeLibraries();
        ViewTest::TearDown();
    }
};

class ViewPartsTest : public OneLibraryViewTest {
protected:
    void SetUp() override {
        // RES: one block, prefix R, one left pin numbered A.
        SetUpWithLibrary("lib.LB3",
                         "+QARN3_LIB_V.1.0\r\n+COMP,N:RES,X:2,Y:2,B:1,R:R\r\n+PIN,L:L1,M:A,-PIN\r\n"
                         "-COMP\r\n-QARN3_LIB_V.1.0\r\n");
    }
    // A RES bound by the drawing's numbering, floating at P1 (200, 200) with the part tool.
    CQarnPart* Float(CQarnView& view) {
        Tool(view).m_nTool = ID_TOOL_PART;
        auto part = std::make_unique<CQarnPart>();
        part->BindPartIndex(FindPart("RES"), PartNumbering(m_doc));
        part->SetP1({200, 200});
        CQarnPart* p = part.get();
        EXPECT_TRUE(m_doc.AddData(std::move(part)));
        return p;
    }
    // `number` pictures R1's pin number as the view shows it: the drawing's pin-number table
    // changes it (A swapped for Z), and another drawing's table (A for A) does not.
    void ExpectOwnPinSwaps(const std::function<std::vector<std::string>()>& number) {
        const std::vector<std::string> library = number();
        PartNumbering(m_doc).m_PinTable.Set("R1 A Z\r\n");
        const std::vector<std::string> swapped = number();
        EXPECT_NE(swapped, library);
        CQarnDoc other(m_services);
        PartNumbering(other).m_PinTable.Set("R1 A A\r\n");
        EXPECT_EQ(number(), swapped);
    }
};

TEST_F(ViewPartsTest, FixingAPlacedPartAdvancesTheNumbering) {
    CQarnView& view = MakeView(400, 300);
    EXPECT_EQ(*Float(view)->GetRef(), "R1");
    view.OnCommand(ID_TOOL_SELECT);
    EXPECT_EQ(m_doc.GetTmpFlags(), 0);
    EXPECT_EQ(PartNumbering(m_doc).m_Tables.m_PrefixRows, std::vector<std::string>{"R:2"});
    EXPECT_EQ(*Float(view)->GetRef(), "R2");
    // Undoing that fix gives R2 back.
    view.OnCommand(ID_TOOL_SELECT);
    m_doc.Undo();
    EXPECT_EQ(*Float(view)->GetRef(), "R2");
}

// The pin number of R1 stands left of its pin end (170, 190): the glyph columns 165..171,
// rows 182..188 at 1:1.
TEST_F(ViewPartsTest, PaintingShowsTheDrawingsOwnPinSwaps) {
    CQarnView& view = MakeView(400, 300);
    m_host.options.m_bDisplayGrid = false;
    CQarnPart* part = Float(view);
    view.OnCommand(ID_TOOL_SELECT);
    ASSERT_EQ(*part->GetRef(), "R1");
    auto number = [&] {
        Repaint();
        return Picture(view.Screen().Pixels(), 160, 180, 172, 189);
    };
    ExpectOwnPinSwaps(number);
}

// The floating part drawn in its final form shows the pin swaps of its drawing, as painting
// does, and not those of another drawing.
TEST_F(ViewPartsTest, FloatingPartShowsTheDrawingsOwnPinSwaps) {
    CQarnView& view = MakeView(400, 300);
    ASSERT_EQ(*Float(view)->GetRef(), "R1");
    auto number = [&] {
        platform::raster::PixelBuffer drawn(400, 300, kBlack);
        platform::raster::DeviceContext dc(drawn);
        view.OnPrepareDC(dc);
        view.DrawTmp(dc, &m_doc, DRAW_SCREEN, true);
        return Picture(drawn, 160, 180, 172, 189);
    };
    ExpectOwnPinSwaps(number);
}

// The automatic backup carries the drawing's own pin swaps; "tmp.pto99" beside the program is
// the last hand-over's (of another drawing, here) and stays as it was.
TEST_F(ViewPartsTest, TheAutomaticBackupLeavesTheHandOversPinTable) {
    CQarnView& view = MakeView(400, 300);
    Float(view);
    view.OnCommand(ID_TOOL_SELECT);
    PartNumbering(m_doc).m_PinTable.Set("R1 A Z\r\n");
    ASSERT_TRUE(platform::fs::WriteFile(m_temp.Path() + "tmp.pto99", "U2 A 81\r\n"));
    FileName(view) = "plan.drw";

    view.OnTimer(TIMER_BACKUP);

    CQarnDoc back(m_services);
    back.SetNewFrame(true);
    ASSERT_TRUE(back.OnOpenDocument(m_temp.Path() + "Back/DRW/back_plan.drw"));
    EXPECT_EQ(LiveObjects(back, QARN_PART).size(), 1u);
    EXPECT_EQ(PartNumbering(back).m_PinTable.Text(), "R1 A Z\r\n");
    EXPECT_EQ(File("tmp.pto99"), "U2 A 81\r\n");
}

// MARK: 2 x 2 grid units, a clock pin on the left, clock and negation on top, negation on the
// right, a plain pin at the bottom. FOOT: 2 x 2 with the pattern FP, shown by its footprint: a
// line, a filled box of four edges and a circle.
const char kMarkLibrary[] =
    "+QARN3_LIB_V.1.0\r\n"
    "+PTN,N:FP,X:3,Y:1\r\n+BMP\r\nO@\r\n-BMP\r\n+VEC\r\n"
    "01,FP      ,2  ,0 ,070,020,070,120\r\n"
    "01,FP      ,1  ,5 ,030,030,050,030\r\n"
    "01,FP      ,1  ,5 ,050,030,050,050\r\n"
    "01,FP      ,1  ,5 ,050,050,030,050\r\n"
    "01,FP      ,1  ,5 ,030,050,030,030\r\n"
    "01,FP      ,3  ,0 ,095,095,110,095\r\n"
    "-VEC\r\n-PTN\r\n"
    "+COMP,N:MARK,X:2,Y:2,B:1\r\n+PIN,L:L1,T:C,-PIN\r\n+PIN,L:T1,T:CN,-PIN\r\n"
    "+PIN,L:R1,T:N,-PIN\r\n+PIN,L:B1,-PIN\r\n-COMP\r\n"
    "+COMP,N:FOOT,X:2,Y:2,B:1,P:FP,-COMP\r\n"
    "-QARN3_LIB_V.1.0\r\n";

class ViewMarksTest : public OneLibraryViewTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SetUpWithLibrary("marks.LB3", kMarkLibrary));
        ASSERT_TRUE(g_bVectorPattern);
    }
    void TearDown() override {
        g_bVectorPattern = false;
        OneLibraryViewTest::TearDown();
    }
    CQarnPart* AddEntry(const char* name, CPoint p1) {
        auto part = std::make_unique<CQarnPart>();
        part->SetGeometryFromEntry(FindPart(name), 0, false);
        part->SetP1(p1);
        return Add(std::move(part));
    }
};

// A selection of several parts moves as its cached image, with the bodies left out of the live
// drawing: the marks and the footprint come from the image alone, so every pixel that the parts
// show when placed is red in the image (drawn twice they would cancel out).
TEST_F(ViewMarksTest, FloatingImageOfSeveralPartsShowsTheirMarksAndFootprints) {
    for (int level : {0, -1}) {
        SCOPED_TRACE(level);
        NewDrawing();
        AddEntry("MARK", {100, 100});
        AddEntry("FOOT", {200, 100});
        CQarnView& view = MakeView(500, 300, level);
        m_host.options.m_bDisplayGrid = false;
        Repaint();

        // What the parts show when placed.
        platform::raster::PixelBuffer placed(500, 300, kBlack);
        {
            platform::raster::DeviceContext dc(placed);
            view.OnPrepareDC(dc);
            view.DrawDocData(dc, &m_doc, DRAW_SCREEN);
        }

        ASSERT_EQ(m_doc.SetSel(CRect{0, 0, 300, 200}), 2);
        ASSERT_TRUE(view.PrepareBmpTmpCache());
        {
            CQarnView::CClientDC dc(view);
            view.DrawTmp(dc, &m_doc, DRAW_BLACK, true);
            view.DrawTmp(dc, &m_doc, DRAW_XOR, true);
        }
        view.Flush();
        // Around the two parts, away from the sheet frame.
        CRect around{60, 60, 215, 115};
        view.LogToDevRect(around);
        int missing = 0;
        int extra = 0;
        for (int y = around.top; y < around.bottom; ++y)
            for (int x = around.left; x < around.right; ++x) {
                const bool shown = placed.Pixel(x, y) != kBlack;
                const ColorRef image = Px(x, y);
                if (shown && image != kRed) ++missing;
                if (!shown && image != kBlack) ++extra;
            }
        EXPECT_EQ(missing, 0);
        EXPECT_EQ(extra, 0);
        EXPECT_FALSE(view.DrawContext().m_bSuppressBody);
    }
}

class ViewSymbolTest : public OneLibraryViewTest {
protected:
    void SetUp() override { SetUpWithLibrary("sym.LB3", kSymbolLibrary); }
};

// The part-frame option draws a blue frame beside a symbol on the screen; printing and export
// draw the symbol alone whatever the option says, and the screen shows the frames again after.
TEST_F(ViewSymbolTest, PartFramesShowOnTheScreenWithTheOptionAndNeverOnPaper) {
    CQarnView& view = MakeView(400, 300);  // part frames off
    m_host.options.m_bDisplayGrid = false;
    auto part = std::make_unique<CQarnPart>();
    part->SetGeometryFromEntry(FindPart("SYM"), 0, false);
    part->SetP1({100, 100});
    Add(std::move(part));
    // The body's top-left corner, a dot of the symbol, the middle of the top and right edges.
    auto shown = [&] {
        Repaint();
        return std::vector<ColorRef>{Px(80, 80), Px(81, 81), Px(90, 80), Px(100, 90)};
    };
    const std::vector<ColorRef> symbolAlone{kYellow, kYellow, kBlack, kBlack};
    // The symbol is OR-ed over the frame: yellow | blue = white where they meet.
    const std::vector<ColorRef> framed{platform::raster::kWhite, kYellow, kBlue, kBlue};
    EXPECT_EQ(shown(), symbolAlone);

    ASSERT_TRUE(view.OnCommand(ID_VIEW_PARTFRAME));
    EXPECT_EQ(shown(), framed);

    view.LoadPrintOptions();
    const platform::raster::MonoBitmap paper = view.RenderSheetArea({0, 0, 200, 200});
    view.RestorePrintOptions();
    // Black dots on white paper (Bit: white), no frame.
    EXPECT_FALSE(paper.Bit(80, 80));
    EXPECT_FALSE(paper.Bit(81, 81));
    EXPECT_TRUE(paper.Bit(90, 80));
    EXPECT_TRUE(paper.Bit(100, 90));
    EXPECT_EQ(shown(), framed);

    ASSERT_TRUE(view.OnCommand(ID_VIEW_PARTFRAME));
    EXPECT_EQ(shown(), symbolAlone);
}

}  // namespace

// Printing: pages on an image sink against the sheet worked out by hand, the print commands
// with a recording print service, the output state, and the print-options dialog's rules.
#include <gtest/gtest.h>

#include "editor/view/printopt.h"
#include "editor/view/printservice.h"
#include "platform/fs/files.h"
#include "platform/profile/profile.h"
#include "tests/common/diskfaults.h"
#include "tests/editor/view/viewtest.h"

namespace {

using namespace viewtest;
using platform::raster::MonoBitmap;

// Records the jobs it is given and prints them on an image sink of its device.
class CFakePrintService : public CPrintService {
public:
    EPrintResult Print(const std::vector<CPrintJob>& jobs, const CPrintTarget& target) override {
        targets.push_back(target.kind);
        documents.push_back(target.document);
        if (answer != EPrintResult::Printed) return answer;
        for (const CPrintJob& job : jobs) {
            titles.push_back(job.title);
            sinks.emplace_back(device);
            if (!job.render(sinks.back())) return EPrintResult::Failed;
        }
        return EPrintResult::Printed;
    }
    void Preview(const CPrintJob& job) override {
        ++previews;
        sinks.emplace_back(device);
        job.render(sinks.back());
    }
    std::optional<int> DefaultPrinterResolution() override { return 180; }
    bool RunPrintOptions(CPrintOpt& dialog) override {
        seen = dialog;
        if (!edit) return false;
        edit(dialog);
        return true;
    }
    std::optional<std::string> AskBitmapPath(const std::string&,
                                             const std::string& proposed) override {
        proposals.push_back(proposed);
        return bitmapPath;
    }

    CPrintDevice device{1000, 800, 200, 200};
    EPrintResult answer = EPrintResult::Printed;
    std::vector<CPrintTarget::EKind> targets;
    std::vector<std::string> documents;  // the drawing named to the print dialog
    std::vector<std::string> titles;
    std::vector<CImagePrintSink> sinks;
    int previews = 0;
    CPrintOpt seen;
    std::function<void(CPrintOpt&)> edit;
    std::optional<std::string> bitmapPath;
    std::vector<std::string> proposals;
};

class PrintTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        m_host.printService = &m_service;
        m_host.path = "/drawings/x.drw";
        m_host.title = "x.drw";
    }
    void SetOption(const char* key, int value) {
        platform::Profile profile(m_temp.Path() + "Tebrix_Drafter.INI");
        ASSERT_TRUE(profile.WriteInt("Option", key, value));
    }
    int Option(const char* key) {
        return platform::Profile(m_temp.Path() + "Tebrix_Drafter.INI").GetInt("Option", key, -1);
    }

    CFakePrintService m_service;
};

// The sheet of these tests without its frame: black where the wire (100,100)-(200,100) lies.
bool SheetBlack(int x, int y) {
    return y == 100 && x >= 100 && x <= 200;
}

// Page pixel (px, py) of a page showing w x h units from (x0, y0) on pw x ph dots takes the
// sheet pixels x0 + px·w/pw .. x0 + (px + 1)·w/pw − 1 (at least one), rows likewise; black
// when any of them is black.
bool PageBlack(int x0, int y0, int w, int h, int pw, int ph, int px, int py) {
    const int ax = x0 + px * w / pw, bx = std::max(ax, x0 + (px + 1) * w / pw - 1);
    const int ay = y0 + py * h / ph, by = std::max(ay, y0 + (py + 1) * h / ph - 1);
    for (int y = ay; y <= by; ++y)
        for (int x = ax; x <= bx; ++x)
            if (SheetBlack(x, y)) return true;
    return false;
}

::testing::AssertionResult PageMatches(const MonoBitmap& bits, int x0, int y0, int w, int h) {
    const int pw = bits.Width(), ph = bits.Height();
    for (int py = 0; py < ph; ++py)
        for (int px = 0; px < pw; ++px)
            if (bits.Bit(px, py) == PageBlack(x0, y0, w, h, pw, ph, px, py))
                return ::testing::AssertionFailure()
                       << "page from (" << x0 << "," << y0 << "): dot (" << px << "," << py << ")";
    return ::testing::AssertionSuccess();
}

TEST_F(PrintTest, PagesOnTheSinkAreTheSheetScaledToTheirDots) {
    SetOption("PrintSheetFrame", 0);
    MakeView(400, 300);
    AddWire({100, 100}, {200, 100});
    struct Case {
        const char* name;
        int res;
        CPrintDevice device;
        int margin;
        // Page size in units; the pages of the 1000 x 750 sheet.
        int pageW, pageH;
        int across, down;
    };
    const Case cases[] = {
        // 100 units per inch at 200 dpi: every unit 2 x 2 dots. (1000 - 100) and (800 - 100)
        // dots are 450 x 350 units: 1 + ceil(550 / 426) = 3 across, 1 + ceil(400 / 326) = 3
        // down.
        {"enlarged", 100, {1000, 800, 200, 200}, 50, 450, 350, 3, 3},
        // 300 units per inch on a 100-dpi printer: three units to a dot, the page shrunk whole
        // (not cut at the printer's size); black survives the shrinking. 1000 - 50 dots are
        // 2850 units: one page.
        {"shrunk", 300, {1000, 800, 100, 100}, 25, 2850, 2250, 1, 1},
    };
    for (const Case& c : cases) {
        SetOption("PrintRes", c.res);
        CImagePrintSink sink(c.device);
        ASSERT_TRUE(m_view->PrintTo(sink)) << c.name;
        ASSERT_EQ(sink.Pages().size(), static_cast<std::size_t>(c.across * c.down)) << c.name;
        for (int k = 0; k < c.across * c.down; ++k) {
            const auto& page = sink.Pages()[k];
            const int x0 = k % c.across * (c.pageW - 24), y0 = k / c.across * (c.pageH - 24);
            const int w = std::min(c.pageW, 1000 - x0), h = std::min(c.pageH, 750 - y0);
            EXPECT_EQ(page.x, c.margin) << c.name;
            EXPECT_EQ(page.y, c.margin) << c.name;
            EXPECT_EQ(page.bits.Width(), w * c.device.dpiX / c.res) << c.name << " page " << k;
            EXPECT_EQ(page.bits.Height(), h * c.device.dpiY / c.res) << c.name << " page " << k;
            EXPECT_EQ(page.w, page.bits.Width());
            EXPECT_EQ(page.h, page.bits.Height());
            EXPECT_TRUE(PageMatches(page.bits, x0, y0, w, h)) << c.name << " page " << k;
        }
    }
    // The first enlarged page holds the wire at dots 200..401 of rows 200 and 201.
    SetOption("PrintRes", 100);
    CImagePrintSink sink(cases[0].device);
    ASSERT_TRUE(m_view->PrintTo(sink));
    const MonoBitmap& first = sink.Pages()[0].bits;
    EXPECT_FALSE(first.Bit(200, 200));
    EXPECT_FALSE(first.Bit(401, 201));
    EXPECT_TRUE(first.Bit(199, 200));
    EXPECT_TRUE(first.Bit(402, 200));
    EXPECT_TRUE(first.Bit(300, 199));
}

// In the compatible mode the page goes out at one dot per unit and the sink scales it.
TEST_F(PrintTest, CompatiblePathLeavesTheScalingToThePrinter) {
    SetOption("PrintSheetFrame", 0);
    SetOption("Print058", 1);
    SetOption("PrintRes", 100);
    MakeView(400, 300);
    AddWire({100, 100}, {200, 100});
    CImagePrintSink sink({1000, 800, 200, 200});
    ASSERT_TRUE(m_view->PrintTo(sink));
    const auto& page = sink.Pages().at(0);
    EXPECT_EQ(page.bits.Width(), 450);
    EXPECT_EQ(page.bits.Height(), 350);
    EXPECT_EQ(page.w, 900);
    EXPECT_EQ(page.h, 700);
    EXPECT_TRUE(PageMatches(page.bits, 0, 0, 450, 350));
}

TEST_F(PrintTest, UnprintableLayoutIsRefusedWithAMessage) {
    SetOption("PrintRes", 50);
    MakeView(400, 300);
    CImagePrintSink sink({288, 2000, 600, 600});
    EXPECT_FALSE(m_view->PrintTo(sink));
    EXPECT_TRUE(sink.Pages().empty());
    EXPECT_EQ(m_host.messages.size(), 1u);
}

// A print fixes the floating objects and prints them, renders from the drawing in memory and
// leaves the undo steps, the changed flag and the display as they were.
TEST_F(PrintTest, PrintCommandPrintsTheDrawingAsItStands) {
    SetOption("PrintSheetFrame", 0);
    SetOption("PrintRes", 200);  // one dot per unit on the 200-dpi device
    MakeView(400, 300, 1);
    AddWire({100, 100}, {200, 100});
    m_doc.SetModifiedFlag(false);
    const int depth = m_doc.GetDepth();
    m_view->OnCommand(ID_FILE_PRINT);
    ASSERT_EQ(m_service.titles, (std::vector<std::string>{"x.drw"}));
    EXPECT_EQ(m_service.targets, (std::vector{CPrintTarget::EKind::Ask}));
    EXPECT_EQ(m_service.documents, (std::vector<std::string>{"x.drw"}));
    const MonoBitmap& page = m_service.sinks.at(0).Pages().at(0).bits;
    EXPECT_FALSE(page.Bit(150, 100));
    EXPECT_EQ(m_doc.GetDepth(), depth);
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_EQ(Zoom(*m_view).m_nZoomLevel, 1);
    EXPECT_EQ(Zoom(*m_view).m_nZoomMul, 5);
    EXPECT_TRUE(m_host.options.m_bDisplayGrid);
    EXPECT_TRUE(m_view->DrawContext().m_bPrintPartNumFlag);
    EXPECT_FALSE(m_view->DrawContext().m_bPrintingMode);
    EXPECT_EQ(File("tmp.drw"), "<missing>");

    // Something floating is fixed first and printed with the rest.
    auto wire = std::make_unique<CQarnWire>();
    wire->SetP1({100, 300});
    wire->SetP2({200, 300});
    ASSERT_TRUE(m_doc.AddData(std::move(wire)));
    ASSERT_NE(m_doc.GetTmpFlags(), 0);
    m_view->OnCommand(ID_FILE_PRINT);
    EXPECT_EQ(m_doc.GetTmpFlags(), 0);
    EXPECT_FALSE(m_service.sinks.at(1).Pages().at(0).bits.Bit(150, 300));

    // While a wire runs through a pin: the message and nothing printed.
    Conflict(*m_view).m_bPlacementConflict = true;
    for (int id :
         {ID_FILE_PRINT, ID_FILE_PRINT_ALL, ID_FILE_PRINT_PREVIEW, ID_PRINT_OPTIONS, ID_EXPORT_BMP})
        m_view->OnCommand(id);
    EXPECT_EQ(m_host.messages.size(), 5u);
    EXPECT_EQ(m_service.targets.size(), 2u);
    EXPECT_EQ(m_service.previews, 0);
}

TEST_F(PrintTest, PrintAllPrintsTheUsedPagesLowestFirst) {
    SetOption("PrintSheetFrame", 0);
    SetOption("PrintRes", 200);
    MakeView(400, 300);
    AddWire({100, 100}, {200, 100}, 3);
    AddWire({100, 500}, {200, 500}, 0);
    m_view->OnCommand(ID_FILE_PRINT_ALL);
    ASSERT_EQ(m_service.titles, (std::vector<std::string>{"x(1).drw", "x(2).drw"}));
    // The dialog is told the drawing's own name, for the one PDF file of every page.
    EXPECT_EQ(m_service.documents, (std::vector<std::string>{"x.drw"}));
    // The first job shows page 0 only, the second page 3 only.
    const MonoBitmap& first = m_service.sinks.at(0).Pages().at(0).bits;
    const MonoBitmap& second = m_service.sinks.at(1).Pages().at(0).bits;
    EXPECT_FALSE(first.Bit(150, 500));
    EXPECT_TRUE(first.Bit(150, 100));
    EXPECT_FALSE(second.Bit(150, 100));
    EXPECT_TRUE(second.Bit(150, 500));
    EXPECT_FALSE(Options(*m_view).m_bPrintAllMode);
    // The output flag stays set after print all.
    EXPECT_TRUE(m_view->DrawContext().m_bPrintingMode);

    // A cancelled dialog prints nothing.
    m_service.answer = EPrintResult::Cancelled;
    m_service.titles.clear();
    m_view->OnCommand(ID_FILE_PRINT_ALL);
    EXPECT_TRUE(m_service.titles.empty());
}

// Print jobs are named after the drawing's title, print-all's with the job's number in
// brackets before the first ".drw" (else in front); the bitmap export proposes the title
// without its extension. An untitled drawing has a title too.
TEST_F(PrintTest, JobsAndTheBitmapNameFollowTheTitle) {
    SetOption("PrintSheetFrame", 0);
    MakeView(400, 300);
    AddWire({100, 100}, {200, 100}, 3);
    AddWire({100, 500}, {200, 500}, 0);
    const struct {
        const char* path;
        const char* title;
        std::vector<std::string> jobs;  // print, then print all
        const char* proposal;
    } cases[] = {
        {"", "draw1", {"draw1", "(1)draw1", "(2)draw1"}, "draw1"},
        {"/drawings/x.drw", "x.drw", {"x.drw", "x(1).drw", "x(2).drw"}, "x"},
        {"/drawings/a.b.drw", "a.b.drw", {"a.b.drw", "a.b(1).drw", "a.b(2).drw"}, "a.b"},
    };
    for (const auto& c : cases) {
        m_host.path = c.path;
        m_host.title = c.title;
        m_service.titles.clear();
        m_service.proposals.clear();
        m_view->OnCommand(ID_FILE_PRINT);
        m_view->OnCommand(ID_FILE_PRINT_ALL);
        m_view->OnCommand(ID_EXPORT_BMP);
        EXPECT_EQ(m_service.titles, c.jobs) << c.title;
        EXPECT_EQ(m_service.proposals, std::vector<std::string>{c.proposal}) << c.title;
    }
}

TEST_F(PrintTest, PreviewRendersWithoutTheDialogAndTheNextPaintEndsIt) {
    MakeView(400, 300);
    m_view->OnCommand(ID_FILE_PRINT_PREVIEW);
    EXPECT_EQ(m_service.previews, 1);
    EXPECT_FALSE(m_service.sinks.at(0).Pages().empty());
    EXPECT_TRUE(m_host.options.m_bPrintPreview);
    Repaint();
    EXPECT_FALSE(m_host.options.m_bPrintPreview);
    EXPECT_FALSE(m_view->DrawContext().m_bPrintingMode);
}

TEST_F(PrintTest, ExportWritesTheChosenFileAndSaysWhenItCannot) {
    MakeView(400, 300);
    m_service.bitmapPath = m_temp.Path() + "sheet.bmp";
    m_view->OnCommand(ID_EXPORT_BMP);
    EXPECT_EQ(File("sheet.bmp").size(), 96062u);
    EXPECT_TRUE(m_host.messages.empty());
    EXPECT_EQ(Zoom(*m_view).m_nZoomMul, 10);
    m_service.bitmapPath = m_temp.Path() + "missing/sheet.bmp";
    m_view->OnCommand(ID_EXPORT_BMP);
    // The file is named (its folder is not there: no reason of the disk's).
    EXPECT_EQ(m_host.messages, (std::vector<std::string>{"ファイル " + m_temp.Path() +
                                                         "missing/sheet.bmp に書き込めません。"
                                                         "ﾋﾞｯﾄﾏｯﾌﾟﾌｧｲﾙ出力に失敗しました"}));
    // Cancelled: nothing written, no message.
    m_service.bitmapPath.reset();
    m_view->OnCommand(ID_EXPORT_BMP);
    EXPECT_EQ(m_host.messages.size(), 1u);
    EXPECT_EQ(File("tmp.drw"), "<missing>");
}

TEST_F(PrintTest, PrintOptionsAreReadAndWrittenInTheSettings) {
    SetOption("PrintPartName", 0);
    SetOption("PrintRes", 120);
    MakeView(400, 300);
    m_service.edit = [](CPrintOpt& dialog) {
        dialog.m_bPrintFrame = false;
        dialog.m_bPrintPartNum = false;
        dialog.m_nPrintRes = 0;
    };
    m_view->OnCommand(ID_PRINT_OPTIONS);
    // Read: the settings' values and the printer's default resolution.
    EXPECT_TRUE(m_service.seen.m_bPrintFrame);
    EXPECT_TRUE(m_service.seen.m_bPrintPartNum);
    EXPECT_FALSE(m_service.seen.m_bPrintPartName);
    EXPECT_EQ(m_service.seen.m_nPrintRes, 120);
    EXPECT_EQ(m_service.seen.m_nDefaultRes, 180);
    // Written on OK.
    EXPECT_EQ(Option("PrintSheetFrame"), 0);
    EXPECT_EQ(Option("PrintPartNum"), 0);
    EXPECT_EQ(Option("PrintPartName"), 0);
    EXPECT_EQ(Option("Print058"), 0);
    EXPECT_EQ(Option("PrintRes"), 0);
    // The output state takes them; RestorePrintOptions turns the switches on again.
    m_view->LoadPrintOptions();
    EXPECT_FALSE(Print(*m_view).m_bPrintFrame);
    EXPECT_FALSE(m_view->DrawContext().m_bPrintPartNumFlag);
    EXPECT_FALSE(m_view->DrawContext().m_bPrintPartNameFlag);
    EXPECT_FALSE(m_host.options.m_bDisplayGrid);
    EXPECT_EQ(Zoom(*m_view).m_nZoomMul, 1);
    m_view->RestorePrintOptions();
    EXPECT_TRUE(Print(*m_view).m_bPrintFrame);
    EXPECT_TRUE(m_view->DrawContext().m_bPrintPartNumFlag);
    EXPECT_TRUE(m_view->DrawContext().m_bPrintPartNameFlag);
    EXPECT_TRUE(m_host.options.m_bDisplayGrid);
    EXPECT_EQ(Zoom(*m_view).m_nZoomMul, 10);
}

// Every print reads its options from the settings file: options it cannot take are reported
// once, naming the file, and the resolution is not written after them; the resolution alone,
// written after the dialog's check boxes, is reported the same way.
TEST_F(PrintTest, PrintOptionsTheSettingsCannotTakeAreReported) {
    const std::string ini = m_temp.Path() + "Tebrix_Drafter.INI";
    const std::vector<std::string> said{"ファイル " + ini + " に書き込めません。"};
    MakeView(400, 300);
    struct Case {
        const char* change;
        std::function<void(CPrintOpt&)> edit;
    } cases[] = {
        {"check box and resolution",
         [](CPrintOpt& dialog) {
             dialog.m_bPrintFrame = false;
             dialog.m_nPrintRes = 200;
         }},
        {"resolution alone", [](CPrintOpt& dialog) { dialog.m_nPrintRes = 200; }},
    };
    for (const Case& c : cases) {
        const std::string before =
            "[Option]\r\nPrintSheetFrame=1\r\nPrintPartNum=1\r\nPrintPartName=1\r\n"
            "Print058=0\r\nPrintRes=120\r\n";
        ASSERT_TRUE(platform::fs::WriteFile(ini, before));
        m_service.edit = c.edit;
        m_host.messages.clear();
        {
            CDiskFaultPlan disk;
            disk.Fail(CDiskFaultPlan::EDiskStep::Rename, ini);
            m_view->OnCommand(ID_PRINT_OPTIONS);
        }
        EXPECT_EQ(m_host.messages, said) << c.change;
        EXPECT_EQ(File("Tebrix_Drafter.INI"), before) << c.change;
    }
}

TEST(PrintOptTest, AutomaticResolutionAndTheRange) {
    CPrintOpt dialog;
    dialog.m_nDefaultRes = 150;
    dialog.OnInitDialog();
    // Automatic: the printer's default greyed.
    EXPECT_TRUE(dialog.m_bAutoChecked);
    EXPECT_FALSE(dialog.m_bResEnabled);
    EXPECT_EQ(dialog.m_strResText, "150");
    EXPECT_EQ(dialog.OnOK(), std::nullopt);
    EXPECT_EQ(dialog.m_nPrintRes, 0);
    // Off: the number stays and can be edited; digits only, three at most.
    dialog.OnAutoResolution();
    EXPECT_FALSE(dialog.m_bAutoChecked);
    EXPECT_TRUE(dialog.m_bResEnabled);
    EXPECT_EQ(dialog.m_strResText, "150");
    dialog.SetResText("2a5x99");
    EXPECT_EQ(dialog.m_strResText, "259");
    struct Case {
        const char* text;
        bool accepted;
    };
    for (const Case c : {Case{"49", false}, Case{"50", true}, Case{"300", true}, Case{"301", false},
                         Case{"", false}}) {
        dialog.SetResText(c.text);
        const std::optional<std::string> refusal = dialog.OnOK();
        EXPECT_EQ(refusal.has_value(), !c.accepted) << c.text;
        if (refusal) {
            EXPECT_EQ(*refusal, "解像度の設定が有効範囲外です");
        } else {
            EXPECT_EQ(dialog.m_nPrintRes, std::atoi(c.text));
        }
    }
    // On again: the default replaces the number.
    dialog.OnAutoResolution();
    EXPECT_EQ(dialog.m_strResText, "150");
    EXPECT_FALSE(dialog.m_bResEnabled);

    CPrintOpt fixed;
    fixed.m_nPrintRes = 120;
    fixed.OnInitDialog();
    EXPECT_FALSE(fixed.m_bAutoChecked);
    EXPECT_TRUE(fixed.m_bResEnabled);
    EXPECT_EQ(fixed.m_strResText, "120");
}

}  // namespace

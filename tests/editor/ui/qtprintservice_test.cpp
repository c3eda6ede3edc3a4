// Printing through QPrinter, end to end: print all of a two-page drawing into a PDF file as the
// print dialog's answer, count the PDF's pages, rasterise them with pdftoppm at the PDF's
// resolution and compare them with the same pages on an image sink; a PDF file named without a
// dialog, on the paper of the settings and with the same pixels, the desktop's printers not
// asked about. And the print-options form.
#include "editor/ui/qtprintservice.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "editor/shell/printersetup.h"
#include "editor/ui/printoptform.h"
#include "editor/ui/settingsforms.h"
#include "platform/fs/filemessages.h"
#include "platform/profile/profile.h"
#include "tests/common/diskfaults.h"
#include "tests/editor/ui/pdfinfo.h"
#include "tests/editor/view/viewtest.h"

namespace {

using tests::PdfField;
using tests::PdfInfo;

using namespace viewtest;
using platform::raster::MonoBitmap;

// A4 in landscape as the printer choice, with no printer of the system; it counts the questions
// about the desktop's printers.
class CA4Host : public CPrinterHost {
public:
    CPrinterSetup DefaultPrinter() override {
        ++asked;
        CPrinterSetup setup;
        setup.m_nPaperSize = 9;
        return setup;
    }
    bool PrinterExists(const std::string&) override {
        ++asked;
        return false;
    }
    int asked = 0;
};

// A binary PBM file ("P4"): 1 bits are black.
struct CPbm {
    int width = 0;
    int height = 0;
    std::string bits;
    bool Black(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return false;
        const std::size_t stride = static_cast<std::size_t>(width + 7) / 8;
        return (static_cast<unsigned char>(bits[y * stride + x / 8]) & (0x80 >> (x % 8))) != 0;
    }
};

std::optional<CPbm> ReadPbm(const std::string& path) {
    const std::optional<std::string> file = platform::fs::ReadFile(path);
    if (!file) return std::nullopt;
    CPbm pbm;
    int consumed = 0;
    if (std::sscanf(file->c_str(), "P4 %d %d%n", &pbm.width, &pbm.height, &consumed) != 2)
        return std::nullopt;
    pbm.bits = file->substr(static_cast<std::size_t>(consumed) + 1);
    return pbm;
}

// The device of a PDF file as the print dialog makes it: the printer's PDF output on `paper`.
CPrintDevice PdfDevice(const std::string& unused, QPageSize::PageSizeId paper,
                       QPageLayout::Orientation orientation) {
    QPrinter printer(QPrinter::HighResolution);
    SetPdfOutput(printer, QString::fromStdString(unused));
    printer.setPageSize(QPageSize(paper));
    printer.setPageOrientation(orientation);
    return {printer.width(), printer.height(), printer.logicalDpiX(), printer.logicalDpiY()};
}

// Page `page` (0-based) of the PDF file, rasterised by pdftoppm at 300 dots per inch into
// `prefix`-N.pbm, shows the sink's page within a pixel: every black dot of the sink has a black
// dot of the PDF next to it, and the other way round; nothing is black outside the page.
void ExpectPdfPageShows(const std::string& pdf, int page, const CImagePrintSink::CPage& expected,
                        const std::string& prefix) {
    SCOPED_TRACE("page " + std::to_string(page));
    ASSERT_EQ(
        std::system(("pdftoppm -r 300 -mono -aa no -aaVector no -f " + std::to_string(page + 1) +
                     " -l " + std::to_string(page + 1) + " '" + pdf + "' '" + prefix + "'")
                        .c_str()),
        0);
    const std::optional<CPbm> raster = ReadPbm(prefix + "-" + std::to_string(page + 1) + ".pbm");
    ASSERT_TRUE(raster);
    auto sinkBlack = [&](int x, int y) {
        const int bx = x - expected.x, by = y - expected.y;
        return bx >= 0 && by >= 0 && bx < expected.bits.Width() && by < expected.bits.Height() &&
               !expected.bits.Bit(bx, by);
    };
    auto near = [](auto black, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (black(x + dx, y + dy)) return true;
        return false;
    };
    auto pdfBlack = [&](int x, int y) { return raster->Black(x, y); };
    int sinkDots = 0, missing = 0, extra = 0;
    for (int y = 0; y < raster->height; ++y)
        for (int x = 0; x < raster->width; ++x) {
            if (sinkBlack(x, y)) {
                ++sinkDots;
                if (!near(pdfBlack, x, y)) ++missing;
            }
            if (pdfBlack(x, y) && !near(sinkBlack, x, y)) ++extra;
        }
    EXPECT_GT(sinkDots, 10000);  // the frame and the wire
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(extra, 0);
}

class PdfPrintTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        m_profile = std::make_unique<platform::Profile>(m_temp.Path() + "Tebrix_Drafter.INI");
        m_choice = std::make_unique<CPrinterChoice>(*m_profile, m_host4);
        m_service = std::make_unique<CQtPrintService>(nullptr, m_choice.get());
        m_host.printService = m_service.get();
        m_host.path = m_temp.Path() + "two.drw";
    }
    void TearDown() override {
        ::unsetenv("TEBRIX_DIALOG_ANSWERS");
        ViewTest::TearDown();
    }

    CA4Host m_host4;
    std::unique_ptr<platform::Profile> m_profile;
    std::unique_ptr<CPrinterChoice> m_choice;
    std::unique_ptr<CQtPrintService> m_service;
};

TEST_F(PdfPrintTest, PrintAllIntoOnePdfMatchesTheImageSink) {
    MakeView(400, 300);
    AddWire({100, 100}, {600, 100}, 0);
    AddWire({300, 200}, {300, 600}, 1);
    const std::string pdf = m_temp.Path() + "out.pdf";
    ASSERT_TRUE(platform::fs::WriteFile(m_temp.Path() + "answers", pdf + "\n"));
    ::setenv("TEBRIX_DIALOG_ANSWERS", (m_temp.Path() + "answers").c_str(), 1);

    m_view->OnCommand(ID_FILE_PRINT_ALL);
    ASSERT_TRUE(platform::fs::ReadFile(pdf)) << "no PDF written";
    // Both pages of the drawing in the one file, A4 landscape: 842 x 595 points.
    const std::string info = PdfInfo(pdf);
    EXPECT_EQ(PdfField(info, "Pages"), "2") << info;
    EXPECT_NE(info.find("842 x 595"), std::string::npos) << info;

    // The same pages on an image sink of the PDF printer's device.
    const CPrintDevice device =
        PdfDevice(m_temp.Path() + "unused.pdf", QPageSize::A4, QPageLayout::Landscape);
    EXPECT_EQ(device.dpiX, 300);
    EXPECT_GE(device.width, 3500);  // the whole paper: no margins

    for (int page : {0, 1}) {
        Options(*m_view).m_bPrintAllMode = true;
        Options(*m_view).m_nPrintPage = page;
        CImagePrintSink sink(device);
        ASSERT_TRUE(m_view->PrintTo(sink));
        Options(*m_view).m_bPrintAllMode = false;
        ASSERT_EQ(sink.Pages().size(), 1u);
        ExpectPdfPageShows(pdf, page, sink.Pages()[0], m_temp.Path() + "page");
    }
    // The printer choice was stored after the dialog.
    EXPECT_EQ(m_profile->GetInt("PrinterSetupInfo", "PaperSize", -1), 9);
}

TEST_F(PdfPrintTest, CancelledDialogAndMissingPrinter) {
    MakeView(400, 300);
    ASSERT_TRUE(platform::fs::WriteFile(m_temp.Path() + "answers", "cancel\n"));
    ::setenv("TEBRIX_DIALOG_ANSWERS", (m_temp.Path() + "answers").c_str(), 1);
    const CPrintJob job{"x", [this](CPrintSink& sink) { return m_view->PrintTo(sink); }};
    EXPECT_EQ(m_service->Print({job}, {}), EPrintResult::Cancelled);
    // A printer that the system does not have.
    EXPECT_EQ(m_service->Print({job}, {CPrintTarget::EKind::Named, "no such printer"}),
              EPrintResult::NoPrinter);
    // A named PDF file is printed without a dialog.
    const std::string pdf = m_temp.Path() + "named.pdf";
    EXPECT_EQ(m_service->Print({job}, {CPrintTarget::EKind::Named, pdf}), EPrintResult::Printed);
    EXPECT_EQ(PdfField(PdfInfo(pdf), "Pages"), "1");
}

// A PDF file named without a dialog (the command line's "--print-to x.pdf") is printed on the
// paper and in the orientation of the printer choice, as far as the settings hold it: A4 where no
// paper is stored, landscape where no orientation is, the choice itself once one is held. The
// desktop's printers are not asked about. Its page shows the same pixels as an image sink of the
// print dialog's PDF output on that paper: 300 dots per inch, no paper margins.
TEST_F(PdfPrintTest, ANamedPdfIsPrintedOnThePaperOfTheSettingsWithoutAPrinter) {
    MakeView(400, 300);
    AddWire({100, 100}, {600, 100}, 0);
    const CPrintJob job{"x", [this](CPrintSink& sink) { return m_view->PrintTo(sink); }};
    struct Case {
        const char* name;
        std::string stored;                 // [PrinterSetupInfo] of the settings
        std::optional<CPrinterSetup> held;  // a choice taken before the print
        std::string size;                   // pdfinfo's page size, in points
        QPageSize::PageSizeId paper;
        QPageLayout::Orientation orientation;
    } cases[] = {
        {"nothing stored", "", std::nullopt, "842 x 595", QPageSize::A4, QPageLayout::Landscape},
        {"portrait stored", "Orientation=1\r\n", std::nullopt, "595 x 842", QPageSize::A4,
         QPageLayout::Portrait},
        {"A3 portrait stored", "Orientation=1\r\nPaperSize=8\r\n", std::nullopt, "842 x 1191",
         QPageSize::A3, QPageLayout::Portrait},
        {"letter stored", "PaperSize=1\r\nOrientation=2\r\n", std::nullopt, "792 x 612",
         QPageSize::Letter, QPageLayout::Landscape},
        {"a choice held", "PaperSize=1\r\n", CPrinterSetup{"", "", "", 1, 8}, "842 x 1191",
         QPageSize::A3, QPageLayout::Portrait},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(platform::fs::WriteFile(m_temp.Path() + "Tebrix_Drafter.INI",
                                            "[PrinterSetupInfo]\r\n" + c.stored));
        m_service.reset();
        m_choice.reset();
        m_profile = std::make_unique<platform::Profile>(m_temp.Path() + "Tebrix_Drafter.INI");
        m_choice = std::make_unique<CPrinterChoice>(*m_profile, m_host4);
        if (c.held) m_choice->SetCurrent(*c.held);
        m_service = std::make_unique<CQtPrintService>(nullptr, m_choice.get());
        m_host.printService = m_service.get();
        m_host4.asked = 0;
        const std::string pdf = m_temp.Path() + "named.pdf";
        EXPECT_EQ(m_service->Print({job}, {CPrintTarget::EKind::Named, pdf}),
                  EPrintResult::Printed);
        EXPECT_EQ(m_host4.asked, 0);
        const std::string info = PdfInfo(pdf);
        EXPECT_EQ(PdfField(info, "Pages"), "1") << info;
        EXPECT_EQ(PdfField(info, "Page size").substr(0, c.size.size() + 1), c.size + " ") << info;

        CImagePrintSink sink(PdfDevice(m_temp.Path() + "unused.pdf", c.paper, c.orientation));
        ASSERT_TRUE(m_view->PrintTo(sink));
        ASSERT_EQ(sink.Pages().size(), 1u);
        ExpectPdfPageShows(pdf, 0, sink.Pages()[0], m_temp.Path() + "named");
    }
}

// The print dialog's PDF file is written whole or not at all: a full disk or a job that breaks
// off leave the file that was there (replacing it was answered "yes"), and the message names it;
// a name that is no regular file is refused in the dialog before anything is written, as the shown
// dialog refuses it. A print that succeeds replaces the file.
TEST_F(PdfPrintTest, DialogsPdfFileIsWrittenWholeOrNotAtAll) {
    MakeView(400, 300);
    AddWire({100, 100}, {600, 100}, 0);
    const std::string out = m_temp.Path() + "out/";
    ASSERT_TRUE(platform::fs::MakeFolders(out));
    const std::string pdf = out + "earlier.pdf";
    const std::string earlier = "%PDF- the earlier print";
    ASSERT_TRUE(platform::fs::WriteFile(pdf, earlier));
    const std::string fifo = out + "fifo.pdf";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string answers = m_temp.Path() + "answers";
    ::setenv("TEBRIX_DIALOG_ANSWERS", answers.c_str(), 1);
    const CPrintJob job{"x", [this](CPrintSink& sink) { return m_view->PrintTo(sink); }};
    const CPrintJob refusing{"x", [](CPrintSink&) { return false; }};
    // A full disk is not the file's fault: the reason follows the file.
    const std::string cannotWrite = platform::fs::CannotWriteFileMessage(pdf) +
                                    "(ディスクに空きがありません)印刷に失敗しました。";

    struct Case {
        const char* name;
        std::string answers;  // the dialog's answer, and the question's
        std::size_t room;     // bytes the disk takes below the folder
        const CPrintJob* job;
        std::string says;
        EPrintResult result;
    } cases[] = {
        {"full disk", pdf + "\nyes\n", 1000, &job, cannotWrite, EPrintResult::Failed},
        {"disk full at once", pdf + "\nyes\n", 0, &job, cannotWrite, EPrintResult::Failed},
        {"the job breaks off", pdf + "\nyes\n", SIZE_MAX, &refusing,
         "印刷に失敗しました。ファイル " + pdf + " は元のままです。", EPrintResult::Failed},
        {"a FIFO", fifo + "\n", SIZE_MAX, &job, platform::fs::NotRegularFileMessage(fifo, fifo),
         EPrintResult::Cancelled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(platform::fs::WriteFile(answers, c.answers));
        testing::internal::CaptureStderr();
        EPrintResult result;
        {
            CDiskFaultPlan disk;
            if (c.room != SIZE_MAX) disk.Full(out, c.room);
            result = m_service->Print({*c.job}, {});
        }
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, c.result);
        EXPECT_NE(errors.find("message: " + c.says + "\n"), std::string::npos) << errors;
        EXPECT_EQ(platform::fs::ReadFile(pdf).value_or("<none>"), earlier);
        EXPECT_EQ(platform::fs::ListFolder(out).size(), 2u);  // nothing left beside them
    }

    ASSERT_TRUE(platform::fs::WriteFile(answers, pdf + "\nyes\n"));
    EXPECT_EQ(m_service->Print({job}, {}), EPrintResult::Printed);
    EXPECT_EQ(PdfField(PdfInfo(pdf), "Pages"), "1");
    EXPECT_EQ(platform::fs::ListFolder(out).size(), 2u);
}

// The answered print dialog judges and asks as the shown one does (platform/ui/printdialog.h), its
// boxes answered by the next lines: a PDF file that is there is asked about ("no", or no line
// left, keeps it), a name that is no regular file, a chain of links without end or a folder that
// is not there is refused before any question, and after a refusal or a "no" the next line is the
// dialog's next answer, as the shown dialog stays open. It used to replace the file without a
// question and leave the "no" for the next question.
TEST_F(PdfPrintTest, AnAnsweredPrintDialogAsksAsTheShownOneDoes) {
    MakeView(400, 300);
    AddWire({100, 100}, {600, 100}, 0);
    const std::string d = m_temp.Path() + "pdfs/";
    ASSERT_TRUE(platform::fs::MakeFolders(d));
    const std::string kept = d + "allpages.pdf";
    const std::string other = d + "other.pdf";
    ASSERT_EQ(::mkfifo((d + "fifo.pdf").c_str(), 0644), 0);
    ASSERT_EQ(::symlink("loop.pdf", (d + "loop.pdf").c_str()), 0);
    const std::string answers = m_temp.Path() + "answers";
    ::setenv("TEBRIX_DIALOG_ANSWERS", answers.c_str(), 1);
    const CPrintJob job{"x", [this](CPrintSink& sink) { return m_view->PrintTo(sink); }};
    const std::string asked = "message: " + platform::fs::ReplaceFileQuestion(kept, kept) + "\n";
    namespace fs = platform::fs;
    struct Case {
        std::string answers;
        EPrintResult result;
        std::string lines;  // written on standard error
        std::string left;   // the answers not taken
        bool printedOther;  // "other.pdf" written
    } cases[] = {
        {kept + "\nno\n", EPrintResult::Cancelled, asked, "", false},
        {kept + "\n", EPrintResult::Cancelled, asked, "", false},
        {kept + "\nno\n" + other + "\nmore\n", EPrintResult::Printed, asked, "more\n", true},
        {kept + "\nno\ncancel\n" + other + "\n", EPrintResult::Cancelled, asked, other + "\n",
         false},
        {d + "fifo.pdf\n" + other + "\n", EPrintResult::Printed,
         "message: " + fs::NotRegularFileMessage(d + "fifo.pdf", d + "fifo.pdf") + "\n", "", true},
        {d + "loop.pdf\n", EPrintResult::Cancelled,
         "message: " + fs::LinkLoopMessage(d + "loop.pdf") + "\n", "", false},
        {d + "gone/x.pdf\n" + other + "\n", EPrintResult::Printed,
         "message: " + fs::CannotWriteFileMessage(d + "gone/x.pdf", d + "gone/x.pdf") + "\n", "",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers);
        ASSERT_TRUE(fs::WriteFile(kept, "%PDF- the earlier print"));
        fs::RemoveFile(other);
        ASSERT_TRUE(fs::WriteFile(answers, c.answers));
        testing::internal::CaptureStderr();
        EXPECT_EQ(m_service->Print({job}, {}), c.result);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.lines);
        EXPECT_EQ(fs::ReadFile(answers).value_or("<missing>"), c.left);
        EXPECT_EQ(fs::ReadFile(kept).value_or(""), "%PDF- the earlier print");
        EXPECT_EQ(fs::Exists(other), c.printedOther);
    }
    // "yes" replaces it.
    ASSERT_TRUE(fs::WriteFile(answers, kept + "\nyes\n"));
    EXPECT_EQ(m_service->Print({job}, {}), EPrintResult::Printed);
    EXPECT_EQ(PdfField(PdfInfo(kept), "Pages"), "1");
}

TEST(PrintOptFormTest, AutomaticResolutionGreysTheEditAndRangeIsChecked) {
    CPrintOpt model;
    model.m_nDefaultRes = 150;
    CPrintOptForm form(model);
    EXPECT_TRUE(form.AutoResolution()->isChecked());
    EXPECT_FALSE(form.ResolutionEdit()->isEnabled());
    EXPECT_EQ(form.ResolutionEdit()->text(), "150");
    form.AutoResolution()->click();
    EXPECT_FALSE(form.AutoResolution()->isChecked());
    EXPECT_TRUE(form.ResolutionEdit()->isEnabled());
    form.ResolutionEdit()->setText("301");
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Rejected);  // still open
    form.ResolutionEdit()->setText("300");
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(model.m_nPrintRes, 300);
    if (const char* dir = std::getenv("TEBRIX_GRAB_DIR"))
        form.grab().save(QString::fromUtf8(dir) + "/printopt.png");
}

// The printer choice reaches the printer and comes back with the paper codes of the settings;
// the setup form shows and takes it.
TEST(PrinterSetupTest, ChoiceOnThePrinterAndInTheForm) {
    QPrinter printer(QPrinter::HighResolution);
    CPrinterSetup a3;
    a3.m_nPaperSize = 8;
    a3.m_nOrientation = kOrientationPortrait;
    ApplyPrinterSetup(printer, a3);
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A3);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
    const CPrinterSetup back = PrinterSetupOf(printer);
    EXPECT_EQ(back.m_nPaperSize, 8);
    EXPECT_EQ(back.m_nOrientation, kOrientationPortrait);

    CPrinterSetup setup = a3;
    CPrinterSetupForm form(setup);
    auto boxes = form.findChildren<QComboBox*>();
    ASSERT_EQ(boxes.size(), 2);
    QComboBox* paper = boxes[1];
    EXPECT_EQ(paper->currentData().toInt(), 8);
    if (const char* dir = std::getenv("TEBRIX_GRAB_DIR"))
        form.grab().save(QString::fromUtf8(dir) + "/printersetup.png");
    paper->setCurrentIndex(paper->findData(9));
    for (QRadioButton* button : form.findChildren<QRadioButton*>())
        if (button->text().startsWith(QString::fromUtf8("横"))) button->setChecked(true);
    form.accept();
    EXPECT_EQ(setup.m_nPaperSize, 9);
    EXPECT_EQ(setup.m_nOrientation, kOrientationLandscape);
}

}  // namespace

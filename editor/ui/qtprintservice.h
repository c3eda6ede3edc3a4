// Printing on the desktop: the printers of the system (CUPS) through QPrinter, PDF files
// through QPdfWriter, the print dialog, the print preview, the print-options dialog and the
// bitmap file dialog.
//
// Pages go to the printer at its own resolution: the printable area in device dots and the
// printer's dots per inch are the device of the layout; each page's bitmap is drawn at the
// margins without smoothing. PDF output is made at 300 dots per inch with no paper margins
// (the layout keeps its own quarter-inch margins), from the print dialog or the command line
// alike, and written whole or not at all (pdffile.h): a print that fails, or a file that cannot
// be written, leaves the file that was there and says so, naming it. A PDF file named by the
// caller (the command line's "--print-to x.pdf") is written without a printer: the print system
// is not loaded, and the paper is the printer choice's as far as the settings hold it
// (CPrinterChoice::FileSetup).
//
// The printer is the application's printer choice ([PrinterSetupInfo]): it presets the print
// dialog, and the dialog's choice is kept and stored afterwards. For output into a PDF file the
// dialog proposes the drawing's name with ".pdf" ("draw1.pdf" for a drawing without a file).
// The PDF file of the print dialog, shown or answered (dialoganswers.h), is judged and asked
// about before the print (platform/ui/printdialog.h, MayPrintInto).
#pragma once

#include <QPageLayout>
#include <QPrinter>
#include <memory>
#include <string>

#include "editor/view/printservice.h"

class QPainter;
class QWidget;
class CPrinterChoice;
struct CPrinterSetup;

// The printed pages a print asks for: every one, or `from` to `to` (1-based, as the print
// dialog's page range gives them).
struct CPageRange {
    int from = 0;  // 0: every page
    int to = 0;
    bool Has(int number) const { return from == 0 || (number >= from && number <= to); }
};

// The page range a printer was given in its dialog.
CPageRange PageRangeOf(const QPrinter& printer);

// The pages of one or more jobs on one paged device (a QPrinter, or the QPdfWriter of a PDF
// file), through one painter; the range chooses the pages.
class CQPrinterSink : public CPrintSink {
public:
    // The painter must be active on the device.
    CQPrinterSink(QPagedPaintDevice& device, QPainter& painter, CPageRange range);
    CQPrinterSink(QPrinter& printer, QPainter& painter)
        : CQPrinterSink(printer, painter, PageRangeOf(printer)) {}
    CPrintDevice Device() const override;
    bool WantsPage(int number) const override;
    bool AddPage(const platform::raster::MonoBitmap& page, int x, int y, int w, int h) override;
    // The next job goes on in the same file: its first page starts a new sheet too.
    bool HasPages() const { return m_bHasPages; }

private:
    QPagedPaintDevice& m_device;
    QPainter& m_painter;
    CPageRange m_range;
    bool m_bHasPages = false;
};

inline constexpr int kPdfResolution = 300;

// A PDF file to print into: its path (UTF-8), the layout and resolution of its pages, and the
// pages asked for.
struct CPdfTarget {
    std::string path;
    QPageLayout layout;
    int resolution = kPdfResolution;
    CPageRange pages;
};

// Makes the printer write a PDF file: 300 dots per inch, no paper margins.
void SetPdfOutput(QPrinter& printer, const QString& path);
// The PDF file a printer writes: its output file, page layout, resolution and page range.
CPdfTarget PdfTargetOf(const QPrinter& printer);
// The PDF file `path` on the paper and in the orientation of `setup`, as SetPdfOutput makes a
// printer write it: 300 dots per inch, no paper margins, every page.
CPdfTarget PdfFileOn(const std::string& path, const CPrinterSetup& setup);
// The printer choice onto the printer (a printer that no longer exists is left out), and back.
void ApplyPrinterSetup(QPrinter& printer, const CPrinterSetup& setup);
CPrinterSetup PrinterSetupOf(const QPrinter& printer);

class CQtPrintService : public CPrintService {
public:
    // `choice` may be null (no application: the system's default printer).
    CQtPrintService(QWidget* parent, CPrinterChoice* choice);

    EPrintResult Print(const std::vector<CPrintJob>& jobs, const CPrintTarget& target) override;
    void Preview(const CPrintJob& job) override;
    std::optional<int> DefaultPrinterResolution() override;
    bool RunPrintOptions(CPrintOpt& dialog) override;
    std::optional<std::string> AskBitmapPath(const std::string& title,
                                             const std::string& defaultName) override;

    // Runs the jobs on a printer made ready (a chosen printer or a PDF file); a PDF file that
    // cannot be written whole is said, naming it, and left as it was.
    EPrintResult PrintOn(QPrinter& printer, const std::vector<CPrintJob>& jobs);

private:
    // The jobs' pages into the PDF file, all of them or none.
    EPrintResult PrintPdf(const CPdfTarget& target, const std::vector<CPrintJob>& jobs);
    // A printer preset with the application's choice.
    std::unique_ptr<QPrinter> ChosenPrinter();
    void KeepChoice(const QPrinter& printer);
    void Say(const std::string& utf8);

    QWidget* m_pParent;
    CPrinterChoice* m_pChoice;
};

// Printing on the desktop: the printers of the system (CUPS) and PDF files through QPrinter,
// the print dialog, the print preview, the print-options dialog and the bitmap file dialog.
//
// Pages go to the printer at its own resolution: the printable area in device dots and the
// printer's dots per inch are the device of the layout; each page's bitmap is drawn at the
// margins without smoothing. PDF output is made at 300 dots per inch with no paper margins
// (the layout keeps its own quarter-inch margins), from the print dialog or the command line
// alike, and written whole or not at all (pdffile.h): a print that fails, or a file that cannot
// be written, leaves the file that was there and says so, naming it.
//
// The printer is the application's printer choice ([PrinterSetupInfo]): it presets the print
// dialog, and the dialog's choice is kept and stored afterwards. For output into a PDF file the
// dialog proposes the drawing's name with ".pdf" ("draw1.pdf" for a drawing without a file).
// The PDF file of the print dialog, shown or answered (dialoganswers.h), is judged and asked
// about before the print (platform/ui/printdialog.h, MayPrintInto).
#pragma once

#include <QPrinter>
#include <memory>
#include <string>

#include "editor/view/printservice.h"

class QPainter;
class QWidget;
class CPrinterChoice;
struct CPrinterSetup;

// The pages of one or more jobs on one paged device (a QPrinter, or the QPdfWriter of a PDF
// printer), through one painter; the printer's page range chooses the pages.
class CQPrinterSink : public CPrintSink {
public:
    // The painter must be active on the device. `printer` gives the page range; it is the device
    // itself unless the device writes that printer's PDF file.
    CQPrinterSink(QPagedPaintDevice& device, QPainter& painter, const QPrinter& printer);
    CQPrinterSink(QPrinter& printer, QPainter& painter)
        : CQPrinterSink(printer, painter, printer) {}
    CPrintDevice Device() const override;
    bool WantsPage(int number) const override;
    bool AddPage(const platform::raster::MonoBitmap& page, int x, int y, int w, int h) override;
    // The next job goes on in the same file: its first page starts a new sheet too.
    bool HasPages() const { return m_bHasPages; }

private:
    QPagedPaintDevice& m_device;
    QPainter& m_painter;
    const QPrinter& m_printer;
    bool m_bHasPages = false;
};

inline constexpr int kPdfResolution = 300;

// Makes the printer write a PDF file: 300 dots per inch, no paper margins.
void SetPdfOutput(QPrinter& printer, const QString& path);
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
    // The jobs' pages into the printer's PDF file, all of them or none.
    EPrintResult PrintPdf(const QPrinter& printer, const std::vector<CPrintJob>& jobs);
    // A printer preset with the application's choice.
    std::unique_ptr<QPrinter> ChosenPrinter();
    void KeepChoice(const QPrinter& printer);
    void Say(const std::string& utf8);

    QWidget* m_pParent;
    CPrinterChoice* m_pChoice;
};

// Printing on the desktop: the printers of the system (CUPS) and PDF files through QPrinter,
// the print dialog, the print preview, the print-options dialog and the bitmap file dialog.
//
// Pages go to the printer at its own resolution: the printable area in device dots and the
// printer's dots per inch are the device of the layout; each page's bitmap is drawn at the
// margins without smoothing. PDF output is made at 300 dots per inch with no paper margins
// (the layout keeps its own quarter-inch margins).
//
// The printer is the application's printer choice ([PrinterSetupInfo]): it presets the print
// dialog, and the dialog's choice is kept and stored afterwards. For output into a PDF file the
// dialog proposes the drawing's name with ".pdf" ("draw1.pdf" for a drawing without a file).
#pragma once

#include <QPrinter>
#include <memory>

#include "editor/view/printservice.h"

class QPainter;
class QWidget;
class CPrinterChoice;
struct CPrinterSetup;

// The pages of one or more jobs on one QPrinter, through one painter.
class CQPrinterSink : public CPrintSink {
public:
    // The painter must be active on the printer.
    CQPrinterSink(QPrinter& printer, QPainter& painter);
    CPrintDevice Device() const override;
    bool WantsPage(int number) const override;
    bool AddPage(const platform::raster::MonoBitmap& page, int x, int y, int w, int h) override;
    // The next job goes on in the same file: its first page starts a new sheet too.
    bool HasPages() const { return m_bHasPages; }

private:
    QPrinter& m_printer;
    QPainter& m_painter;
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

    // Runs the jobs on a printer made ready (a chosen printer or a PDF file).
    static EPrintResult PrintOn(QPrinter& printer, const std::vector<CPrintJob>& jobs);

private:
    // A printer preset with the application's choice.
    std::unique_ptr<QPrinter> ChosenPrinter();
    void KeepChoice(const QPrinter& printer);
    void Say(const char* utf8);

    QWidget* m_pParent;
    CPrinterChoice* m_pChoice;
};

#include "editor/ui/qtprintservice.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPageLayout>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinterInfo>

#include "editor/shell/printersetup.h"
#include "editor/ui/pdffile.h"
#include "editor/ui/printoptform.h"
#include "editor/ui/settingsforms.h"
#include "editor/view/printopt.h"
#include "platform/fs/wholefile.h"
#include "platform/raster/qtimage.h"
#include "platform/ui/dialoganswers.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/printdialog.h"

namespace ui = platform::ui;

namespace {

constexpr char kPrintFailed[] = "印刷に失敗しました。";

// No printer to print on: "印刷できるﾌﾟﾘﾝﾀ <name> がありません。" naming the printer asked for
// (on the command line, or chosen in the settings), or "印刷できるﾌﾟﾘﾝﾀがありません。" where none
// was asked for and there is no default one.
std::string NoPrinterMessage(const std::string& name) {
    return name.empty() ? "印刷できるﾌﾟﾘﾝﾀがありません。"
                        : "印刷できるﾌﾟﾘﾝﾀ " + name + " がありません。";
}

// A PDF file that cannot be written whole: "ファイル <path> に書き込めません。" (with the reason of
// errno `error` in brackets where it lies not in the file) and "印刷に失敗しました。"; where the
// name was refused before anything was written, the refusal (the file, where its links lead,
// why: platform/fs/wholefile.h) in place of the first sentence.
std::string CannotWritePdfMessage(const std::string& path, int error) {
    return platform::fs::WriteFailureMessage(path, platform::fs::EWriteName::Given, error) +
           kPrintFailed;
}

// A print into a PDF file that broke off: "印刷に失敗しました。ファイル <path> は元のままです。"
std::string PdfNotPrintedMessage(const std::string& path) {
    return std::string(kPrintFailed) + "ファイル " + path + " は元のままです。";
}

QString Q(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

bool IsPdfName(const std::string& name) {
    return QString::fromStdString(name).endsWith(".pdf", Qt::CaseInsensitive);
}

// The file the print dialog proposes for PDF output: the drawing's name without its extension,
// with ".pdf" ("draw1.pdf" for "draw1", "sample.pdf" for "sample.drw").
QString PdfFileProposal(const std::string& title) {
    QString name = QFileInfo(Q(title)).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0) name.truncate(dot);
    return name + QStringLiteral(".pdf");
}

// Puts `name` into the dialog's output-file field, in the folder the dialog chose. Left alone,
// the dialog names the file after the document on some desktops only, and on others leaves
// the name out.
void ProposeOutputFile(QPrintDialog& dialog, const QString& name) {
    auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    if (!field) return;
    const QString shown = field->text();
    if (shown.isEmpty()) {
        field->setText(name);
        return;
    }
    const QString folder =
        shown.endsWith(QLatin1Char('/')) ? shown : QFileInfo(shown).path() + QLatin1Char('/');
    field->setText(folder + name);
}

// A printer that can take output: a system printer, or a PDF file with a name.
bool CanPrint(const QPrinter& printer) {
    if (printer.outputFormat() == QPrinter::PdfFormat) return !printer.outputFileName().isEmpty();
    return printer.isValid() && !printer.printerName().isEmpty();
}

}  // namespace

// --- Sink -------------------------------------------------------------------------------------

CPageRange PageRangeOf(const QPrinter& printer) {
    if (printer.printRange() != QPrinter::PageRange) return {};
    return {printer.fromPage(), printer.toPage()};
}

CQPrinterSink::CQPrinterSink(QPagedPaintDevice& device, QPainter& painter, CPageRange range)
    : m_device(device), m_painter(painter), m_range(range) {}

CPrintDevice CQPrinterSink::Device() const {
    return {m_device.width(), m_device.height(), m_device.logicalDpiX(), m_device.logicalDpiY()};
}

bool CQPrinterSink::WantsPage(int number) const {
    return m_range.Has(number);
}

bool CQPrinterSink::AddPage(const platform::raster::MonoBitmap& page, int x, int y, int w, int h) {
    if (m_bHasPages && !m_device.newPage()) return false;
    m_bHasPages = true;
    // One bitmap pixel to one dot when the sizes agree; no smoothing when they do not.
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.drawImage(QRect(x, y, w, h), platform::raster::ToQImage(page));
    return true;
}

// --- Printer set-up ---------------------------------------------------------------------------

void SetPdfOutput(QPrinter& printer, const QString& path) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setResolution(kPdfResolution);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

CPdfTarget PdfTargetOf(const QPrinter& printer) {
    return {printer.outputFileName().toStdString(), printer.pageLayout(), printer.resolution(),
            PageRangeOf(printer)};
}

CPdfTarget PdfFileOn(const std::string& path, const CPrinterSetup& setup) {
    const QPageLayout layout(QPageSize(PageSizeOfPaperCode(setup.m_nPaperSize)),
                             setup.m_nOrientation == kOrientationPortrait ? QPageLayout::Portrait
                                                                          : QPageLayout::Landscape,
                             QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    return {path, layout, kPdfResolution, {}};
}

void ApplyPrinterSetup(QPrinter& printer, const CPrinterSetup& setup) {
    const QString name = QString::fromStdString(setup.m_strDevice);
    if (!name.isEmpty() && !QPrinterInfo::printerInfo(name).isNull()) printer.setPrinterName(name);
    if (setup.m_nPaperSize != 0)
        printer.setPageSize(QPageSize(PageSizeOfPaperCode(setup.m_nPaperSize)));
    printer.setPageOrientation(setup.m_nOrientation == kOrientationPortrait
                                   ? QPageLayout::Portrait
                                   : QPageLayout::Landscape);
}

CPrinterSetup PrinterSetupOf(const QPrinter& printer) {
    CPrinterSetup setup;
    setup.m_strDevice = printer.printerName().toStdString();
    setup.m_nPaperSize = PaperCodeOfPageSize(printer.pageLayout().pageSize().id());
    setup.m_nOrientation = printer.pageLayout().orientation() == QPageLayout::Portrait
                               ? kOrientationPortrait
                               : kOrientationLandscape;
    return setup;
}

// --- Service ----------------------------------------------------------------------------------

CQtPrintService::CQtPrintService(QWidget* parent, CPrinterChoice* choice)
    : m_pParent(parent), m_pChoice(choice) {}

void CQtPrintService::Say(const std::string& utf8) {
    ui::MessageBox(utf8, ui::Buttons::Ok, ui::Icon::Exclamation, 0, m_pParent);
}

std::unique_ptr<QPrinter> CQtPrintService::ChosenPrinter() {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (m_pChoice) {
        m_pChoice->RestorePrinterSetup(false);
        ApplyPrinterSetup(*printer, m_pChoice->Current());
    } else {
        printer->setPageOrientation(QPageLayout::Landscape);
    }
    return printer;
}

void CQtPrintService::KeepChoice(const QPrinter& printer) {
    if (!m_pChoice) return;
    if (printer.outputFormat() != QPrinter::PdfFormat)
        m_pChoice->SetCurrent(PrinterSetupOf(printer));
    // Unsaid mid-print: the choice stays held for this session; printer setup reports a failure.
    (void)m_pChoice->SavePrinterSetup();
}

EPrintResult CQtPrintService::PrintPdf(const CPdfTarget& target,
                                       const std::vector<CPrintJob>& jobs) {
    const std::string& path = target.path;
    // The file is made before any page is drawn: a file that cannot be written is said at once,
    // and no painter starts on a device that has nowhere to write.
    CPdfFile file(path);
    if (!file.isOpen()) {
        Say(CannotWritePdfMessage(path, file.Error()));
        return EPrintResult::Failed;
    }
    // A writer of our own file, so that every write is seen; its PDF version (1.4) and its empty
    // creator are those of a printer's PDF output.
    QPdfWriter writer(&file);
    // One file holds every job's pages, named after the first job.
    writer.setTitle(Q(jobs.front().title));
    writer.setResolution(target.resolution);
    writer.setPageLayout(target.layout);
    QPainter painter;
    if (!painter.begin(&writer)) {
        Say(CannotWritePdfMessage(path, file.Error()));
        return EPrintResult::Failed;
    }
    bool rendered = true;
    {
        CQPrinterSink sink(writer, painter, target.pages);
        for (const CPrintJob& job : jobs)
            if (!job.render(sink)) {
                rendered = false;
                break;
            }
    }
    painter.end();
    if (!rendered) {
        Say(PdfNotPrintedMessage(path));
        return EPrintResult::Failed;
    }
    if (!file.Commit()) {
        Say(CannotWritePdfMessage(path, file.Error()));
        return EPrintResult::Failed;
    }
    return EPrintResult::Printed;
}

EPrintResult CQtPrintService::PrintOn(QPrinter& printer, const std::vector<CPrintJob>& jobs) {
    if (jobs.empty()) return EPrintResult::Printed;
    if (printer.outputFormat() == QPrinter::PdfFormat) return PrintPdf(PdfTargetOf(printer), jobs);
    QPainter painter;
    // A printer gets one job per print, named after it.
    for (const CPrintJob& job : jobs) {
        printer.setDocName(Q(job.title));
        if (!painter.begin(&printer)) {
            Say(kPrintFailed);
            return EPrintResult::Failed;
        }
        CQPrinterSink sink(printer, painter);
        const bool rendered = job.render(sink);
        if (!rendered) printer.abort();
        painter.end();
        if (!rendered) {
            Say(kPrintFailed);
            return EPrintResult::Failed;
        }
    }
    return EPrintResult::Printed;
}

EPrintResult CQtPrintService::Print(const std::vector<CPrintJob>& jobs,
                                    const CPrintTarget& target) {
    if (target.kind == CPrintTarget::EKind::Named && IsPdfName(target.printer)) {
        // A PDF file needs no printer: neither a QPrinter nor the printer choice's default
        // printer is made, which would load the print system.
        if (jobs.empty()) return EPrintResult::Printed;
        const QString path = QFileInfo(QString::fromStdString(target.printer)).absoluteFilePath();
        return PrintPdf(
            PdfFileOn(path.toStdString(), m_pChoice ? m_pChoice->FileSetup() : CPrinterSetup{}),
            jobs);
    }
    std::unique_ptr<QPrinter> printer = ChosenPrinter();
    switch (target.kind) {
        case CPrintTarget::EKind::Ask:
            if (ui::IsUnattended()) {
                // The answers file stands in for the dialog: a line ending in ".pdf" prints
                // into that file, another line accepts the printer as chosen. The file is judged
                // and asked about as in the shown dialog, the question taking the next line; a
                // refused file, or one kept at the question, makes the next line the next answer,
                // as the shown dialog stays open.
                std::optional<std::string> answer;
                QString pdf;
                for (;;) {
                    answer = ui::TakeDialogAnswer();
                    if (!answer || !ui::AcceptsPrintDialog(*answer) || !IsPdfName(*answer)) break;
                    pdf = QFileInfo(QString::fromStdString(*answer)).absoluteFilePath();
                    if (ui::MayPrintInto(pdf.toStdString(), m_pParent)) break;
                }
                KeepChoice(*printer);
                if (!answer || !ui::AcceptsPrintDialog(*answer)) return EPrintResult::Cancelled;
                if (IsPdfName(*answer)) SetPdfOutput(*printer, pdf);
            } else {
                // Named before the dialog opens: the dialog proposes the drawing's name for a
                // PDF file, not "print.pdf".
                const std::string& title =
                    target.document.empty() && !jobs.empty() ? jobs.front().title : target.document;
                printer->setDocName(Q(title));
                QPrintDialog dialog(printer.get(), m_pParent);
                ui::CheckTheFilePrintedInto(dialog);
                ProposeOutputFile(dialog, PdfFileProposal(title));
                dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
                dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
                const bool accepted = dialog.exec() == QDialog::Accepted;
                KeepChoice(*printer);
                if (!accepted) return EPrintResult::Cancelled;
                if (printer->outputFormat() == QPrinter::PdfFormat)
                    SetPdfOutput(*printer, printer->outputFileName());
            }
            break;
        case CPrintTarget::EKind::Named: {
            const QString name = QString::fromStdString(target.printer);
            if (QPrinterInfo::printerInfo(name).isNull()) {
                Say(NoPrinterMessage(target.printer));
                return EPrintResult::NoPrinter;
            }
            printer->setPrinterName(name);
            break;
        }
        case CPrintTarget::EKind::Default:
            break;
    }
    if (!CanPrint(*printer)) {
        Say(NoPrinterMessage(printer->outputFormat() == QPrinter::PdfFormat
                                 ? std::string()
                                 : printer->printerName().toStdString()));
        return EPrintResult::NoPrinter;
    }
    return PrintOn(*printer, jobs);
}

void CQtPrintService::Preview(const CPrintJob& job) {
    if (ui::IsUnattended()) return;
    std::unique_ptr<QPrinter> printer = ChosenPrinter();
    if (!CanPrint(*printer)) printer->setResolution(kPdfResolution);
    // The preview's own print button names the job, and proposes its PDF file, after the
    // drawing, as the print dialog does.
    printer->setDocName(Q(job.title));
    QPrintPreviewDialog dialog(printer.get(), m_pParent);
    ui::CheckTheFilePrintedInto(dialog);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, [this, &job](QPrinter* target) {
        // The preview's own print into a PDF file (not its drawing of the preview pages, which
        // goes to a picture engine): written whole or not at all, as from the print dialog.
        if (target->paintEngine() && target->paintEngine()->type() == QPaintEngine::Pdf &&
            !target->outputFileName().isEmpty()) {
            (void)PrintPdf(PdfTargetOf(*target), {job});
            return;
        }
        QPainter painter(target);
        CQPrinterSink sink(*target, painter);
        job.render(sink);
    });
    dialog.exec();
}

std::optional<int> CQtPrintService::DefaultPrinterResolution() {
    std::unique_ptr<QPrinter> printer = ChosenPrinter();
    if (!CanPrint(*printer)) return std::nullopt;
    return GetDefaultPrintRes(printer->logicalDpiX(), printer->logicalDpiY());
}

bool CQtPrintService::RunPrintOptions(CPrintOpt& dialog) {
    if (ui::IsUnattended()) return false;
    CPrintOptForm form(dialog, m_pParent);
    return form.exec() == QDialog::Accepted;
}

std::optional<std::string> CQtPrintService::AskBitmapPath(const std::string& title,
                                                          const std::string& defaultName) {
    // The default extension: a name typed without one gets ".bmp" before the dialog asks
    // about the file.
    return ui::SaveFileDialog(title, defaultName.empty() ? "" : defaultName + ".bmp",
                              "Bitmap file(*.bmp) (*.BMP *.bmp)", ".bmp", m_pParent);
}

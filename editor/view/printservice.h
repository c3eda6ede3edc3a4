// Where printed pages go, and the printing services of the desktop that the view's commands
// use. Plain C++: the editor's main window makes the Qt implementation (printer, print dialog,
// preview, the print-options and save dialogs) and its views reach it through their host
// (CViewHost::PrintService); tests give their own.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor/view/printlayout.h"
#include "platform/raster/bitmaps.h"

class CPrintOpt;

// One print job's paper: the printer's printable area, and the pages put on it one after the
// other, each on a sheet of paper of its own.
class CPrintSink {
public:
    virtual ~CPrintSink() = default;
    virtual CPrintDevice Device() const = 0;
    // Whether printed page `number` (1-based) is wanted (the print dialog's page range).
    virtual bool WantsPage(int number) const { return number > 0; }
    // Puts the page on a new sheet at (x, y) dots of the printable area, scaled to w x h dots
    // (the bitmap's own size when the page has been scaled already); bit 0 prints black, bit
    // 1 leaves the paper white. False when the job broke off.
    virtual bool AddPage(const platform::raster::MonoBitmap& page, int x, int y, int w, int h) = 0;
};

// A sink that keeps the pages (tests, previews of our own).
class CImagePrintSink : public CPrintSink {
public:
    explicit CImagePrintSink(CPrintDevice device) : m_device(device) {}
    struct CPage {
        platform::raster::MonoBitmap bits;
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
    };
    CPrintDevice Device() const override { return m_device; }
    bool AddPage(const platform::raster::MonoBitmap& page, int x, int y, int w, int h) override {
        m_pages.push_back({page, x, y, w, h});
        return true;
    }
    const std::vector<CPage>& Pages() const { return m_pages; }

private:
    CPrintDevice m_device;
    std::vector<CPage> m_pages;
};

// One print job: its name in the printer's queue and what draws its pages. `render` returns
// false when it refused (after saying why) or the sink broke off.
struct CPrintJob {
    std::string title;  // UTF-8
    std::function<bool(CPrintSink&)> render;
};

// Which printer a print uses.
struct CPrintTarget {
    enum class EKind {
        Ask,      // the print dialog, preset with the application's printer choice
        Default,  // the application's printer choice, no dialog
        Named,    // the printer named, no dialog; a name ending in ".pdf" is a PDF file
    } kind = EKind::Ask;
    std::string printer;  // for Named (UTF-8)
    // The drawing's title (UTF-8; "draw1" for a drawing without a file): the print dialog
    // proposes it, without its extension and with ".pdf", as the file of PDF output. Empty: the
    // first job's title.
    std::string document{};
};

enum class EPrintResult { Printed, Cancelled, NoPrinter, Failed };

class CPrintService {
public:
    virtual ~CPrintService() = default;
    // Prints the jobs one after the other on one printer, chosen as `target` says (the print
    // dialog is shown once, before the first job). Output to a PDF file puts every job's
    // pages into that one file. Cancelled when the dialog was cancelled; NoPrinter when there
    // is no printer to print on (said so); Failed when a job refused or the output could not
    // be written.
    virtual EPrintResult Print(const std::vector<CPrintJob>& jobs, const CPrintTarget& target) = 0;
    // Shows the job in the print preview, from which the user may print it.
    virtual void Preview(const CPrintJob& job) = 0;
    // The default print resolution of the application's printer, nullopt without a printer.
    virtual std::optional<int> DefaultPrinterResolution() = 0;
    // Runs the print-options dialog on the model; true when it ended with OK.
    virtual bool RunPrintOptions(CPrintOpt& dialog) = 0;
    // Asks for the ".bmp" file of the bitmap export (title and default name UTF-8); nullopt
    // when cancelled.
    virtual std::optional<std::string> AskBitmapPath(const std::string& title,
                                                     const std::string& defaultName) = 0;
};

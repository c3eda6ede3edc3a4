// Printing: the output state, the rendering of printed pages and the print commands.
//
// A print renders from the drawing as it stands in memory: the floating operation is ended and
// fixed first, then the pages are drawn; no file is written and the document's changed flag and
// undo steps stay as they were.
#include <string>

#include "drawing/editorglobals.h"
#include "drawing/partlibtable.h"
#include "drawing/qarndoc.h"
#include "editor/view/printlayout.h"
#include "editor/view/printopt.h"
#include "editor/view/printservice.h"
#include "editor/view/qarnview.h"
#include "editor/view/viewsettings.h"
#include "platform/profile/profile.h"
#include "platform/trace/trace.h"

namespace {

using platform::raster::DeviceContext;
using platform::raster::MonoBitmap;

platform::Profile OptionsProfile() {
    return platform::Profile(platform::ChooseSettingsFile(kEditorSettingsFile));
}

// LoadPrintOptions for the life of the object.
class CPrintOptionsScope {
public:
    explicit CPrintOptionsScope(CQarnView& view) : m_view(view) { m_view.LoadPrintOptions(); }
    ~CPrintOptionsScope() { m_view.RestorePrintOptions(); }
    CPrintOptionsScope(const CPrintOptionsScope&) = delete;
    CPrintOptionsScope& operator=(const CPrintOptionsScope&) = delete;

private:
    CQarnView& m_view;
};

// The document's name in the printer's queue: its title ("draw1" for a drawing that has no
// file yet).
std::string JobTitle(const CViewHost& host) {
    return host.GetDocumentTitle();
}

// The print dialog, proposing the drawing's own name for a PDF file.
CPrintTarget AskFor(const std::string& title) {
    CPrintTarget target;
    target.document = title;
    return target;
}

}  // namespace

CPrintService* CQarnView::StartPrintCommand() {
    CPrintService* service = m_host.PrintService();
    if (RefusedByConflict() || !service) return nullptr;
    m_draw.m_bPrintingMode = true;
    EndFloating();
    m_options.m_bPrintPreview = false;
    FinishOperation(m_tool.m_nTool, m_tool.m_nTool);
    return service;
}

// --- Output state ----------------------------------------------------------------------------

void CQarnView::EndFloating() {
    if (!m_doc.GetTmpFlags()) return;
    CClientDC dc(*this);
    DrawSelectFrame(dc, &m_doc, false);
    DrawTmp(dc, &m_doc, DRAW_XOR, false);
    RequestNumberingCommit();
    DrawTmp(dc, &m_doc, DRAW_SCREEN, true);
    CommitNumberingOnFix();
}

void CQarnView::LoadPrintOptions() {
    m_print.m_savedDisplay = {m_zoom.m_nZoomMul, m_zoom.m_nZoomDiv, m_zoom.m_nZoomLevel,
                              m_options.m_bDisplayGrid, m_options.m_bDisplayPartFrame};
    // Set directly: the zoom operation would scroll and repaint the window.
    m_zoom.m_nZoomMul = 1;
    m_zoom.m_nZoomDiv = 1;
    m_zoom.m_nZoomLevel = 0;
    m_options.m_bDisplayGrid = false;
    m_options.m_bDisplayPartFrame = false;
    const platform::Profile profile = OptionsProfile();
    m_print.m_bPrintFrame = profile.Get(editorsettings::kPrintSheetFrame) != 0;
    m_print.m_bPrint058 = profile.Get(editorsettings::kPrint058) != 0;
    m_draw.m_bPrintPartNumFlag = profile.Get(editorsettings::kPrintPartNum) != 0;
    m_draw.m_bPrintPartNameFlag = profile.Get(editorsettings::kPrintPartName) != 0;
}

void CQarnView::RestorePrintOptions() {
    m_zoom.m_nZoomMul = m_print.m_savedDisplay.zoomMul;
    m_zoom.m_nZoomDiv = m_print.m_savedDisplay.zoomDiv;
    m_zoom.m_nZoomLevel = m_print.m_savedDisplay.zoomLevel;
    m_options.m_bDisplayGrid = m_print.m_savedDisplay.grid;
    m_options.m_bDisplayPartFrame = m_print.m_savedDisplay.partFrames;
    m_print.m_bPrintFrame = true;
    m_draw.m_bPrintPartNumFlag = true;
    m_draw.m_bPrintPartNameFlag = true;
}

// --- Rendering -------------------------------------------------------------------------------

MonoBitmap CQarnView::RenderSheetArea(const CRect& area) {
    MonoBitmap bits(area.Width(), area.Height(), true);
    DeviceContext dc(bits);
    const CRect savedClip = m_zoom.m_rcPrintArea;
    m_zoom.m_rcPrintArea = area;
    dc.SetWindowOrigin({area.left, area.top});
    if (m_print.m_bPrintFrame) DrawSheetFrame(dc, DRAW_BLACK);
    DrawDocData(dc, &m_doc, DRAW_BLACK);
    m_zoom.m_rcPrintArea = savedClip;
    return bits;
}

MonoBitmap CQarnView::RenderPrintPage(const CPrintPage& page) {
    MonoBitmap area = RenderSheetArea({page.x0, page.y0, page.x0 + page.w, page.y0 + page.h});
    if (m_print.m_bPrint058) return area;
    // Drawn at the layout's size and then scaled, so that a resolution above the printer's
    // shrinks the page instead of cutting it. Shrinking keeps black pixels.
    MonoBitmap scaled(page.pw, page.ph, true);
    DeviceContext dc(scaled);
    dc.StretchBlt(0, 0, page.pw, page.ph, area, 0, 0, page.w, page.h, platform::raster::kSrcCopy);
    return scaled;
}

bool CQarnView::PrintTo(CPrintSink& sink) {
    platform::trace::TraceRaw("\nTRACE:OnBeginPrinting()");
    const CPrintDevice device = sink.Device();
    int res = GetPrintRes();
    if (res == 0) {
        res = GetDefaultPrintRes(device.dpiX, device.dpiY);
        platform::trace::TraceRaw("CQarnView::GetDefaultPrintRes(CDC* pDC) " +
                                  std::to_string(device.dpiX) + "dpi x " +
                                  std::to_string(device.dpiY) + "dpi\n");
    }
    std::string problem;
    std::optional<CPrintLayout> layout = CalcPrintLayout(device, res, &problem);
    if (!layout) {
        m_host.MessageBox(problem, platform::interaction::Buttons::Ok,
                          platform::interaction::Icon::Exclamation);
        return false;
    }
    CSize sheet;
    m_doc.GetSheetSize(&sheet);
    const int count = CountPrintPages(*layout, sheet);
    CPrintOptionsScope options(*this);
    for (int index = 0; index < count; ++index) {
        if (!sink.WantsPage(index + 1)) continue;
        const CPrintPage page = GetPrintPage(*layout, sheet, index);
        if (page.pw <= 0 || page.ph <= 0) continue;
        platform::trace::TraceRaw(m_print.m_bPrint058 ? "OnPrint058(pDC,pInfo)\n"
                                                      : "OnPrint078(pDC,pInfo)\n");
        if (!sink.AddPage(RenderPrintPage(page), layout->marginX, layout->marginY, page.pw,
                          page.ph))
            return false;
    }
    platform::trace::TraceRaw("\nTRACE:OnEndPrinting()");
    return true;
}

// --- Commands --------------------------------------------------------------------------------

void CQarnView::OnFilePrint(int) {
    CPrintService* service = StartPrintCommand();
    if (!service) return;
    const std::string title = JobTitle(m_host);
    (void)service->Print({{title, [this](CPrintSink& sink) { return PrintTo(sink); }}},
                         AskFor(title));
    m_draw.m_bPrintingMode = false;
}

void CQarnView::OnFilePrintAll(int) {
    CPrintService* service = StartPrintCommand();
    if (!service) return;
    // One job per page that holds objects, lowest first, each named after the title with the
    // job's number in brackets; the print dialog is shown once, for the first.
    const std::vector<int> pages = UsedPages(m_doc);
    const std::string title = JobTitle(m_host);
    std::vector<CPrintJob> jobs;
    for (int k = 0; k < static_cast<int>(pages.size()); ++k) {
        const int page = pages[k];
        jobs.push_back({PrintAllTitle(title, k), [this, page](CPrintSink& sink) {
                            m_options.m_nPrintPage = page;
                            return PrintTo(sink);
                        }});
    }
    if (jobs.empty()) return;
    m_options.m_bPrintAllMode = true;
    // A cancelled dialog prints nothing; the output flag stays set until the next paint of a
    // preview, a single print or a new drawing window clears it.
    (void)service->Print(jobs, AskFor(title));
    m_options.m_bPrintAllMode = false;
}

CPrintJob CQarnView::DirectPrintJob() {
    return {JobTitle(m_host), [this](CPrintSink& sink) { return PrintTo(sink); }};
}

void CQarnView::OnFilePrintPreview(int) {
    if (RefusedByConflict()) return;
    CPrintService* service = m_host.PrintService();
    if (!service) return;
    m_options.m_bPrintPreview = true;
    m_draw.m_bPrintingMode = true;
    FinishOperation(m_tool.m_nTool, m_tool.m_nTool);
    service->Preview({JobTitle(m_host), [this](CPrintSink& sink) { return PrintTo(sink); }});
}

void CQarnView::OnPrintOptions(int) {
    if (RefusedByConflict()) return;
    CPrintService* service = m_host.PrintService();
    if (!service) return;
    CPrintOpt dialog;
    if (std::optional<int> res = service->DefaultPrinterResolution()) dialog.m_nDefaultRes = *res;
    platform::Profile profile = OptionsProfile();
    dialog.m_nPrintRes = GetPrintRes();
    dialog.m_bPrintFrame = profile.Get(editorsettings::kPrintSheetFrame) != 0;
    dialog.m_bPrintPartNum = profile.Get(editorsettings::kPrintPartNum) != 0;
    dialog.m_bPrintPartName = profile.Get(editorsettings::kPrintPartName) != 0;
    dialog.m_bPrint058 = profile.Get(editorsettings::kPrint058) != 0;
    if (!service->RunPrintOptions(dialog)) return;
    // Every print reads the options from the file: one it cannot take is lost at once.
    if (!profile.SetAll({{editorsettings::kPrintSheetFrame, dialog.m_bPrintFrame ? 1 : 0},
                         {editorsettings::kPrintPartNum, dialog.m_bPrintPartNum ? 1 : 0},
                         {editorsettings::kPrintPartName, dialog.m_bPrintPartName ? 1 : 0},
                         {editorsettings::kPrint058, dialog.m_bPrint058 ? 1 : 0}})) {
        SaySettingsNotSaved(profile);
        return;
    }
    SetPrintRes(dialog.m_nPrintRes);
}

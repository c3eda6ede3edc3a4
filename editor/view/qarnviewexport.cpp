// Bitmap export: the whole sheet as a ".bmp" file, and the packed picture of the bitmap copy.
// Both draw in the output state (LoadPrintOptions) at one pixel per drawing unit, black on
// white; the byte layout is in dibformat.h.
#include <algorithm>
#include <cerrno>
#include <string>

#include "drawing/editorglobals.h"
#include "drawing/qarndoc.h"
#include "drawing/qarnfile.h"
#include "editor/view/dibformat.h"
#include "editor/view/printservice.h"
#include "editor/view/qarnview.h"
#include "platform/fs/files.h"
#include "platform/trace/trace.h"

namespace {

using platform::raster::DeviceContext;
using platform::raster::MonoBitmap;

// The packed picture is drawn in bands of this many rows, so that its bitmap stays small
// whatever the height of the selection.
constexpr int kDibBandRows = 500;

constexpr char kBitmapDialogTitle[] = "出力先ﾋﾞｯﾄﾏｯﾌﾟﾌｧｲﾙ名の設定";
constexpr char kBitmapExportFailed[] = "ﾋﾞｯﾄﾏｯﾌﾟﾌｧｲﾙ出力に失敗しました";

// The file name of the title without its extension: "x" for "x.drw", "draw1" for "draw1".
std::string BaseName(const std::string& title) {
    const std::size_t slash = title.find_last_of('/');
    std::string name = slash == std::string::npos ? title : title.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

}  // namespace

bool CQarnView::WriteBmpFile(const std::string& path) {
    CSize sheet;
    m_doc.GetSheetSize(&sheet);
    if (!DibSizeFits(sheet.cx, sheet.cy)) {
        errno = 0;
        return false;
    }
    const MonoBitmap bits = RenderSheetArea({0, 0, sheet.cx, sheet.cy});
    std::string out = BmpFileHeader(sheet.cx, sheet.cy) + DibHeader(sheet.cx, sheet.cy);
    out.reserve(out.size() + static_cast<std::size_t>(DibImageBytes(sheet.cx, sheet.cy)));
    for (int y = sheet.cy - 1; y >= 0; --y) AppendDibRow(out, bits, y, sheet.cx);
    return platform::fs::ReplaceFile(path, out, platform::fs::EWriteName::Given);
}

bool CQarnView::WriteDib(CQarnFile& file, CQarnObjList& list, const CRect& area) {
    const int w = area.Width();
    const int h = area.Height();
    if (!DibSizeFits(w, h)) return false;
    std::string out = DibHeader(w, h);
    out.reserve(out.size() + static_cast<std::size_t>(DibImageBytes(w, h)));
    MonoBitmap band(w, kDibBandRows, true);
    const CRect savedClip = m_zoom.m_rcPrintArea;
    // From the bottom band up, each band's rows from its last to its first: the picture's
    // rows run bottom-up.
    for (int bottom = area.bottom; area.top < bottom; bottom -= kDibBandRows) {
        const int top = std::max(bottom - kDibBandRows, area.top);
        band.Fill(true);
        DeviceContext dc(band);
        dc.SetWindowOrigin({area.left, top});
        m_zoom.m_rcPrintArea = {area.left, top, area.right, bottom};
        DrawTmpData(dc, list, DRAW_BLACK, 0, nullptr);
        for (int row = bottom - top - 1; row >= 0; --row) AppendDibRow(out, band, row, w);
    }
    m_zoom.m_rcPrintArea = savedClip;
    return file.Write(std::span(reinterpret_cast<const std::uint8_t*>(out.data()), out.size()));
}

void CQarnView::OnExportBmp(int) {
    if (RefusedByConflict()) return;
    m_draw.m_bPrintingMode = true;
    EndFloating();
    FinishOperation(m_tool.m_nTool, m_tool.m_nTool);
    CPrintService* service = m_host.PrintService();
    if (!service) return;
    const std::optional<std::string> path =
        service->AskBitmapPath(kBitmapDialogTitle, BaseName(m_host.GetDocumentTitle()));
    if (!path) return;
    platform::trace::TraceRaw("\nrBmpName=" + *path);
    LoadPrintOptions();
    m_host.BeginWaitCursor();
    const bool written = WriteBmpFile(*path);
    const int error = errno;
    m_host.EndWaitCursor();
    // A file that could not be written is named, with the reason where it lies not in the file;
    // a picture too large for the format is the drawing's.
    if (!written)
        m_host.MessageBox(
            (error
                 ? platform::fs::WriteFailureMessage(*path, platform::fs::EWriteName::Given, error)
                 : std::string()) +
                kBitmapExportFailed,
            platform::interaction::Buttons::Ok, platform::interaction::Icon::Exclamation);
    RestorePrintOptions();
    // The output flag stays set until the next preview paint, single print or new window.
}

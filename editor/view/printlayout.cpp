/*
 * Works out how a sheet is split into printer pages. CalcPrintLayout derives the page size in
 * sheet units from the device and the print resolution, CountPrintPages then fills in the page
 * grid, and GetPrintPage gives each page's sheet rectangle and printed size, so CountPrintPages
 * must run first. Neighbouring pages overlap by kPrintPageOverlap units. UsedPages and
 * PrintAllTitle serve printing every used page under its own numbered title.
 */
#include "editor/view/printlayout.h"

#include <algorithm>
#include <array>

#include "drawing/editorglobals.h"
#include "drawing/qarndoc.h"

namespace {

// The page is drawn in 1-bit rows of whole bytes; a page narrower than one byte has no row.
constexpr int kMinPageDots = 8;

// Pages needed along one side: one, and one more for each further (page - overlap) units.
int PagesAlong(int sheet, int page) {
    if (sheet <= page) return 1;
    // Positive, since CalcPrintLayout refuses pages not larger than the overlap.
    const int step = page - kPrintPageOverlap;
    // Ceiling division: sheet 1000, page 400 and a step of 350 give 1 + ceil(600 / 350) = 3 pages.
    return 1 + (sheet - page + step - 1) / step;
}

int ScaleDown(long long v, long long mul, long long div) {
    // Multiplies in 64 bits so that v * mul cannot overflow before the division; the result is
    // truncated.
    return static_cast<int>(v * mul / div);
}

}  // namespace

int GetDefaultPrintRes(int dpiX, int dpiY) {
    const int d = std::min(dpiX, dpiY);
    if (d <= 0) return 0;
    // 600 dpi gives n = 4 and 150; 360 gives n = 2 and 180; 100 gives n = 1 and 100.
    const int n = std::max(d / 150, 1);
    return d / n;
}

std::optional<CPrintLayout> CalcPrintLayout(const CPrintDevice& device, int res,
                                            std::string* problem) {
    auto refuse = [problem](const char* text) -> std::optional<CPrintLayout> {
        if (problem) *problem = text;
        return std::nullopt;
    };
    if (device.dpiX <= 0 || device.dpiY <= 0 || device.width <= 0 || device.height <= 0)
        return refuse("ﾌﾟﾘﾝﾀの印刷範囲がありません。");
    if (res <= 0) return refuse("印刷解像度が正しくありません。");
    CPrintLayout layout;
    layout.res = res;
    layout.dpiX = device.dpiX;
    layout.dpiY = device.dpiY;
    // A quarter-inch margin, only when the side is over two inches: 600 dpi gives 150 dots.
    layout.marginX = device.width > 2 * device.dpiX ? device.dpiX / 4 : 0;
    layout.marginY = device.height > 2 * device.dpiY ? device.dpiY / 4 : 0;
    const int dotsX = device.width - 2 * layout.marginX;
    const int dotsY = device.height - 2 * layout.marginY;
    // Units = res × dots / dpi: res 150, 4500 dots at 600 dpi give 1125 units.
    layout.pageWidth = ScaleDown(res, dotsX, device.dpiX);
    layout.pageHeight = ScaleDown(res, dotsY, device.dpiY);
    // The overlap must leave each further page something of its own.
    if (layout.pageWidth <= kPrintPageOverlap || layout.pageHeight <= kPrintPageOverlap ||
        dotsX < kMinPageDots)
        return refuse("印刷解像度が低すぎるため、用紙に印刷できません。");
    return layout;
}

int CountPrintPages(CPrintLayout& layout, CSize sheet) {
    layout.pagesAcross = PagesAlong(sheet.cx, layout.pageWidth);
    layout.pagesDown = PagesAlong(sheet.cy, layout.pageHeight);
    return layout.PageCount();
}

CPrintPage GetPrintPage(const CPrintLayout& layout, CSize sheet, int index) {
    CPrintPage page;
    // Guards the division when the page count has not been worked out.
    const int across = std::max(layout.pagesAcross, 1);
    // Pages run across first: with 3 across, index 4 is column 1, row 1.
    const int column = index % across;
    const int row = index / across;
    page.x0 = column * (layout.pageWidth - kPrintPageOverlap);
    page.y0 = row * (layout.pageHeight - kPrintPageOverlap);
    // The last column or row takes only what is left of the sheet.
    page.w = std::min(layout.pageWidth, sheet.cx - page.x0);
    page.h = std::min(layout.pageHeight, sheet.cy - page.y0);
    // Printer dots = units × dpi / res, the inverse of the page-size scaling.
    page.pw = ScaleDown(page.w, layout.dpiX, layout.res);
    page.ph = ScaleDown(page.h, layout.dpiY, layout.res);
    return page;
}

std::vector<int> UsedPages(CQarnDoc& doc) {
    std::array<bool, kLayerCount> used{};
    // Only the first four lists are looked at, and the scan stops at the first missing one.
    for (int n = 0; n < 4; ++n) {
        CQarnObjList* list = doc.GetDataList(n);
        if (!list) break;
        for (const auto& obj : *list) {
            if (!obj || obj->IsDeleted()) continue;
            const int layer = obj->GetLayer();
            if (layer >= 0 && layer < kLayerCount) used[layer] = true;
        }
    }
    std::vector<int> pages;
    for (int p = 0; p < kLayerCount; ++p)
        if (used[p]) pages.push_back(p);
    return pages;
}

std::string PrintAllTitle(const std::string& title, int k) {
    const std::string mark = "(" + std::to_string(k + 1) + ")";
    const std::size_t at = title.find(".drw");
    std::string result = title;
    // The mark goes before the first ".drw", or at the start without one: "a.drw" with k = 0 gives
    // "a(1).drw".
    result.insert(at == std::string::npos ? 0 : at, mark);
    return result;
}

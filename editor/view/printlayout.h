// How a sheet is laid out on printed pages. Pure arithmetic, no device.
//
// Units: the sheet and a page's area are in drawing units; the print resolution r is drawing
// units per inch, the same across and down; the printer gives its printable area in dots and its
// logical dots per inch. One drawing unit of a page becomes dpi / r dots.
//
// A sheet larger than one page is cut into pages that overlap by 24 units, numbered across
// first: page k (0-based) lies in column k mod across and row k div across.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "drawing/geometry.h"

class CQarnDoc;

// What the layout needs of a printer: its printable area in dots and its dots per inch.
struct CPrintDevice {
    int width = 0;   // dots across the printable area
    int height = 0;  // dots down
    int dpiX = 0;
    int dpiY = 0;
    friend bool operator==(const CPrintDevice&, const CPrintDevice&) = default;
};

// Neighbouring pages share this many drawing units.
inline constexpr int kPrintPageOverlap = 24;

struct CPrintLayout {
    int res = 0;  // drawing units per inch
    int dpiX = 0;
    int dpiY = 0;
    int marginX = 0;     // dots left free at the left edge (and at the right)
    int marginY = 0;     // ... at the top edge (and at the bottom)
    int pageWidth = 0;   // drawing units one page holds across
    int pageHeight = 0;  // ... down
    int pagesAcross = 1;
    int pagesDown = 1;
    int PageCount() const { return pagesAcross * pagesDown; }
};

// One printed page: the sheet area it shows (units) and its size on paper (dots).
struct CPrintPage {
    int x0 = 0;
    int y0 = 0;
    int w = 0;
    int h = 0;
    int pw = 0;
    int ph = 0;
    friend bool operator==(const CPrintPage&, const CPrintPage&) = default;
};

// The resolution taken when the settings ask for none: the printer's smaller dots per inch
// divided by the whole number that brings it nearest to 150 from above (600 gives 150, 360
// gives 180, 200 gives 200, 96 gives 96). 0 for a device without a resolution.
int GetDefaultPrintRes(int dpiX, int dpiY);

// The page size at resolution `res` on the device: a quarter-inch margin on each side that is
// wider than two inches, the rest of the printable area in drawing units. nullopt (with the
// reason in `problem`, UTF-8) when a page would hold 24 units or less across or down, or be
// narrower than 8 dots: such a page cannot be printed.
std::optional<CPrintLayout> CalcPrintLayout(const CPrintDevice& device, int res,
                                            std::string* problem = nullptr);

// Fills in the pages across and down that the sheet needs; returns their product.
int CountPrintPages(CPrintLayout& layout, CSize sheet);

// Page `index` (0-based) of the layout: its sheet area, cut at the sheet's right and bottom
// edges, and its size in dots.
CPrintPage GetPrintPage(const CPrintLayout& layout, CSize sheet, int index);

// The pages of the drawing (0 to 29) that hold at least one object, ascending.
std::vector<int> UsedPages(CQarnDoc& doc);

// The title of the k-th page (0-based) of print all: "(k + 1)" put in front of the first ".drw"
// of the title (the search respects case), or in front of the whole title when it holds none.
std::string PrintAllTitle(const std::string& title, int k);

// Printing of text in character units on Qt's printer.
//
// The small programs print as the forms toolkit's printer object does with its scale set to
// characters: a character cell is 1/12 inch wide and 1/6 inch high (120 x 240 twips), columns
// and lines count from 1 at the top left of the printable area, and a page holds as many lines
// as fit. Every CP932 character takes as many columns as it has bytes (half-width 1, full-width
// 2), so columns line up whatever font draws them. Text past the right edge is cut off.
#pragma once

#include <string>
#include <vector>

class QPrinter;

namespace smalltools {

// One printed line: CP932 text starting at a character column (1 = left edge).
struct CPrintLine {
    int column = 1;
    std::string text;
    bool operator==(const CPrintLine&) const = default;
};

using CPrintPage = std::vector<CPrintLine>;

class CCharPrinter {
public:
    static constexpr double kCellWidthInch = 1.0 / 12.0;
    static constexpr double kCellHeightInch = 1.0 / 6.0;

    // Lines and columns that fit in the printable area of the printer's page (at least 1).
    static int LinesPerPage(QPrinter& printer);
    static int ColumnsPerLine(QPrinter& printer);

    // Splits the lines into pages of `linesPerPage` lines. No lines give no pages.
    static std::vector<CPrintPage> Paginate(const std::vector<CPrintLine>& lines, int linesPerPage);

    // The pages (0-based) in the order they go to the printer: pages `fromPage` to `toPage`
    // (1-based, 0 for "from the first" / "to the last", clamped to the document), `copies`
    // times; collated copies repeat the whole range, uncollated ones repeat each page.
    static std::vector<int> PageSequence(int pageCount, int fromPage, int toPage, int copies,
                                         bool collate);

    // Breaks lines longer than `columns` (trailing blanks removed first) into several lines at
    // character boundaries; tabs are expanded to stops every 8 columns. For the text viewer.
    static std::vector<CPrintLine> WrapLines(const std::vector<CPrintLine>& lines, int columns);

    // Prints the lines, honouring the page range and the number of copies chosen in the print
    // dialog (the copies are printed here, so a printer that cannot make copies itself, such
    // as PDF output, gets them too). False when the printer could not be started; true with
    // nothing printed when the range holds no page.
    static bool Print(QPrinter& printer, const std::vector<CPrintLine>& lines);
};

}  // namespace smalltools

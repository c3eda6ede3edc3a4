/*
 * Lays out CP932 text in fixed character cells and prints it with a QPainter on a QPrinter. Print
 * asks LinesPerPage for the page height in cells, Paginate cuts the lines into pages, PageSequence
 * turns the chosen range, copies and collation into a list of page indexes, and DrawLine draws
 * each line of those pages. Columns are counted in bytes, so a two-byte character takes two cells.
 * WrapLines stands apart: it breaks lines to a column count its caller gives.
 */
#include "smalltools/common/charprinter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QString>
#include <algorithm>

#include "platform/text/cp932.h"
#include "platform/trace/trace.h"

namespace smalltools {

namespace {

// One tab stop every 8 columns, shared by ExpandTabs and DrawLine.
constexpr int kTabColumns = 8;

// The markable area in device pixels at the printer's resolution, so it divides by cell sizes
// computed from that same resolution.
QRectF PrintableArea(QPrinter& printer) {
    return printer.pageLayout().paintRectPixels(printer.resolution());
}

// Expands tabs to blanks, counting columns from the line's first column.
std::string ExpandTabs(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        // Stepping by the byte length of the character at i keeps a lead byte and its trail byte
        // together, so only character starts are tested for a tab.
        std::size_t len = platform::text::CharLength(text, i);
        if (text[i] == '\t') {
            // out.size() is the current column, as each character adds as many bytes as columns; a
            // tab at column 3 adds 5 blanks to reach 8, and one at column 8 adds a full 8, since
            // the loop always adds at least one.
            do out += ' ';
            while (out.size() % kTabColumns != 0);
        } else {
            out.append(text, i, len);
        }
        i += len;
    }
    return out;
}

void DrawLine(QPainter& painter, const CPrintLine& line, double top, double cellWidth,
              double baseline) {
    const std::string& text = line.text;
    // Zero-based here: line column 1 draws at x = 0.
    int column = line.column - 1;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t len = platform::text::CharLength(text, i);
        unsigned char b = static_cast<unsigned char>(text[i]);
        if (b == '\t') {
            // Jumps to the next stop: column 5 goes to 8, column 8 goes to 16.
            column = (column / kTabColumns + 1) * kTabColumns;
        } else {
            // Control bytes and blanks draw nothing but still take their cells.
            if (b >= 0x20 && b != ' ') {
                // Each character is drawn alone at its own cell, so the font's glyph widths never
                // shift the characters after it.
                QString ch = QString::fromStdString(
                    platform::text::Cp932ToUtf8(std::string_view(text).substr(i, len)));
                painter.drawText(QPointF(column * cellWidth, top + baseline), ch);
            }
            // A two-byte full-width character moves two cells.
            column += static_cast<int>(len);
        }
        i += len;
    }
}

}  // namespace

int CCharPrinter::LinesPerPage(QPrinter& printer) {
    // At 600 dpi a cell is 600/6 = 100 pixels high, so a 6,650-pixel area gives 66 lines; the
    // partial line is dropped and a tiny area still gives 1.
    double cell = printer.resolution() * kCellHeightInch;
    return std::max(1, static_cast<int>(PrintableArea(printer).height() / cell));
}

int CCharPrinter::ColumnsPerLine(QPrinter& printer) {
    // At 600 dpi a cell is 50 pixels wide; a 4,800-pixel width gives 96 columns.
    double cell = printer.resolution() * kCellWidthInch;
    return std::max(1, static_cast<int>(PrintableArea(printer).width() / cell));
}

std::vector<CPrintPage> CCharPrinter::Paginate(const std::vector<CPrintLine>& lines,
                                               int linesPerPage) {
    std::vector<CPrintPage> pages;
    // Keeps the modulo below from dividing by zero.
    linesPerPage = std::max(1, linesPerPage);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i % linesPerPage == 0) pages.emplace_back();
        pages.back().push_back(lines[i]);
    }
    return pages;
}

std::vector<int> CCharPrinter::PageSequence(int pageCount, int fromPage, int toPage, int copies,
                                            bool collate) {
    int first = fromPage <= 0 ? 1 : fromPage;
    // toPage is clamped to the document but fromPage is not, so a start past the last page makes
    // first > last and an empty order.
    int last = toPage <= 0 ? pageCount : std::min(toPage, pageCount);
    copies = std::max(1, copies);
    std::vector<int> order;
    if (first > last) return order;
    // Pages 1 to 2, two copies: collated gives 0,1,0,1; uncollated gives 0,0,1,1.
    if (collate) {
        for (int c = 0; c < copies; ++c)
            for (int p = first; p <= last; ++p) order.push_back(p - 1);
    } else {
        for (int p = first; p <= last; ++p)
            for (int c = 0; c < copies; ++c) order.push_back(p - 1);
    }
    return order;
}

std::vector<CPrintLine> CCharPrinter::WrapLines(const std::vector<CPrintLine>& lines, int columns) {
    std::vector<CPrintLine> out;
    for (const CPrintLine& line : lines) {
        // Tabs are expanded before measuring, so widths are in columns; trailing blanks, even
        // those a final tab made, are then dropped.
        std::string text = ExpandTabs(line.text);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        // Room from the line's start column to the right edge: 80 columns starting at column 11
        // leave 70; never below 1.
        int width = std::max(1, columns - (line.column - 1));
        // A blank line stays as one empty line, so the vertical spacing is kept.
        if (text.empty()) {
            out.push_back({line.column, {}});
            continue;
        }
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = start;
            int used = 0;
            while (end < text.size()) {
                std::size_t len = platform::text::CharLength(text, end);
                // A character that does not fit ends the piece unless it is the piece's first;
                // taking it then keeps the loop moving, as with a two-byte character when the
                // width is 1.
                if (used + static_cast<int>(len) > width && end > start) break;
                used += static_cast<int>(len);
                end += len;
            }
            // Every piece starts at the original line's column.
            out.push_back({line.column, text.substr(start, end - start)});
            start = end;
        }
    }
    return out;
}

bool CCharPrinter::Print(QPrinter& printer, const std::vector<CPrintLine>& lines) {
    // Read before setCopyCount(1) changes them; the count is put back at the end.
    const int copies = std::max(1, printer.copyCount());
    const bool collate = printer.collateCopies();
    int from = 0, to = 0;
    // Outside a page range, from and to stay 0, meaning the whole document.
    if (printer.printRange() == QPrinter::PageRange) {
        from = printer.fromPage();
        to = printer.toPage();
    }
    std::vector<CPrintPage> pages = Paginate(lines, LinesPerPage(printer));
    std::vector<int> order =
        PageSequence(static_cast<int>(pages.size()), from, to, copies, collate);
    if (order.empty()) return true;

    // The copies are laid out above; the printer itself must make one of each.
    printer.setCopyCount(1);
    QPainter painter;
    // If begin fails nothing is drawn, false is returned, and the copy count is still restored.
    bool started = painter.begin(&printer);
    if (started) {
        const double cellWidth = printer.resolution() * kCellWidthInch;
        const double cellHeight = printer.resolution() * kCellHeightInch;
        QFont font(QStringLiteral("IPAGothic"));
        // Asks for a fixed-pitch fallback if that family is missing.
        font.setStyleHint(QFont::TypeWriter);
        font.setPointSizeF(10.0);
        painter.setFont(font);
        // Measured on the printer, so height and ascent are in the same pixels as cellHeight.
        QFontMetricsF metrics(font, &printer);
        // Centres the font's height in the cell, then goes down by the ascent: cell 100, height
        // 80, ascent 64 gives a baseline at 10 + 64 = 74.
        const double baseline = (cellHeight - metrics.height()) / 2 + metrics.ascent();
        for (std::size_t n = 0; n < order.size(); ++n) {
            // The first page needs no newPage; after a failure the remaining pages are dropped and
            // the result still reflects only whether begin succeeded.
            if (n > 0 && !printer.newPage()) {
                platform::trace::Trace("newPage failed.", "CCharPrinter::Print()");
                break;
            }
            const CPrintPage& page = pages[order[n]];
            // Line l is drawn l cell heights below the top of the printable area.
            for (std::size_t l = 0; l < page.size(); ++l)
                DrawLine(painter, page[l], static_cast<double>(l) * cellHeight, cellWidth,
                         baseline);
        }
        painter.end();
    }
    printer.setCopyCount(copies);
    return started;
}

}  // namespace smalltools

/*
 * Checks the static helpers of CCharPrinter and a print to a PDF. PageSequence turns a page count,
 * a print range and copies into the order of page indexes to print; Paginate and WrapLines cut
 * text lines into pages and columns; ColumnsPerLine and LinesPerPage derive the grid from the
 * printer's printable area. Print is run on a PDF QPrinter and its pages are counted, so copies
 * and ranges must appear in the file itself.
 */
#include "smalltools/common/charprinter.h"

#include <gtest/gtest.h>

#include <QPrinter>

#include "../pdfpages.h"
#include "../testfolder.h"
#include "platform/text/cp932.h"

namespace smalltools {
namespace {

TEST(CharPrinter, PageSequenceHonoursRangeAndCopies) {
    struct Case {
        int pages, from, to, copies;
        bool collate;
        std::vector<int> order;
    } cases[] = {
        {3, 0, 0, 1, true, {0, 1, 2}},
        {3, 2, 3, 1, true, {1, 2}},
        {3, 2, 9, 1, true, {1, 2}},
        {3, 5, 6, 1, true, {}},
        {3, 0, 0, 2, true, {0, 1, 2, 0, 1, 2}},
        {3, 0, 0, 2, false, {0, 0, 1, 1, 2, 2}},
        {3, 1, 2, 2, true, {0, 1, 0, 1}},
        {0, 0, 0, 1, true, {}},
    };
    // From and to are 1-based, 0 to 0 meaning all pages, and a range end past the last page is
    // clipped: 2 to 9 of 3 pages gives indexes 1 and 2.
    for (const Case& c : cases)
        EXPECT_EQ(CCharPrinter::PageSequence(c.pages, c.from, c.to, c.copies, c.collate), c.order)
            << c.pages << " pages " << c.from << "-" << c.to << " x" << c.copies;
}

TEST(CharPrinter, PaginateAndWrap) {
    std::vector<CPrintLine> lines(5, CPrintLine{1, "x"});
    // Five lines at two a page give pages of 2, 2 and 1.
    auto pages = CCharPrinter::Paginate(lines, 2);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[2].size(), 1u);

    // The CP932 bytes of "あ" make the second case 11 bytes, so at width 10 the character moves
    // whole onto the next line.
    const std::string a = platform::text::Sjis("あ");
    struct Case {
        std::string text;
        std::vector<std::string> wrapped;
    } cases[] = {
        {"0123456789AB", {"0123456789", "AB"}},
        // A double-byte character never splits across the edge.
        {"123456789" + a, {"123456789", a}},
        {"abc      ", {"abc"}},
        {"a\tb", {"a       b"}},
        {"", {""}},
    };
    for (const Case& c : cases) {
        std::vector<CPrintLine> expected;
        for (const std::string& w : c.wrapped) expected.push_back({1, w});
        EXPECT_EQ(CCharPrinter::WrapLines({{1, c.text}}, 10), expected) << c.text;
    }
}

TEST(CharPrinter, PdfGetsCopiesAndPageRange) {
    test::CTestFolder folder;
    struct Case {
        int copies;
        bool collate;
        int from, to;
        int pages;
    } cases[] = {
        {1, true, 0, 0, 3}, {2, true, 0, 0, 6}, {2, false, 0, 0, 6},
        {1, true, 2, 3, 2}, {3, true, 2, 2, 3},
    };
    // Each case writes a PDF of its own name, so a count never sees an earlier case's pages.
    int n = 0;
    for (const Case& c : cases) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const std::string pdf = folder / ("out" + std::to_string(n++) + ".pdf");
        printer.setOutputFileName(QString::fromStdString(pdf));
        // Three pages of text.
        std::vector<CPrintLine> lines(3 * CCharPrinter::LinesPerPage(printer), {10, "GND U1-7"});
        printer.setCopyCount(c.copies);
        printer.setCollateCopies(c.collate);
        if (c.from > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(c.from, c.to);
        }
        ASSERT_TRUE(CCharPrinter::Print(printer, lines));
        // Copies multiply the ranged pages: page 2 alone, three times, gives 3.
        EXPECT_EQ(test::PdfPageCount(pdf), c.pages)
            << "copies " << c.copies << " range " << c.from << "-" << c.to;
        // The dialog keeps showing the user's choice.
        EXPECT_EQ(printer.copyCount(), c.copies);
    }
}

TEST(CharPrinter, CellsAreTwelvePerInchAndSixLinesPerInch) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageMargins(QMarginsF(0.5, 0.5, 0.5, 0.5), QPageLayout::Inch);
    // 7.5 x 10 inches printable.
    EXPECT_EQ(CCharPrinter::ColumnsPerLine(printer), 90);
    EXPECT_EQ(CCharPrinter::LinesPerPage(printer), 60);
}

}  // namespace
}  // namespace smalltools

/*
 * Tests the report viewer's document and window against a three-line CP932 file written by the
 * fixture. Covered are the title and text after decoding, Find's case and wrap-around rules, and
 * selection feeding the clipboard. A fourth test counts the pages of a wrapped printout through a
 * PDF.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTextCursor>

#include "../pdfpages.h"
#include "../testfolder.h"
#include "platform/text/cp932.h"
#include "smalltools/textviewer/reportdoc.h"
#include "smalltools/textviewer/reportview.h"

namespace smalltools {
namespace {

using platform::text::Sjis;

// Every test starts from the same loaded document; ASSERT_TRUE in SetUp ends the test before its
// body when loading fails.
class ReportViewer : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder.Write("abc.net", Sjis("NET 電源 VCC\r\nnet gnd\r\n\tU1 7\r\n"));
        ASSERT_TRUE(m_doc.Load(m_folder / "abc.net"));
    }
    test::CTestFolder m_folder;
    CReportDoc m_doc;
};

TEST_F(ReportViewer, ShowsCp932TextWithTheFileNameAsTitle) {
    EXPECT_EQ(m_doc.Title(), "abc.net");
    EXPECT_EQ(m_doc.Lines().size(), 3u);
    // CRLF ends become "\n" and the last line keeps no trailing newline, so the first "n" of "net"
    // sits at offset 11.
    EXPECT_EQ(m_doc.Text(), QStringLiteral("NET 電源 VCC\nnet gnd\n\tU1 7"));
    // The view takes a document by value, so it is given a copy and m_doc stays available for the
    // comparisons below.
    CReportView view{CReportDoc(m_doc)};
    EXPECT_EQ(view.windowTitle(), QStringLiteral("abc.net"));
    EXPECT_TRUE(view.Editor()->isReadOnly());
    EXPECT_EQ(view.Editor()->toPlainText(), m_doc.Text());
    CReportDoc missing;
    EXPECT_FALSE(missing.Load(m_folder / "nothing.txt"));
}

TEST_F(ReportViewer, FindGoesBothWaysAndRoundTheEnd) {
    struct Case {
        const char* what;
        int from;
        bool forward, matchCase;
        int at;
    } cases[] = {
        {"NET", 0, true, true, 0},    {"net", 1, true, true, 11},
        {"NET", 1, true, false, 11},   // without regard to case
        {"NET", 12, true, true, 0},    // round the end
        {"net", 11, false, false, 0},  // backwards
        {"net", 0, false, true, 11},   // backwards round the start
        {"電源", 0, true, true, 4},   {"none", 0, true, false, -1},
        {"", 0, true, false, -1},
    };
    // Offsets count QString characters of Text(): "電源" begins at 4. Searching forward for "NET"
    // case-sensitively from 12 finds nothing after it and wraps to 0. Searching backward for "net"
    // case-sensitively from 0 wraps to 11. An empty pattern gives -1.
    for (const Case& c : cases)
        EXPECT_EQ(m_doc.Find(QString::fromUtf8(c.what), c.from, c.forward, c.matchCase), c.at)
            << c.what << " from " << c.from;
}

TEST_F(ReportViewer, FindSelectsAndCopyTakesTheSelection) {
    CReportView view{CReportDoc(m_doc)};
    view.FindField()->setText(QStringLiteral("gnd"));
    ASSERT_TRUE(view.FindNext(true));
    EXPECT_EQ(view.Editor()->textCursor().selectedText(), QStringLiteral("gnd"));
    view.Editor()->copy();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("gnd"));
    view.FindField()->setText(QStringLiteral("absent"));
    EXPECT_FALSE(view.FindNext(true));
}

TEST_F(ReportViewer, PrintsWrappedLinesToPdf) {
    std::string text;
    for (int i = 0; i < 70; ++i) text += std::string(150, 'x') + "\r\n";  // each line wraps once
    m_folder.Write("long.txt", text);
    CReportDoc doc;
    ASSERT_TRUE(doc.Load(m_folder / "long.txt"));
    CReportView view{std::move(doc)};
    // A fixed page size and fixed margins fix the characters per line and lines per page that the
    // page count depends on.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(m_folder / "long.pdf"));
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageMargins(QMarginsF(0.5, 0.5, 0.5, 0.5), QPageLayout::Inch);
    // 90 columns and 60 lines a page: 140 printed lines make three pages.
    ASSERT_TRUE(view.PrintTo(printer));
    EXPECT_EQ(test::PdfPageCount(m_folder / "long.pdf"), 3);
}

}  // namespace
}  // namespace smalltools

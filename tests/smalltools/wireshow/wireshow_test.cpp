/*
 * Checks the netlist viewer. The model regroups "net part pin" lines into sorted list items of at
 * most five pins each. The list orders items without regard to letter case and keeps equal items
 * in the order they came. The form finds its netlist through the path written in buhind.tmp in the
 * program folder. The print table puts a title and a blank line before the items, and printing
 * goes to a PDF whose pages are counted.
 */
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPrinter>

#include "../pdfpages.h"
#include "../testfolder.h"
#include "platform/fs/paths.h"
#include "platform/text/cp932.h"
#include "smalltools/wireshow/wireshowform.h"
#include "smalltools/wireshow/wireshowmodel.h"

namespace smalltools {
namespace {

using platform::text::Sjis;

// Loads the lines straight into a model, without buhind.tmp, and returns the list items in display
// order.
std::vector<std::string> Regroup(const std::vector<std::string>& lines) {
    CWireShowModel model;
    model.LoadLines("/p/OUT/abc.nxt", lines);
    return model.Items();
}

TEST(WireShow, RegroupsPinsIntoNetLines) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::vector<std::string> items;
    } cases[] = {
        {"pins in descending line order, nets in list order",
         {"GND U1 7", "GND U2 7", "GND U3 7", "VCC U1 14"},
         {" GND U3-7, U2-7, U1-7", " VCC U1-14"}},
        {"seven pins: five, then a line repeating the net without a leading comma",
         {"N1 U1 1", "N1 U2 1", "N1 U3 1", "N1 U4 1", "N1 U5 1", "N1 U6 1", "N1 U7 1"},
         {" N1 U2-1, U1-1", " N1 U7-1, U6-1, U5-1, U4-1, U3-1"}},
        {"exactly five pins give one line and no empty continuation",
         {"N1 U1 1", "N1 U2 1", "N1 U3 1", "N1 U4 1", "N1 U5 1"},
         {" N1 U5-1, U4-1, U3-1, U2-1, U1-1"}},
        {"two fields: references sansho$$n counted in walk order",
         {"N1 12", "N2 13"},
         {" N1 sansho$$2-12", " N2 sansho$$1-13"}},
        {"blank lines are skipped", {"", "GND U1 7", "   "}, {" GND U1-7"}},
    };
    // In the seven-pin case the line holding U2 and U1 comes first, because " N1 U2" sorts before
    // " N1 U7".
    for (const auto& c : cases) EXPECT_EQ(Regroup(c.lines), c.items) << c.what;
}

TEST(WireShow, ListOrderIgnoresLetterCaseAndKeepsEqualItemsInOrder) {
    CSortedList list;
    for (const char* item : {"b", "A", "a", "B", "_x", "1"}) list.Add(item);
    // "_" (0x5F) sorts after the upper-case letters that lower-case ones are compared as.
    EXPECT_EQ(list.Items(), (std::vector<std::string>{"1", "A", "a", "b", "B", "_x"}));
    // Adding in one go (the way a netlist is loaded) keeps the one-by-one order, also after
    // items already in the list.
    CSortedList all;
    all.Add("a");
    // The earlier "a" stays ahead of the new "a", and "A", added before the new "a", sits between
    // them.
    all.AddAll({"b", "A", "a", "B", "_x", "1"});
    EXPECT_EQ(all.Items(), (std::vector<std::string>{"1", "a", "A", "a", "b", "B", "_x"}));
}

TEST(WireShow, HasNoFixedLimitOnLines) {
    // The Windows print table stopped at 9,998 lines with "ネットリスト印刷オーバー".
    std::vector<std::string> lines;
    for (int i = 0; i < 10050; ++i) lines.push_back("N" + std::to_string(i) + " U1 1");
    CWireShowModel model;
    model.LoadLines("x.nxt", lines);
    EXPECT_EQ(model.Items().size(), 10050u);
    // Two more than the items: the title line and the blank line that precede them in the print
    // table.
    EXPECT_EQ(model.PrintTable().size(), 10052u);
}

class WireShowFolder : public ::testing::Test {
protected:
    // Load reads buhind.tmp from the program folder, so the folder is pointed at this test's
    // folder; TearDown clears it so the setting does not outlive the test.
    void SetUp() override { platform::fs::SetProgramFolderForTesting(m_folder.Path()); }
    void TearDown() override { platform::fs::SetProgramFolderForTesting(""); }
    test::CTestFolder m_folder;
};

TEST_F(WireShowFolder, LoadsTheCompanionNamedInBuhindAndPrintsItToPdf) {
    const std::string nxt = m_folder / "OUT/abc.nxt";
    m_folder.Write("buhind.tmp", nxt + "\r\n");
    m_folder.Write("OUT/abc.nxt", "GND U1 7\r\nGND U2 7\r\nGND U3 7\r\nVCC U1 14\r\n");
    CWireShowForm form;
    form.Load();
    ASSERT_EQ(form.List1()->count(), 2);
    EXPECT_EQ(form.List1()->item(0)->text(), QStringLiteral(" GND U3-7, U2-7, U1-7"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("ネットリスト表示"));
    // wireshow leaves the hand-over file to its writer.
    EXPECT_TRUE(m_folder.Has("buhind.tmp"));

    // The title carries the folder path and the netlist's name cut after its dot, followed by a
    // blank line and the items as listed.
    const std::vector<CPrintLine> expected = {
        {10, Sjis("ネットリスト    ") + m_folder.Path() + "OUT/abc."},
        {10, ""},
        {10, " GND U3-7, U2-7, U1-7"},
        {10, " VCC U1-14"},
    };
    EXPECT_EQ(form.Model().PrintTable(), expected);

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(m_folder / "net.pdf"));
    // Two copies of this four-line table give two PDF pages.
    printer.setCopyCount(2);
    ASSERT_TRUE(form.PrintTo(printer));
    EXPECT_EQ(test::PdfPageCount(m_folder / "net.pdf"), 2);
}

TEST_F(WireShowFolder, MissingFilesGiveAMessageAndAnEmptyList) {
    CWireShowModel model;
    // Each failed Load returns a message naming the missing file: first buhind.tmp itself, then
    // the netlist it points to.
    EXPECT_NE(model.Load().find("buhind.tmp"), std::string::npos);
    m_folder.Write("buhind.tmp", m_folder / "OUT/gone.nxt");
    EXPECT_NE(model.Load().find("gone.nxt"), std::string::npos);
    EXPECT_TRUE(model.Items().empty());
}

}  // namespace
}  // namespace smalltools

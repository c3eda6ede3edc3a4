// The print buttons of `report` and `wireshow` through Qt's print dialog: a relative name of its
// PDF file is the file of that name in the home folder, where the dialog writes it, and the
// dialog asks about that file, not about the one of that name in the current folder (the
// program folder when a program is started from there).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "../testfolder.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "smalltools/textviewer/reportdoc.h"
#include "smalltools/textviewer/reportview.h"
#include "smalltools/wireshow/wireshowform.h"
#include "tests/common/homeandcurrent.h"
#include "tests/common/typeintodialog.h"
#include "tests/common/unsetvariables.h"

namespace smalltools {
namespace {

namespace fs = platform::fs;

TEST(PrintButtons, ARelativePdfNameIsPrintedIntoTheHomeFolderAndAskedAboutThere) {
    test::CTestFolder folder;
    fs::SetProgramFolderForTesting(folder.Path());
    const std::string home = folder / "home/";
    ASSERT_TRUE(fs::MakeFolders(home));
    folder.Write("abc.txt", "U1 7\r\n");
    folder.Write("buhind.tmp", folder / "abc.nxt\r\n");
    folder.Write("abc.nxt", "GND U1 7\r\n");
    // A file of that name in the program folder, which is not what is printed into.
    folder.Write("rel.pdf", "not this one");
    const tests::CHomeAndCurrentFolder folders(home, folder.Path());
    ASSERT_TRUE(folders.Changed());
    const tests::CUnsetVariables attended({"TEBRIX_UNATTENDED"});

    const struct {
        const char* program;
        std::function<void()> print;
    } buttons[] = {
        {"report",
         [&] {
             CReportDoc doc;
             ASSERT_TRUE(doc.Load(folder / "abc.txt"));
             CReportView view{std::move(doc)};
             view.OnPrint();
         }},
        {"wireshow",
         [&] {
             CWireShowForm form;
             form.Load();
             form.OnPrint();
         }},
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.program);
        fs::RemoveFile(home + "rel.pdf");
        {
            tests::CTypeIntoDialog answer(QStringLiteral("rel.pdf"));
            b.print();
            EXPECT_TRUE(answer.Typed());
            EXPECT_TRUE(answer.Questions().isEmpty()) << answer.Questions().join('|').toStdString();
        }
        EXPECT_EQ(fs::ReadFile(home + "rel.pdf").value_or("").substr(0, 5), "%PDF-");
        EXPECT_EQ(fs::ReadFile(folder / "rel.pdf").value_or(""), "not this one");

        // Printed there once, the file is asked about; answered No, it stays as it is.
        const std::string printed = fs::ReadFile(home + "rel.pdf").value_or("");
        {
            tests::CTypeIntoDialog answer(QStringLiteral("rel.pdf"));
            b.print();
            ASSERT_EQ(answer.Questions().size(), 1);
            EXPECT_TRUE(
                answer.Questions().front().contains(QString::fromStdString(home + "rel.pdf")));
        }
        EXPECT_EQ(fs::ReadFile(home + "rel.pdf").value_or(""), printed);
    }
    fs::SetProgramFolderForTesting("");
}

}  // namespace
}  // namespace smalltools

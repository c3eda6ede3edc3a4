// Tebrix_Verify's dialog, offscreen and unattended: Execute (the button, or Enter) runs the
// check, starts `list` on the report and ends the program.
#include "nettools/check/datacheckdlg.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "platform/text/cp932.h"
#include "programrun.h"

namespace nettools::test {
namespace {

using platform::text::Sjis;

class DataCheckDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallStandIn(folder, "list");
        WriteLibrary(folder, "t.LB3", kTestLibrary);
        folder.Write("Tebrix_PartNet.INI",
                     CrLf("[Recent File List]\nFile0=/d/a.drw\nFile1=" + (folder / "tmp.drw") +
                          "\n[Recent File List2]\nFile0=/o/y.drw\nFile1=/o/z\n"
                          "[Option]\nUsePWRSYM=0\n"));
        CDrwBuilder drw;
        drw.Page().Wire(100, 0, 200, 0);
        drw.Part({.x = 120, .y = 0, .library = "CONN", .name = "HDR", .ref = "J1"});
        drw.Part({.x = 220, .y = 0, .library = "CONN", .name = "HDR", .ref = "J2"});
        folder.Write("tmp.drw", drw.PadTo(30).Bytes());
    }
    template <class W>
    static W* Find(QWidget& dialog, const char* id) {
        return dialog.findChild<W*>(id);
    }
    std::string Setting(const char* section, const char* key) const {
        return platform::Profile(folder / "Tebrix_PartNet.INI").GetString(section, key, "?");
    }

    CTempProgramFolder folder;
    platform::Profile settings{folder / "Tebrix_PartNet.INI"};
};

TEST_F(DataCheckDlgTest, WaitsForExecuteThenChecksAndEnds) {
    CDataCheckDlg dialog(g_Verify, settings);
    EXPECT_FALSE(dialog.Start());
    EXPECT_EQ(dialog.windowTitle().toStdString(), "データチェック");
    EXPECT_TRUE(Find<QComboBox>(dialog, "1006")->isHidden());
    EXPECT_TRUE(Find<QPushButton>(dialog, "1013")->isHidden());
    EXPECT_TRUE(Find<QRadioButton>(dialog, "1010")->isHidden());
    EXPECT_TRUE(Find<QCheckBox>(dialog, "1004")->isChecked());  // whatever the settings say
    bool shownText = false;
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        shownText |= label->text() == "データチェックを実行します。" && !label->isHidden();
    }
    EXPECT_TRUE(shownText);
    // The output history, each name with ".net".
    EXPECT_EQ(Find<QComboBox>(dialog, "1006")->itemText(0).toStdString(), "/o/y.net");
    EXPECT_EQ(Find<QComboBox>(dialog, "1006")->itemText(1).toStdString(), "/o/z.net");
    EXPECT_EQ(folder.Read("work/list.txt"), "<missing>");  // nothing before Execute

    testing::internal::CaptureStderr();
    Find<QPushButton>(dialog, "1")->click();
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_NE(messages.find(
                  "message: ﾃﾞｰﾀﾁｪｯｸ処理が終了しました。\\n\\nﾃﾞｰﾀﾁｪｯｸ結果ﾘｽﾄ　を表示します。   "),
              std::string::npos)
        << messages;
    EXPECT_TRUE(dialog.Ended());
    EXPECT_EQ(dialog.ExitCode(), 0);
    EXPECT_EQ(folder.Read("work/list.txt"), CrLf("\n\n\n\n\n\n" + Sjis("データチェック結果 OK.")));
    EXPECT_EQ(StartedRecord(folder), "list\n");
    EXPECT_EQ(folder.Read("watch.wch"), "<missing>");
    // The histories as Quit saves them: "tmp.drw" once, at the top; the output entry in front.
    EXPECT_EQ(Setting("Recent File List", "File0"), folder / "tmp.drw");
    EXPECT_EQ(Setting("Recent File List", "File1"), "/d/a.drw");
    EXPECT_EQ(Setting("Recent File List", "File2"), "");
    EXPECT_EQ(Setting("Recent File List2", "File0"), "/o/y.net");
    EXPECT_EQ(Setting("Recent File List2", "File1"), "/o/z.net");
    EXPECT_EQ(Setting("Option", "UsePWRSYM"), "1");
}

// Execute is the default button: Enter in the dialog runs the check.
TEST_F(DataCheckDlgTest, EnterRunsTheCheck) {
    CDataCheckDlg dialog(g_Verify, settings);
    dialog.Start();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    testing::internal::CaptureStderr();
    QTest::keyClick(&dialog, Qt::Key_Return);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(dialog.Ended());
    EXPECT_NE(folder.Read("work/list.txt"), "<missing>");
}

// A check that cannot run ends after its message with no report: the earlier run's report is
// gone, `list` is not started, the marker is removed and the exit code says it failed.
TEST_F(DataCheckDlgTest, UnreadableInputLeavesNoStaleReport) {
    struct Case {
        const char* what;
        std::string remove;
        std::string messages;
    } cases[] = {
        {"libraries", "LIB/t.LB3",
         "message: ﾌｧｲﾙ \"" + (folder / "LIB/t.LB3") + "\" の読み込みに失敗しました\n" +
             "message: ﾗｲﾌﾞﾗﾘの読み込みに失敗しました\n"},
        {"drawing", "tmp.drw", "message: ﾌｧｲﾙ " + (folder / "tmp.drw") + "のｵｰﾌﾟﾝに失敗しました\n"},
    };
    for (const Case& c : cases) {
        folder.Write("work/list.txt", "earlier report");
        platform::fs::RemoveFile(folder / c.remove);
        CDataCheckDlg dialog(g_Verify, settings);
        dialog.Start();
        testing::internal::CaptureStderr();
        Find<QPushButton>(dialog, "1")->click();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.messages) << c.what;
        EXPECT_TRUE(dialog.Ended()) << c.what;
        EXPECT_EQ(dialog.ExitCode(), 2) << c.what;
        EXPECT_EQ(folder.Read("work/list.txt"), "<missing>") << c.what;
        EXPECT_EQ(folder.Read("watch.wch"), "<missing>") << c.what;
        WriteLibrary(folder, "t.LB3", kTestLibrary);
        folder.Write("tmp.drw", CDrwBuilder().Page().Bytes());
    }
    EXPECT_EQ(folder.Read("started.txt"), "<missing>");
}

}  // namespace
}  // namespace nettools::test

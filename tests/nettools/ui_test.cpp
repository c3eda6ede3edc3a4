/*
 * Tests the start-up logic and the Qt dialogs of the net-output programs. The plain functions come
 * first: deriving the work-file name, proposing an output name from "cmpname.txt", and filling or
 * saving the combo histories and options of a CNetToolDlgState from a Profile. The dialog tests
 * then build real dialogs under one shared QApplication and drive their widgets by object name.
 * Modal file dialogs are answered from a zero-delay timer that runs once the nested event loop
 * starts.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "nettools/mentor/mentornetdlg.h"
#include "nettools/partslist/partslistdlg.h"
#include "nettools/telesis/telesisnetdlg.h"
#include "nettools/ui/dialoginit.h"
#include "nettools/ui/nettoolapp.h"
#include "testsupport.h"

namespace nettools::test {
namespace {

// Backslashes come back as forward slashes, and only the last extension is replaced. For example,
// "/p/OUT/a.b.net" with ".f" gives "/p/OUT/a.b.f". CSV mode uses ".CSV" whatever ext says, and a
// path with no file part gives an empty name.
TEST(DialogInitTest, WorkFileName) {
    struct Case {
        const char* path;
        bool csv;
        const char* ext;
        const char* work;
    } cases[] = {
        {"C:\\work\\a.drw", false, ".f", "C:/work/a.f"},
        {"C:\\work\\a.drw", false, ".NET", "C:/work/a.NET"},
        {"C:\\work\\a.drw", true, ".f", "C:/work/a.CSV"},
        {"/p/OUT/a.b.net", false, ".f", "/p/OUT/a.b.f"},
        {"/p/OUT/", false, ".f", ""},
        {"", false, ".f", ""},
    };
    // Streaming c.path labels which case failed, since the loop shares one test.
    for (const Case& c : cases) EXPECT_EQ(DeriveWorkName(c.path, c.csv, c.ext), c.work) << c.path;
}

// ProposedOutputName reads "cmpname.txt" from the temporary program folder, which each case
// overwrites before calling it again.
TEST(DialogInitTest, ProposedOutputName) {
    CTempProgramFolder folder;
    // The cases show the expected behaviour. A trailing CR LF is dropped. A name without a dot
    // gets ".net" appended. A 600-character name comes back whole rather than cut short. An empty
    // file gives an empty proposal.
    struct Case {
        std::string text;
        std::string name;
    } cases[] = {
        {"abc.drw", "abc.net"},
        {"a.b.drw", "a.b.net"},
        {"C:\\T\\OUT\\x.net\r\n", "C:/T/OUT/x.net"},
        {"nodot", "nodot.net"},
        {"nodot\r\n", "nodot.net"},
        {"\x83\x65\x83\x58\x83\x67.drw", "テスト.net"},
        {std::string(600, 'a') + ".drw", std::string(600, 'a') + ".net"},
        {"", ""},
    };
    for (const Case& c : cases) {
        folder.Write("cmpname.txt", c.text);
        EXPECT_EQ(ProposedOutputName(), c.name) << c.text;
    }
    // The optional argument replaces ".net" as the new extension, again after the last dot only.
    folder.Write("cmpname.txt", "a.b.drw");
    EXPECT_EQ(ProposedOutputName(".part"), "a.b.part");
    // With the file gone, the proposal is empty rather than the previous result.
    platform::fs::RemoveFile(folder / "cmpname.txt");
    EXPECT_EQ(ProposedOutputName(), "");
}

// Each test gets a fresh folder, a Profile over its "Tebrix_PartNet.INI" and a default dialog
// state. The tests write the settings before calling InitManualStart.
class ManualStartTest : public ::testing::Test {
protected:
    // The body is written with CR LF line ends, the form the settings file takes on disk.
    void Settings(const std::string& body) { folder.Write("Tebrix_PartNet.INI", CrLf(body)); }

    CTempProgramFolder folder;
    platform::Profile settings{folder / "Tebrix_PartNet.INI"};
    CNetToolDlgState state;
};

// The input history keeps its order, and its first entry becomes the edit text. The output history
// is not read back: "/o/old.net" is dropped, and the only entry is the proposal "board.net". The
// work name then follows from that proposal with ".f".
TEST_F(ManualStartTest, HistoriesOptionsAndProposedOutput) {
    Settings(
        "[Recent File List]\nFile0=/d/a.drw\nFile1=/d/b.drw\nFile2=/d/c.drw\n"
        "[Recent File List2]\nFile0=/o/old.net\n[Option]\nUsePWRSYM=0\nCSVMODE=0\n");
    folder.Write("cmpname.txt", "board.drw");
    InitManualStart(state, settings, ".f");
    EXPECT_EQ(state.input.entries, (std::vector<std::string>{"/d/a.drw", "/d/b.drw", "/d/c.drw"}));
    EXPECT_EQ(state.input.text, "/d/a.drw");
    EXPECT_EQ(state.output.entries, std::vector<std::string>{"board.net"});
    EXPECT_EQ(state.output.text, "board.net");
    EXPECT_EQ(state.workName, "board.f");
    EXPECT_TRUE(state.usePwrSym);  // ticked whatever the settings say
    EXPECT_FALSE(state.csvMode);
}

// An empty File1 ends the history, so "/d/c.drw" after the gap is never read. A command-line file
// overrides both edit texts. CSVMODE=1 turns the work name into "/cmd/x.CSV".
TEST_F(ManualStartTest, GapsCsvModeAndCommandLine) {
    Settings("[Recent File List]\nFile0=/d/a.drw\nFile1=\nFile2=/d/c.drw\n[Option]\nCSVMODE=1\n");
    folder.Write("cmpname.txt", "board.drw");
    state.commandLineFile = "/cmd/x.drw";
    InitManualStart(state, settings, ".f");
    EXPECT_EQ(state.input.entries, std::vector<std::string>{"/d/a.drw"});
    EXPECT_EQ(state.input.text, "/cmd/x.drw");
    EXPECT_EQ(state.output.text, "/cmd/x.drw");
    EXPECT_TRUE(state.csvMode);
    EXPECT_EQ(state.workName, "/cmd/x.CSV");
}

// The parts-list program proposes a ".part" output and takes check box 1004 from the settings
// instead of ticking it.
TEST_F(ManualStartTest, PartsListProgram) {
    folder.Write("cmpname.txt", "board.drw");
    // There are three settings cases: key absent, 0 and 1. The check box is ticked only for the
    // last.
    for (const char* option : {"", "UsePWRSYM=0\n", "UsePWRSYM=1\n"}) {
        Settings(std::string("[Option]\n") + option);
        InitManualStart(state, settings, ".f", ".part", true);
        EXPECT_EQ(state.output.entries, std::vector<std::string>{"board.part"}) << option;
        EXPECT_EQ(state.workName, "board.f") << option;
        EXPECT_EQ(state.usePwrSym, std::string(option) == "UsePWRSYM=1\n") << option;
    }
}

// Only the entries are saved, not the typed text. The "?" default tells a key written empty apart
// from one never written, so File2 and File3 returning "" prove that the empty slots are written
// too.
TEST_F(ManualStartTest, HistoriesAreSavedAsFourKeys) {
    state.input.entries = {"/d/a.drw", "/d/b.drw"};
    state.output.entries = {"/o/x.net"};
    state.input.text = "/typed/not-saved.drw";
    SaveHistories(state, settings);
    EXPECT_EQ(settings.GetString("Recent File List", "File0", "?"), "/d/a.drw");
    EXPECT_EQ(settings.GetString("Recent File List", "File1", "?"), "/d/b.drw");
    EXPECT_EQ(settings.GetString("Recent File List", "File2", "?"), "");
    EXPECT_EQ(settings.GetString("Recent File List", "File3", "?"), "");
    EXPECT_EQ(settings.GetString("Recent File List2", "File0", "?"), "/o/x.net");
    EXPECT_EQ(settings.GetString("Recent File List2", "File3", "?"), "");
}

// SettingsPath prefers an INI file in the current working folder. With none there, it gives the
// program folder's path.
TEST(NetToolAppTest, SettingsFileOfTheCurrentFolderComesFirst) {
    CTempProgramFolder folder;
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    folder.Write("here/Tebrix_PartNet.INI", "");
    ASSERT_EQ(chdir((folder / "here").c_str()), 0);
    EXPECT_EQ(CNetToolApp(g_WireA).SettingsPath(), folder / "here/Tebrix_PartNet.INI");
    // The current folder is now the program folder itself, which holds no INI file, yet its path
    // is still the answer.
    ASSERT_EQ(chdir(folder.Path().c_str()), 0);
    EXPECT_EQ(CNetToolApp(g_WireA).SettingsPath(), folder / "Tebrix_PartNet.INI");
    // The working folder is restored so later tests resolve relative paths as before. A failed
    // ASSERT above would skip this.
    ASSERT_EQ(chdir(old), 0);
}

class DialogTest : public ::testing::Test {
protected:
    // Qt needs a QApplication before any widget exists. One is made per suite rather than per
    // test.
    static void SetUpTestSuite() {
        // These are static because QApplication keeps referring to argc and argv for its whole
        // lifetime.
        static int argc = 1;
        static char name[] = "nettools_ui_test";
        static char* argv[] = {name, nullptr};
        s_app = std::make_unique<QApplication>(argc, argv);
    }
    static void TearDownTestSuite() { s_app.reset(); }
    template <class W>
    W* Find(QWidget& dialog, const char* id) {
        return dialog.findChild<W*>(id);
    }

    static inline std::unique_ptr<QApplication> s_app;
    CTempProgramFolder folder;
    platform::Profile settings{folder / "Tebrix_PartNet.INI"};
};

// Start returns false when the dialog stays open for the user. The Mentor dialog hides the input
// combo 1000 and the work-name field 1002, but shows the output combo 1006.
TEST_F(DialogTest, ManualStartWaitsAndQuitSavesHistories) {
    folder.Write("cmpname.txt", "board.drw");
    CMentorNetDlg dialog(g_WireA, settings);
    EXPECT_FALSE(dialog.Start());
    EXPECT_EQ(dialog.windowTitle().toStdString(), "メンターネット 出力");
    EXPECT_TRUE(Find<QComboBox>(dialog, "1000")->isHidden());
    EXPECT_TRUE(Find<QLineEdit>(dialog, "1002")->isHidden());
    EXPECT_FALSE(Find<QComboBox>(dialog, "1006")->isHidden());
    EXPECT_FALSE(Find<QPushButton>(dialog, "1013")->isHidden());
    EXPECT_EQ(Find<QComboBox>(dialog, "1006")->currentText().toStdString(), "board.net");
    EXPECT_TRUE(Find<QCheckBox>(dialog, "1004")->isChecked());
    // Ticking the CSV option derives the work-file name from the input combo.
    Find<QComboBox>(dialog, "1000")->setEditText("/in/draw.drw");
    // Control 1005 is the CSV option.
    Find<QCheckBox>(dialog, "1005")->click();
    EXPECT_EQ(Find<QLineEdit>(dialog, "1002")->text().toStdString(), "/in/draw.CSV");
    // Button "2" ends the dialog, and the output history saved to the settings then holds
    // "board.net".
    Find<QPushButton>(dialog, "2")->click();
    EXPECT_TRUE(dialog.Ended());
    EXPECT_EQ(settings.GetString("Recent File List2", "File0", ""), "board.net");
}

// The output browse starts in "OUT" and asks no overwrite question: the job asks before it
// writes, so choosing an existing file must not ask twice.
TEST_F(DialogTest, OutputBrowseAsksNoOverwriteQuestion) {
    folder.Write("OUT/old.net", "x");
    CMentorNetDlg dialog(g_WireA, settings);
    dialog.Start();
    bool asksNoQuestion = false;
    std::string startFolder;
    // The click below blocks inside the modal file dialog's own event loop. This zero-delay timer
    // is the first thing that loop runs, so it can inspect and answer the dialog.
    QTimer::singleShot(0, [&] {
        auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // An ASSERT here only leaves the lambda. The EXPECTs after the click still report the
        // failure.
        ASSERT_NE(files, nullptr);
        startFolder = files->directory().absolutePath().toStdString() + "/";
        asksNoQuestion = files->testOption(QFileDialog::DontConfirmOverwrite);
        if (!asksNoQuestion) {
            files->reject();  // accepting would show the question and wait
            return;
        }
        // The name is given without an extension. The dialog completes it to "old.net" and derives
        // "old.f" for the work name.
        files->selectFile(QString::fromStdString(folder / "OUT/old"));
        static_cast<QDialog*>(files)->accept();  // as the dialog's own Save button
    });
    Find<QPushButton>(dialog, "1007")->click();
    EXPECT_TRUE(asksNoQuestion);
    EXPECT_EQ(startFolder, folder / "OUT/");
    if (asksNoQuestion) {
        EXPECT_EQ(Find<QComboBox>(dialog, "1006")->currentText().toStdString(),
                  folder / "OUT/old.net");
        EXPECT_EQ(Find<QLineEdit>(dialog, "1002")->text().toStdString(), folder / "OUT/old.f");
    }
}

// The output browse takes a name as the save dialogs do: without an extension, or with the
// output's in other letters, it is the file there that bears it in any letter case ("abc" with
// "OUT/abc.NET" there is that file, not a new "abc.net" beside it).
TEST_F(DialogTest, OutputBrowseTakesTheFileWhoseExtensionDiffersInCase) {
    folder.Write("OUT/abc.NET", "x");
    CTelesisNetDlg dialog(g_WireT, settings);
    dialog.Start();
    // Both spellings must resolve to the existing "abc.NET" rather than to a new lower-case file.
    for (const char* typed : {"OUT/abc", "OUT/abc.net"}) {
        SCOPED_TRACE(typed);
        QTimer::singleShot(0, [&] {
            auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(files, nullptr);
            files->selectFile(QString::fromStdString(folder / typed));
            static_cast<QDialog*>(files)->accept();  // as the dialog's own Save button
        });
        Find<QPushButton>(dialog, "1007")->click();
        EXPECT_EQ(Find<QComboBox>(dialog, "1006")->currentText().toStdString(),
                  folder / "OUT/abc.NET");
    }
    // The untouched contents show that the browse only chose a name and wrote nothing.
    EXPECT_EQ(folder.Read("OUT/abc.NET"), "x");
}

// What the Telesis and parts-list programs that wait for Execute show at their start.
TEST_F(DialogTest, TelesisAndPartsListStarts) {
    folder.Write("cmpname.txt", "board.drw");
    // UsePWRSYM=0 separates the two programs: the Telesis dialog ticks 1004 anyway, while the
    // parts-list dialog follows the setting.
    folder.Write("Tebrix_PartNet.INI", CrLf("[Option]\nUsePWRSYM=0\n"));
    CTelesisNetDlg telesis(g_WireT, settings);
    CPartsListDlg partsList(g_Bom, settings);
    struct Case {
        CNetToolDlg* dialog;
        const char* caption;
        const char* output;
        const char* workName;
        bool pwrSym;
        bool drawingCheck;
    } cases[] = {
        {&telesis, "ネット 出力", "board.net", "board.NET", true, true},
        {&partsList, "部品表 出力", "board.part", "board.f", false, false},
    };
    for (const Case& c : cases) {
        QWidget& dialog = *c.dialog;
        EXPECT_FALSE(c.dialog->Start()) << c.caption;
        EXPECT_EQ(dialog.windowTitle().toStdString(), c.caption);
        EXPECT_EQ(Find<QComboBox>(dialog, "1006")->currentText().toStdString(), c.output);
        EXPECT_EQ(Find<QLineEdit>(dialog, "1002")->text().toStdString(), c.workName);
        EXPECT_EQ(Find<QCheckBox>(dialog, "1004")->isChecked(), c.pwrSym) << c.caption;
        // The drawing-check button 1013 is shown only for Telesis.
        EXPECT_EQ(!Find<QPushButton>(dialog, "1013")->isHidden(), c.drawingCheck) << c.caption;
    }
}

// The parts-list programs browse for ".part" files and complete a name without extension.
TEST_F(DialogTest, PartsListOutputBrowse) {
    CPartsListDlg dialog(g_Bom, settings);
    dialog.Start();
    QStringList filters;
    QTimer::singleShot(0, [&] {
        auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(files, nullptr);
        filters = files->nameFilters();
        files->selectFile(QString::fromStdString(folder / "OUT/list"));
        static_cast<QDialog*>(files)->accept();
    });
    Find<QPushButton>(dialog, "1007")->click();
    EXPECT_EQ(filters, QStringList{"Tebrix_part Files(*.part)"});
    EXPECT_EQ(Find<QComboBox>(dialog, "1006")->currentText().toStdString(),
              folder / "OUT/list.part");
    EXPECT_EQ(Find<QLineEdit>(dialog, "1002")->text().toStdString(), folder / "OUT/list.f");
}

TEST_F(DialogTest, RunAtOnceWithoutOutputNameStaysOpen) {
    // WireA2 tries to run at once, but with no proposed name Start returns false and the dialog
    // waits.
    CMentorNetDlg dialog(g_WireA2, settings);  // no "cmpname.txt": no output name
    EXPECT_FALSE(dialog.Start());
    // The settings file is never created, so the options are not saved before a run.
    EXPECT_EQ(folder.Read("Tebrix_PartNet.INI"), "<missing>");
}

}  // namespace
}  // namespace nettools::test
